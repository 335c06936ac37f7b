#include "fill/DelimitedListReader.h"

#include <QHash>
#include <QIODevice>

#include "fill/ListLineFailure.h"
#include "platform/QuillaneError.h"
#include "richtext/CharsetCodec.h"

namespace {

constexpr qint64 ChunkBytes = 64 * 1024;

using Row = DelimitedListReader::Row;

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Steps over one line break (CR LF, LF or CR) at i.
qsizetype skipLineBreak(const QString &text, qsizetype i)
{
    if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
        return i + 2;
    return i + 1;
}

// Blanks that may stand around a quoted field; a tab only when it does not separate.
bool isPadding(QChar c, QChar separator)
{
    return (c == QLatin1Char(' ') || c == QLatin1Char('\t')) && c != separator;
}

// The separator the header row uses most: tab before semicolon before comma on a tie,
// comma when the row holds none of them (a list of one column). False when the text
// ends before the header row does and more may follow.
bool detectSeparator(const QString &text, bool textEnds, QChar &separator)
{
    const QChar candidates[] = {QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(',')};
    int counts[3] = {0, 0, 0};
    bool quoted = false;
    bool blank = true;
    bool rowEnds = textEnds;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            blank = false;
            continue;
        }
        if (quoted)
            continue;
        if (isLineBreak(c)) {
            if (!blank) {
                rowEnds = true;
                break;
            }
            continue; // blank lines before the header
        }
        for (int k = 0; k < 3; ++k) {
            if (c == candidates[k])
                ++counts[k];
        }
        if (!c.isSpace())
            blank = false;
    }
    if (!rowEnds)
        return false;
    int best = -1;
    for (int k = 0; k < 3; ++k) {
        if (counts[k] > 0 && (best < 0 || counts[k] > counts[best]))
            best = k;
    }
    if (best < 0)
        best = 2;
    separator = candidates[best];
    return true;
}

// One row after RFC 4180 from position, counting lines from line; both advance past the
// row. False, with both unchanged, when the text ends inside the row (or inside the
// line break after it) and more may follow.
bool parseRow(const QString &text, qsizetype &position, int &lineNumber, QChar separator, bool textEnds, Row &out)
{
    const qsizetype n = text.size();
    qsizetype i = position;
    int line = lineNumber;
    Row row;
    row.line = line;
    for (;;) {
        QString field;
        qsizetype j = i;
        while (j < n && isPadding(text[j], separator))
            ++j;
        if (j < n && text[j] == QLatin1Char('"')) {
            const int startLine = line;
            i = j + 1;
            for (;;) {
                if (i >= n) {
                    if (!textEnds)
                        return false;
                    failAt(startLine, QStringLiteral("a quoted field is not closed"));
                }
                const QChar c = text[i];
                if (c == QLatin1Char('"')) {
                    if (i + 1 >= n && !textEnds)
                        return false;
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (isLineBreak(c)) {
                    if (i + 1 >= n && !textEnds)
                        return false;
                    field += QLatin1Char('\n');
                    i = skipLineBreak(text, i);
                    ++line;
                    continue;
                }
                qsizetype k = i + 1;
                while (k < n && text[k] != QLatin1Char('"') && !isLineBreak(text[k]))
                    ++k;
                field += QStringView(text).sliced(i, k - i);
                i = k;
            }
            while (i < n && isPadding(text[i], separator))
                ++i;
            if (i >= n && !textEnds)
                return false;
            if (i < n && text[i] != separator && !isLineBreak(text[i]))
                failAt(line, QStringLiteral("text after the closing quote of field %1; a quote inside a "
                                            "quoted field must be doubled")
                                 .arg(row.fields.size() + 1));
            row.fields.append(field.trimmed());
        } else {
            // Unquoted: a quote inside is taken as it stands, as spreadsheets do.
            j = i;
            while (j < n && text[j] != separator && !isLineBreak(text[j]))
                ++j;
            if (j >= n && !textEnds)
                return false;
            row.fields.append(QStringView(text).sliced(i, j - i).trimmed().toString());
            i = j;
        }
        if (i < n && text[i] == separator) {
            ++i;
            continue;
        }
        break;
    }
    if (i < n) {
        if (i + 1 >= n && !textEnds)
            return false;
        i = skipLineBreak(text, i);
        ++line;
    }
    position = i;
    lineNumber = line;
    out = std::move(row);
    return true;
}

bool allEmpty(const QStringList &fields)
{
    for (const QString &field : fields) {
        if (!field.isEmpty())
            return false;
    }
    return true;
}

// Where a piece of UTF-8 may be cut: before a sequence that the piece does not finish.
qsizetype wholeUtf8(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype back = 1; back <= 4 && back <= n; ++back) {
        const auto c = uchar(bytes[n - back]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? n - back : n;
    }
    return n;
}

} // namespace

