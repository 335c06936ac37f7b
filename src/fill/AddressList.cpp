/*
 * Reads an address list from raw bytes, judging its kind by the leading bytes rather than by the
 * file name. Zip archives go to readZipArchive, which picks the OpenDocument or Office Open XML
 * reader. Flat OpenDocument XML goes to OdsReader, text that begins with a contact goes to
 * VCardReader, and everything else goes through readDelimited to the streaming
 * DelimitedListReader. Spreadsheet errors pass through readSpreadsheet so their messages stay on
 * one line. isDelimited repeats read's tests in the same order, so the two must change together.
 */
#include "fill/AddressList.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>

#include "fill/DelimitedListReader.h"
#include "fill/OdsReader.h"
#include "fill/VCardReader.h"
#include "fill/XlsxReader.h"
#include "fill/ZipArchive.h"
#include "platform/QuillaneError.h"
#include "richtext/CharsetCodec.h"

namespace {

bool isZipArchive(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArrayLiteral("PK\x03\x04")) || bytes.startsWith(QByteArrayLiteral("PK\x05\x06"));
}

// Excel 97-2003 workbooks, and any workbook protected by a password.
bool isLegacyWorkbook(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
}

// Whether the text, after its byte-order mark and blank lines, begins with a contact.
bool startsAsVCard(const QByteArray &bytes)
{
    // Only the first 1024 bytes are decoded, which is enough to see past a byte-order mark and
    // blank lines without decoding a whole file.
    qsizetype head = std::min<qsizetype>(bytes.size(), 1024);
    // With a UTF-16 mark, an odd head would cut a code unit in half, so the low bit is cleared:
    // 1023 becomes 1022.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        head &= ~qsizetype(1); // whole UTF-16 units
    QString text;
    try {
        // A head cut inside a UTF-8 sequence may make decode fall back to Windows-1252, but the
        // ASCII marker reads the same either way.
        text = AddressList::decode(bytes.left(head));
    } catch (const QuillaneError &) {
        return false; // zero bytes: the delimited reader says what is wrong
    }
    qsizetype i = 0;
    // isSpace also matches line breaks, so leading blank lines are skipped along with blanks.
    while (i < text.size() && text[i].isSpace())
        ++i;
    return QStringView(text).mid(i).startsWith(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive);
}

// An OpenDocument spreadsheet names its kind in the part "mimetype"; files written
// without it are known by their content.xml, Office Open XML workbooks by the package's
// relationships (or xl/workbook.xml, where a package without them has it).
AddressList readZipArchive(const QByteArray &bytes, const QString &sheet)
{
    const ZipArchive archive(bytes);
    if (archive.contains(QStringLiteral("mimetype"))) {
        const QString type = QString::fromLatin1(archive.read(QStringLiteral("mimetype"), 256)).trimmed();
        // The spreadsheet prefix is tested before the general OpenDocument one, because every
        // spreadsheet type also begins with the general prefix.
        if (type.startsWith(QLatin1String("application/vnd.oasis.opendocument.spreadsheet")))
            return OdsReader::read(archive, sheet);
        if (type.startsWith(QLatin1String("application/vnd.oasis.opendocument."))) {
            // mid(35) drops the 35 characters of the general prefix and leaves the subtype, e.g.
            // "text" for a word-processing document; left(40) bounds how much of the file's text
            // the message quotes.
            fail(QStringLiteral("the file is an OpenDocument file but not a spreadsheet (%1)")
                     .arg(AddressList::oneLine(type.mid(35).left(40))));
        }
    }
    // A mimetype naming no OpenDocument kind falls through to here, and a workbook found through
    // the package is chosen before a content.xml.
    if (const std::optional<QString> workbook = XlsxReader::findWorkbook(archive))
        return XlsxReader::read(archive, *workbook, sheet);
    if (archive.contains(QStringLiteral("content.xml")))
        return OdsReader::read(archive, sheet);
    // fail throws, so no path reaches the end of the function without returning.
    fail(QStringLiteral("the file is a zip archive, but neither an OpenDocument spreadsheet (.ods) nor an Office "
                        "Open XML workbook (.xlsx)"));
}

