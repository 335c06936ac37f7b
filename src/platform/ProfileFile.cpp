/*
 * Keeps an INI file as a list of lines, each holding its raw bytes and, when it has them, its
 * section or key name. Reads search that list in memory. Each write reloads the file from disk,
 * changes or inserts one line and saves every line back with the file's own line ending. Lines the
 * code does not understand, such as comments and blanks, pass through unchanged.
 */
#include "platform/ProfileFile.h"

#include "platform/QuillaneError.h"

#include <QFile>
#include <QSaveFile>

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString decode(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

} // namespace

ProfileFile::ProfileFile(QString path)
    : m_path(std::move(path))
{
    // A file that is missing or cannot be opened reads as empty; nothing reports it.
    reload();
}

ProfileFile ProfileFile::fromBytes(const QByteArray &bytes)
{
    // With an empty path, reload only clears the lines, so parse supplies them.
    ProfileFile file{QString()};
    file.parse(bytes);
    return file;
}

void ProfileFile::reload()
{
    m_lines.clear();
    if (m_path.isEmpty())
        return;
    QFile file(m_path);
    if (file.open(QIODevice::ReadOnly))
        parse(file.readAll());
}

ProfileFile::Line ProfileFile::makeLine(const QByteArray &raw)
{
    Line line;
    line.raw = raw;
    const QByteArray trimmed = raw.trimmed();
    if (trimmed.startsWith('[')) {
        const int close = trimmed.indexOf(']');
        line.isSection = true;
        // Without a closing ']', the rest of the line is the name: "[Printer" gives "Printer".
        // With one, "[ab]" has close 3 and gives mid(1, 2), "ab".
        line.section = decode(trimmed.mid(1, close < 0 ? -1 : close - 1)).trimmed();
        return line;
    }
    const int equals = raw.indexOf('=');
    // equals > 0 means a line that starts with '=' is no key. A line like "  =x" has an empty
    // trimmed key, so it is not a key either. Lines starting with ';' are comments.
    if (equals > 0 && !trimmed.startsWith(';')) {
        line.key = decode(raw.left(equals)).trimmed();
        line.isKey = !line.key.isEmpty();
    }
    return line;
}

void ProfileFile::parse(const QByteArray &bytes)
{
    m_lines.clear();
    // The line ending is chosen once for the whole file: one CRLF anywhere makes every saved line
    // end in CRLF.
    m_lineEnd = bytes.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    qsizetype start = 0;
    while (start < bytes.size()) {
        // A final "\n" adds no empty line ("a\n" gives one line). A file without one gains it when
        // saved.
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArray raw = bytes.mid(start, end - start);
        // The '\r' of a CRLF line is dropped so raw holds only the text.
        if (raw.endsWith('\r'))
            raw.chop(1);
        m_lines.append(makeLine(raw));
        start = end + 1;
    }
}

QByteArray ProfileFile::toBytes() const
{
    QByteArray bytes;
    for (const Line &line : m_lines) {
        bytes += line.raw;
        bytes += m_lineEnd;
    }
    return bytes;
}

int ProfileFile::findSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].isSection && sameName(m_lines[i].section, section))
            return i;
    }
    return -1;
}

int ProfileFile::sectionEnd(int sectionLine) const
{
    // Returns the index of the next header, or the line count. Lines before the first header
    // belong to no section.
    int end = sectionLine + 1;
    while (end < m_lines.size() && !m_lines[end].isSection)
        ++end;
    return end;
}

