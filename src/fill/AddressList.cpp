#include "fill/AddressList.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>

#include "fill/OdsReader.h"
#include "fill/VCardReader.h"
#include "fill/XlsxReader.h"
#include "fill/ZipArchive.h"
#include "platform/QuillaneError.h"
#include "richtext/CharsetCodec.h"

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw QuillaneError(message);
}

[[noreturn]] void failAt(int line, const QString &problem)
{
    throw QuillaneError(QStringLiteral("line %1: ").arg(line) + problem);
}

struct Row
{
    QStringList fields;
    int line = 0;
};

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
// comma when the row holds none of them (a list of one column).
QChar detectSeparator(const QString &text, qsizetype from)
{
    const QChar candidates[] = {QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(',')};
    int counts[3] = {0, 0, 0};
    bool quoted = false;
    bool blank = true;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            blank = false;
            continue;
        }
        if (quoted)
            continue;
        if (isLineBreak(c)) {
            if (!blank)
                break;
            continue; // blank lines before the header
        }
        for (int k = 0; k < 3; ++k) {
            if (c == candidates[k])
                ++counts[k];
        }
        if (!c.isSpace())
            blank = false;
    }
    int best = -1;
    for (int k = 0; k < 3; ++k) {
        if (counts[k] > 0 && (best < 0 || counts[k] > counts[best]))
            best = k;
    }
    if (best < 0)
        best = 2;
    return candidates[best];
}

// Splits the text into rows of fields after RFC 4180, counting lines from firstLine.
QList<Row> splitRows(const QString &text, qsizetype i, QChar separator, int firstLine)
{
    QList<Row> rows;
    int line = firstLine;
    const qsizetype n = text.size();
    while (i < n) {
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
                    if (i >= n)
                        failAt(startLine, QStringLiteral("a quoted field is not closed"));
                    const QChar c = text[i];
                    if (c == QLatin1Char('"')) {
                        if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                            field += QLatin1Char('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (isLineBreak(c)) {
                        field += QLatin1Char('\n');
                        i = skipLineBreak(text, i);
                        ++line;
                        continue;
                    }
                    field += c;
                    ++i;
                }
                while (i < n && isPadding(text[i], separator))
                    ++i;
                if (i < n && text[i] != separator && !isLineBreak(text[i]))
                    failAt(line, QStringLiteral("text after the closing quote of field %1; a quote inside a "
                                                "quoted field must be doubled")
                                     .arg(row.fields.size() + 1));
            } else {
                // Unquoted: a quote inside is taken as it stands, as spreadsheets do.
                while (i < n && text[i] != separator && !isLineBreak(text[i]))
                    field += text[i++];
            }
            row.fields.append(field.trimmed());
            if (i < n && text[i] == separator) {
                ++i;
                continue;
            }
            break;
        }
        if (i < n) {
            i = skipLineBreak(text, i);
            ++line;
        }
        rows.append(row);
    }
    return rows;
}

bool allEmpty(const QStringList &fields)
{
    for (const QString &field : fields) {
        if (!field.isEmpty())
            return false;
    }
    return true;
}

bool isZipArchive(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArrayLiteral("PK\x03\x04")) || bytes.startsWith(QByteArrayLiteral("PK\x05\x06"));
}

// Whether the text, after its byte-order mark and blank lines, begins with a contact.
bool startsAsVCard(const QByteArray &bytes)
{
    qsizetype head = std::min<qsizetype>(bytes.size(), 1024);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        head &= ~qsizetype(1); // whole UTF-16 units
    QString text;
    try {
        text = AddressList::decode(bytes.left(head));
    } catch (const QuillaneError &) {
        return false; // zero bytes: the delimited reader says what is wrong
    }
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return QStringView(text).mid(i).startsWith(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive);
}

// An OpenDocument spreadsheet names its kind in the part "mimetype"; files written
// without it are known by their content.xml, Office Open XML workbooks by xl/workbook.xml.
AddressList readZipArchive(const QByteArray &bytes, const QString &sheet)
{
    const ZipArchive archive(bytes);
    if (archive.contains(QStringLiteral("mimetype"))) {
        const QString type = QString::fromLatin1(archive.read(QStringLiteral("mimetype"), 256)).trimmed();
        if (type.startsWith(QLatin1String("application/vnd.oasis.opendocument.spreadsheet")))
            return OdsReader::read(archive, sheet);
        if (type.startsWith(QLatin1String("application/vnd.oasis.opendocument."))) {
            fail(QStringLiteral("the file is an OpenDocument file but not a spreadsheet (%1)")
                     .arg(AddressList::oneLine(type.mid(35).left(40))));
        }
    }
    if (archive.contains(QStringLiteral("xl/workbook.xml")))
        return XlsxReader::read(archive, sheet);
    if (archive.contains(QStringLiteral("content.xml")))
        return OdsReader::read(archive, sheet);
    fail(QStringLiteral("the file is a zip archive, but neither an OpenDocument spreadsheet (.ods) nor an Office "
                        "Open XML workbook (.xlsx)"));
}

} // namespace