// A spreadsheet's messages quote what the file holds (part names from its relationships,
// the XML parser's reading of damaged text): they are made one line here, as every
// reader's are.
template <typename Read>
AddressList readSpreadsheet(const Read &read)
{
    try {
        return read();
    } catch (const QuillaneError &error) {
        throw QuillaneError(AddressList::oneLine(error.message()));
    }
}

} // namespace

// The encoding is chosen in a fixed order: a UTF-16 mark, then refusal of zero bytes, then strict
// UTF-8, then Windows-1252 for the whole body.
QString AddressList::decode(const QByteArray &bytes, Encoding *encoding)
{
    Encoding found = Encoding::Utf8;
    QString text;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        found = bytes.startsWith("\xFF\xFE") ? Encoding::Utf16LE : Encoding::Utf16BE;
        QStringDecoder decoder(found == Encoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        // mid(2) drops the mark. UTF-16 text may hold zero bytes, so the zero check runs only in
        // the other branch.
        text = decoder(bytes.mid(2));
    } else {
        if (bytes.contains('\0')) {
            fail(QStringLiteral("the list holds zero bytes: it is not a text file, or UTF-16 without a byte-order "
                                "mark (save it as UTF-8 or as Unicode text)"));
        }
        const bool bom = bytes.startsWith("\xEF\xBB\xBF");
        const QByteArray body = bom ? bytes.mid(3) : bytes;
        // The stateless decoder sees the whole body at once, so hasError reports any invalid
        // sequence, including one cut off at the end.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = decoder(body);
        if (!decoder.hasError()) {
            found = bom ? Encoding::Utf8WithBom : Encoding::Utf8;
        } else {
            found = Encoding::Windows1252;
            // The fallback decodes the body without the UTF-8 mark, so a mark followed by invalid
            // bytes yields Windows1252, not Utf8WithBom.
            text = CharsetCodec::decodeWindows1252(body);
        }
    }
    if (encoding)
        *encoding = found;
    return text;
}

QString AddressList::oneLine(QString text)
{
    // Controls are replaced one for one, so the length is kept: "a\r\nb" becomes "a  b".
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
    // Reached only for a value outside the listed enumerators.
    return QString();
}

AddressList AddressList::readDelimited(const QByteArray &bytes)
{
    // The bytes are wrapped in a QBuffer so that the same streaming reader used for files parses
    // them.
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    DelimitedListReader reader(std::move(buffer));
    AddressList list;
    // The reader's constructor has already read the header and chosen the separator and encoding,
    // so these values are ready here.
    list.columns = reader.columns();
    list.repeatedColumns = reader.repeatedColumns();
    list.separator = reader.separator();
    list.encoding = reader.encoding();
    QStringList record;
    int line = 0;
    // next throws at the first faulty row or when the header has no records, so a partial list is
    // never returned.
    while (reader.next(record, line)) {
        list.records.append(record);
        list.recordLines.append(line);
    }
    return list;
}

bool AddressList::isDelimited(const QByteArray &head)
{
    // isZipArchive, isLegacyWorkbook and startsAsVCard look only at the start of the bytes, so a
    // head of the file gives the same answer as the whole.
    return !isZipArchive(head) && !isLegacyWorkbook(head) && !OdsReader::isFlat(head) && !startsAsVCard(head);
}

AddressList AddressList::read(const QByteArray &bytes, const AddressListOptions &options)
{
    if (isZipArchive(bytes))
        return readSpreadsheet([&] { return readZipArchive(bytes, options.sheet); });
    if (isLegacyWorkbook(bytes)) {
        fail(QStringLiteral("the file is an Excel 97-2003 workbook (.xls) or a workbook protected by a password, "
                            "which cannot be read: save the list as .xlsx, .ods or CSV"));
    }
    if (OdsReader::isFlat(bytes))
        return readSpreadsheet([&] { return OdsReader::readFlat(bytes, options.sheet); });
    // The vCard test runs first, but a named sheet is refused before a vCard is read.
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
    // readAll holds the whole file in memory, whereas AddressSources::fromFile streams delimited
    // text instead.
    return read(file.readAll(), options);
}