std::optional<QString> ProfileFile::value(const QString &section, const QString &key) const
{
    // Only the first header with this name counts; later sections of the same name are never read
    // or written.
    const int head = findSection(section);
    if (head < 0)
        return std::nullopt;
    const int end = sectionEnd(head);
    for (int i = head + 1; i < end; ++i) {
        const Line &line = m_lines[i];
        if (line.isKey && sameName(line.key, key)) {
            // Everything after the first '=' is the value, so "a=b=c" gives "b=c". Matching quotes
            // are stripped: 'x' gives x, while "x' is kept as it stands.
            QString value = decode(line.raw.mid(line.raw.indexOf('=') + 1)).trimmed();
            if (value.size() >= 2 && value.front() == value.back()
                && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
                value = value.mid(1, value.size() - 2);
            return value.left(MaxStringLength);
        }
    }
    return std::nullopt;
}

QString ProfileFile::readString(const QString &section, const QString &key,
                                const QString &defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

std::optional<int> ProfileFile::parseInteger(const QString &text)
{
    QString digits = text.trimmed();
    int base = 10;
    bool negative = false;
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.front() == QLatin1Char('-');
        digits.remove(0, 1);
    }
    // "$" takes precedence over "0x". "0x" alone is only two characters, so it stays decimal and
    // fails the digit check below.
    if (digits.startsWith(QLatin1Char('$'))) {
        base = 16;
        digits.remove(0, 1);
    } else if (digits.size() > 2 && (digits.startsWith(QLatin1String("0x"))
                                     || digits.startsWith(QLatin1String("0X")))) {
        base = 16;
        digits.remove(0, 2);
    }
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        // Only ASCII digits pass, so digits from other scripts give nullopt.
        const bool ok = base == 10 ? c.isDigit() && c.unicode() < 128 : isxdigit(c.unicode()) && c.unicode() < 128;
        if (!ok)
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong magnitude = digits.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    if (base == 16 && !negative && magnitude <= 0xFFFFFFFFull)
        return static_cast<int>(static_cast<quint32>(magnitude)); // "$FFFFFFFF" is -1
    if (negative ? magnitude > 2147483648ull : magnitude > 2147483647ull)
        return std::nullopt;
    // Negating through long long lets "-2147483648" reach INT_MIN without overflowing int.
    return negative ? static_cast<int>(-static_cast<long long>(magnitude)) : static_cast<int>(magnitude);
}

int ProfileFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const std::optional<QString> text = value(section, key);
    if (!text)
        return defaultValue;
    return parseInteger(*text).value_or(defaultValue);
}

bool ProfileFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Any nonzero integer is true. Text that does not parse gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QStringList ProfileFile::readSectionKeys(const QString &section) const
{
    QStringList keys;
    const int head = findSection(section);
    if (head < 0)
        return keys;
    const int end = sectionEnd(head);
    for (int i = head + 1; i < end; ++i) {
        if (m_lines[i].isKey)
            keys.append(m_lines[i].key);
    }
    return keys;
}

void ProfileFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Reloading drops the lines in memory, so changes made on disk since the last read are kept.
    reload();
    // The value is written as it is, without quotes. Reads trim it, so leading and trailing spaces
    // do not survive a round trip.
    const QByteArray raw = key.toUtf8() + '=' + value.toUtf8();
    int head = findSection(section);
    if (head < 0) {
        // A blank line separates a new section from a file that does not already end in one.
        if (!m_lines.isEmpty() && !m_lines.back().raw.trimmed().isEmpty())
            m_lines.append(makeLine(QByteArray()));
        m_lines.append(makeLine('[' + section.toUtf8() + ']'));
        m_lines.append(makeLine(raw));
        save();
        return;
    }
    const int end = sectionEnd(head);
    // A new key goes after the section's last key, ahead of any trailing comments or blanks; in a
    // section with no keys, it goes right after the header.
    int lastKey = head;
    for (int i = head + 1; i < end; ++i) {
        if (!m_lines[i].isKey)
            continue;
        if (sameName(m_lines[i].key, key)) {
            // Only the first matching key is replaced; later duplicates stay.
            m_lines[i] = makeLine(raw);
            save();
            return;
        }
        lastKey = i;
    }
    m_lines.insert(lastKey + 1, makeLine(raw));
    save();
}

void ProfileFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void ProfileFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void ProfileFile::eraseSection(const QString &section)
{
    reload();
    const int head = findSection(section);
    if (head < 0)
        return;
    // Removes the header and every line up to the next header, comments and blanks included.
    m_lines.erase(m_lines.begin() + head, m_lines.begin() + sectionEnd(head));
    save();
}

void ProfileFile::save() const
{
    QSaveFile file(m_path);
    // A folder that refuses new files may still hold a writable preferences file.
    file.setDirectWriteFallback(true);
    // Unbuffered: a write that the disk refuses must fail here, not in commit()'s flush,
    // whose failure QSaveFile does not count.
    const QByteArray bytes = toBytes();
    // A short write skips commit, and the QSaveFile then discards its temporary file. Any failure
    // throws with the path.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()
        || !file.commit())
        throw QuillaneError(QStringLiteral("Unable to write to ") + m_path);
}