DelimitedListReader::DelimitedListReader(std::unique_ptr<QIODevice> device)
    : m_device(std::move(device))
{
    findEncoding();

    // "sep=;" on the first line names the separator, as one spreadsheet program writes.
    while (!m_textEnds && m_text.size() < 6)
        readChunk();
    if (m_text.startsWith(QStringLiteral("sep="), Qt::CaseInsensitive) && m_text.size() >= 5
        && (m_text.size() == 5 || isLineBreak(m_text[5])) && m_text[4] != QLatin1Char('"')) {
        m_separator = m_text[4];
        if (m_text.size() > 5) {
            while (!m_textEnds && m_text.size() < 7)
                readChunk();
            m_position = skipLineBreak(m_text, 5);
        } else {
            m_position = 5;
        }
        m_line = 2;
    } else {
        while (!detectSeparator(m_text, m_textEnds, m_separator))
            readChunk();
    }

    Row header;
    do {
        if (!readRow(header))
            fail(QStringLiteral("the list is empty"));
    } while (allEmpty(header.fields));
    m_columns = header.fields;
    // Trailing separators of a spreadsheet's header give unnamed columns: they carry
    // nothing a label can ask for.
    while (!m_columns.isEmpty() && m_columns.back().isEmpty())
        m_columns.removeLast();
    // A name given to several columns names none of them: they stay, without a name.
    QHash<QString, int> uses;
    for (const QString &name : std::as_const(m_columns)) {
        if (!name.isEmpty())
            ++uses[name.toCaseFolded()];
    }
    for (QString &name : m_columns) {
        if (uses.value(name.toCaseFolded()) < 2)
            continue;
        if (!m_repeatedColumns.contains(name, Qt::CaseInsensitive))
            m_repeatedColumns.append(name);
        name.clear();
    }
}

DelimitedListReader::~DelimitedListReader() = default;