QString AddressList::decode(const QByteArray &bytes, Encoding *encoding)
{
    Encoding found = Encoding::Utf8;
    QString text;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        found = bytes.startsWith("\xFF\xFE") ? Encoding::Utf16LE : Encoding::Utf16BE;
        QStringDecoder decoder(found == Encoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        text = decoder(bytes.mid(2));
    } else {
        if (bytes.contains('\0')) {
            fail(QStringLiteral("the list holds zero bytes: it is not a text file, or UTF-16 without a byte-order "
                                "mark (save it as UTF-8 or as Unicode text)"));
        }
        const bool bom = bytes.startsWith("\xEF\xBB\xBF");
        const QByteArray body = bom ? bytes.mid(3) : bytes;
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = decoder(body);
        if (!decoder.hasError()) {
            found = bom ? Encoding::Utf8WithBom : Encoding::Utf8;
        } else {
            found = Encoding::Windows1252;
            text = CharsetCodec::decodeWindows1252(body);
        }
    }
    if (encoding)
        *encoding = found;
    return text;
}

QString AddressList::oneLine(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    }
    return text;
}

QString AddressList::encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8: return QStringLiteral("UTF-8");
    case Encoding::Utf8WithBom: return QStringLiteral("UTF-8 with byte-order mark");
    case Encoding::Utf16LE: return QStringLiteral("UTF-16 little-endian");
    case Encoding::Utf16BE: return QStringLiteral("UTF-16 big-endian");
    case Encoding::Windows1252: return QStringLiteral("Windows-1252");
    }
    return QString();
}

AddressList AddressList::readDelimited(const QByteArray &bytes)
{
    AddressList list;
    const QString text = decode(bytes, &list.encoding);
    if (const qsizetype zero = text.indexOf(QChar(0)); zero >= 0)
        failAt(int(text.left(zero).count(QLatin1Char('\n')) + 1), QStringLiteral("the list holds a zero character"));

    // "sep=;" on the first line names the separator, as one spreadsheet program writes.
    qsizetype start = 0;
    int firstLine = 1;
    if (text.startsWith(QStringLiteral("sep="), Qt::CaseInsensitive) && text.size() >= 5
        && (text.size() == 5 || isLineBreak(text[5])) && text[4] != QLatin1Char('"')) {
        list.separator = text[4];
        start = text.size() > 5 ? skipLineBreak(text, 5) : 5;
        firstLine = 2;
    } else {
        list.separator = detectSeparator(text, 0);
    }

    QList<Row> rows = splitRows(text, start, list.separator, firstLine);
    rows.removeIf([](const Row &row) { return allEmpty(row.fields); });
    if (rows.isEmpty())
        fail(QStringLiteral("the list is empty"));

    const Row &header = rows.front();
    list.columns = header.fields;
    // Trailing separators of a spreadsheet's header give unnamed columns: they carry
    // nothing a label can ask for.
    while (!list.columns.isEmpty() && list.columns.back().isEmpty())
        list.columns.removeLast();
    QHash<QString, int> seen;
    for (const QString &name : std::as_const(list.columns)) {
        if (name.isEmpty())
            continue;
        const QString key = name.toCaseFolded();
        if (seen.contains(key))
            failAt(header.line, QStringLiteral("the column name \"%1\" appears twice in the header row").arg(oneLine(name)));
        seen.insert(key, 1);
    }

    const qsizetype width = list.columns.size();
    for (qsizetype r = 1; r < rows.size(); ++r) {
        Row &row = rows[r];
        while (row.fields.size() > width && row.fields.back().isEmpty())
            row.fields.removeLast();
        if (row.fields.size() != width) {
            failAt(row.line, QStringLiteral("%1 field%2, but the header row has %3 column%4")
                                 .arg(row.fields.size())
                                 .arg(row.fields.size() == 1 ? QString() : QStringLiteral("s"))
                                 .arg(width)
                                 .arg(width == 1 ? QString() : QStringLiteral("s")));
        }
        list.records.append(row.fields);
        list.recordLines.append(row.line);
    }
    if (list.records.isEmpty())
        fail(QStringLiteral("the list has a header row but no addresses"));
    return list;
}

AddressList AddressList::read(const QByteArray &bytes, const AddressListOptions &options)
{
    if (isZipArchive(bytes))
        return readZipArchive(bytes, options.sheet);
    if (bytes.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))) {
        fail(QStringLiteral("the file is an Excel 97-2003 workbook (.xls) or a workbook protected by a password, "
                            "which cannot be read: save the list as .xlsx, .ods or CSV"));
    }
    if (OdsReader::isFlat(bytes))
        return OdsReader::readFlat(bytes, options.sheet);
    const bool vCard = startsAsVCard(bytes);
    if (!options.sheet.isEmpty()) {
        fail(QStringLiteral("the list is not a spreadsheet, so it has no sheet \"%1\"").arg(oneLine(options.sheet)));
    }
    if (vCard)
        return VCardReader::read(bytes, options.contactAddress);
    return readDelimited(bytes);
}

AddressList AddressList::readFile(const QString &path, const AddressListOptions &options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot open file ") + path);
    return read(file.readAll(), options);
}