// The encoding rules of AddressList::decode, learnt from all the bytes before any is
// decoded: one byte sequence that is not UTF-8 makes the whole list Windows-1252.
void DelimitedListReader::findEncoding()
{
    const QByteArray head = m_device->peek(3);
    qint64 skip = 0;
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        m_encoding = head.startsWith("\xFF\xFE") ? AddressList::Encoding::Utf16LE : AddressList::Encoding::Utf16BE;
        m_utf16 = QStringDecoder(m_encoding == AddressList::Encoding::Utf16LE ? QStringConverter::Utf16LE
                                                                              : QStringConverter::Utf16BE);
        skip = 2;
        // A zero character is a fault of the text, named by its line.
        QStringDecoder decoder(m_encoding == AddressList::Encoding::Utf16LE ? QStringConverter::Utf16LE
                                                                            : QStringConverter::Utf16BE);
        m_device->skip(2);
        int lines = 1;
        while (!m_device->atEnd()) {
            const QString text = decoder(m_device->read(ChunkBytes));
            if (const qsizetype zero = text.indexOf(QChar(0)); zero >= 0) {
                failAt(lines + int(QStringView(text).first(zero).count(QLatin1Char('\n'))),
                       QStringLiteral("the list holds a zero character"));
            }
            lines += int(text.count(QLatin1Char('\n')));
        }
    } else {
        const bool bom = head.startsWith("\xEF\xBB\xBF");
        skip = bom ? 3 : 0;
        bool utf8 = true;
        QByteArray carried;
        while (!m_device->atEnd()) {
            const QByteArray chunk = m_device->read(ChunkBytes);
            if (chunk.contains('\0')) {
                fail(QStringLiteral("the list holds zero bytes: it is not a text file, or UTF-16 without a "
                                    "byte-order mark (save it as UTF-8 or as Unicode text)"));
            }
            if (!utf8)
                continue;
            QByteArray bytes = carried + chunk;
            if (bom && carried.isEmpty() && m_device->pos() == chunk.size())
                bytes.remove(0, 3);
            const qsizetype whole = wholeUtf8(bytes);
            QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            const QString text = decoder(QByteArrayView(bytes).first(whole));
            utf8 = !decoder.hasError();
            carried = bytes.mid(whole);
        }
        if (utf8 && !carried.isEmpty()) {
            QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            const QString text = decoder(carried);
            utf8 = !decoder.hasError();
        }
        m_encoding = !utf8 ? AddressList::Encoding::Windows1252
            : bom          ? AddressList::Encoding::Utf8WithBom
                           : AddressList::Encoding::Utf8;
    }
    if (!m_device->seek(skip))
        fail(QStringLiteral("the list cannot be read again from its start"));
}

void DelimitedListReader::readChunk()
{
    if (m_position > 0) {
        m_text.remove(0, m_position);
        m_position = 0;
    }
    QByteArray bytes = m_device->read(ChunkBytes);
    const bool last = bytes.isEmpty() || m_device->atEnd();
    switch (m_encoding) {
    case AddressList::Encoding::Utf16LE:
    case AddressList::Encoding::Utf16BE:
        m_text += m_utf16(bytes);
        break;
    case AddressList::Encoding::Windows1252:
        m_text += CharsetCodec::decodeWindows1252(bytes);
        break;
    case AddressList::Encoding::Utf8:
    case AddressList::Encoding::Utf8WithBom: {
        bytes.prepend(m_partial);
        const qsizetype whole = last ? bytes.size() : wholeUtf8(bytes);
        m_partial = bytes.mid(whole);
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        m_text += decoder(QByteArrayView(bytes).first(whole));
        break;
    }
    }
    m_textEnds = last;
}

// The next row of the text, empty ones included; false at the end of the text.
bool DelimitedListReader::readRow(Row &row)
{
    for (;;) {
        if (m_position >= m_text.size()) {
            if (m_textEnds)
                return false;
            readChunk();
            continue;
        }
        if (parseRow(m_text, m_position, m_line, m_separator, m_textEnds, row))
            return true;
        readChunk();
    }
}

bool DelimitedListReader::next(QStringList &record, int &line)
{
    const qsizetype width = m_columns.size();
    Row row;
    for (;;) {
        if (!readRow(row)) {
            if (m_records == 0)
                fail(QStringLiteral("the list has a header row but no addresses"));
            return false;
        }
        if (!allEmpty(row.fields))
            break;
    }
    while (row.fields.size() > width && row.fields.back().isEmpty())
        row.fields.removeLast();
    if (row.fields.size() != width) {
        failAt(row.line, QStringLiteral("%1 field%2, but the header row has %3 column%4")
                             .arg(row.fields.size())
                             .arg(row.fields.size() == 1 ? QString() : QStringLiteral("s"))
                             .arg(width)
                             .arg(width == 1 ? QString() : QStringLiteral("s")));
    }
    ++m_records;
    record = std::move(row.fields);
    line = row.line;
    return true;
}
