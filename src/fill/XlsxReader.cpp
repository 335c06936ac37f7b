/*
 * Reads one sheet of an Office Open XML workbook from a zip archive into an AddressList, with each
 * cell as the text the spreadsheet would show. findWorkbook locates the workbook part through the
 * package relationships or at the usual path. read takes the sheet list and the 1904 flag from the
 * workbook and finds the sheet, shared strings and styles parts through the workbook's
 * relationships, falling back to the usual paths. It then streams the sheet's rows into a
 * SheetListBuilder. SheetReader turns each cell into text using the shared strings, the style's
 * number format (parsed once per style index) and the workbook's date system. Every part is read
 * under a size limit, and checkRead runs after each read.
 */
#include "fill/XlsxReader.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>

#include "fill/SheetListBuilder.h"
#include "fill/XlsxNumberFormat.h"
#include "fill/ZipArchive.h"
#include "fill/ZipPartDevice.h"
#include "platform/QuillaneError.h"

namespace {

// Where a workbook lies when its package says nothing else.
const QString UsualWorkbookPart = QStringLiteral("xl/workbook.xml");
const QString PackageRelationships = QStringLiteral("_rels/.rels");

// After a part was read: the unpacking's failure first (it explains the XML's), then
// the XML's.
void checkRead(const QXmlStreamReader &reader, const QString &part, ZipPartDevice *device = nullptr)
{
    if (device != nullptr) {
        if (reader.hasError())
            device->throwFailure();
        else
            device->finish(); // the rest unpacked too: its checksum is checked at the end
    }
    // The message names the part, the line where the reader stopped and the parser's own message.
    if (reader.hasError()) {
        fail(QStringLiteral("the spreadsheet is damaged: %1, line %2: %3")
                 .arg(part)
                 .arg(reader.lineNumber())
                 .arg(reader.errorString()));
    }
}

// Office Open XML writes characters XML cannot hold as _xHHHH_ (a carriage return as
// _x000D_) and an underscore that would look like one as _x005F_.
QString withoutHexEscapes(const QString &text)
{
    QString result;
    // Text without "_x" is only copied before line endings are normalised.
    if (!text.contains(QLatin1String("_x"))) {
        result = text;
    } else {
        result.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            // An escape is an underscore, x, four characters and an underscore. It is replaced
            // only when the four characters parse as hexadecimal, so "_x000D_" becomes a carriage
            // return (and then a newline below), while "_xyz12_" stays as written.
            if (text[i] == QLatin1Char('_') && i + 6 < text.size() && text[i + 1] == QLatin1Char('x')
                && text[i + 6] == QLatin1Char('_')) {
                bool ok = false;
                const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
                if (ok) {
                    result += QChar(char16_t(code));
                    i += 6;
                    continue;
                }
            }
            result += text[i];
        }
    }
    // A carriage return, alone or before a newline, becomes a single newline, so "_x000D_"
    // followed by a newline ends as one newline.
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

// The text of a string item (<si>, <is>) the reader stands on: its text or its runs'.
QString readRichText(QXmlStreamReader &reader)
{
    // The reader must stand on the item's start element. Each <t> directly inside it, and each <t>
    // of a run <r>, is appended in order; the other children of a run are skipped.
    QString text;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("t")) {
            text += reader.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (reader.name() == QLatin1String("r")) {
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("t"))
                    text += reader.readElementText(QXmlStreamReader::IncludeChildElements);
                else
                    reader.skipCurrentElement();
            }
        } else {
            reader.skipCurrentElement(); // phonetic guides
        }
    }
    return withoutHexEscapes(text);
}

struct Workbook
{
    // read takes the first of these when no sheet is named.
    QList<std::pair<QString, QString>> sheets; // name and relationship id, in order
    bool date1904 = false;
};

// A path in the archive: a part's folder ("xl", "" at the top) and a name relative to it,
// or absolute from the package's root.
QString partPath(const QString &folder, const QString &target)
{
    // A leading slash makes the target relative to the package root. cleanPath resolves "..", so
    // "worksheets/../sharedStrings.xml" from "xl" gives "xl/sharedStrings.xml".
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(folder.isEmpty() ? target : folder + QLatin1Char('/') + target);
}

QString folderOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// The relationships of a part: "xl/workbook.xml" has them in "xl/_rels/workbook.xml.rels".
QString relationshipsOf(const QString &part)
{
    const QString folder = folderOf(part);
    const QString name = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return partPath(folder, QStringLiteral("_rels/") + name + QStringLiteral(".rels"));
}

Workbook readWorkbook(const ZipArchive &archive, const QString &part)
{
    // The whole part is read into memory, up to PartLimit.
    const QByteArray bytes = archive.read(part, XlsxReader::PartLimit);
    QXmlStreamReader reader(bytes);
    Workbook workbook;
    // Elements are taken wherever they stand, nested or not, except those inside extLst.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Extensions have elements of the same names (x15:workbookPr): they are not the
        // workbook's own.
        if (reader.name() == QLatin1String("extLst")) {
            reader.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QLatin1String("workbookPr")) {
            const QStringView value = attributes.value(QLatin1String("date1904"));
            // Only "1" or "true" turns on the 1904 system; a missing attribute leaves the 1900
            // system.
            workbook.date1904 = value == QLatin1String("1") || value == QLatin1String("true");
        } else if (reader.name() == QLatin1String("sheet")) {
            QString id;
            // The relationship id is an attribute named id in any namespace, whatever its prefix;
            // an id with no namespace is not taken. When none is found, the id stays empty and
            // read falls back to the usual sheet path.
            for (const QXmlStreamAttribute &attribute : attributes) {
                if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
                    id = attribute.value().toString();
            }
            workbook.sheets.append({attributes.value(QLatin1String("name")).toString(), id});
        }
    }
    checkRead(reader, part);
    return workbook;
}

struct Relationship
{
    QString id;
    QString type;
    QString target; // a path in the archive
};

// The relationships a relationships part lists, those to parts outside the archive left
// out, targets taken from folder; none when the archive lacks the part.
QList<Relationship> readRelationships(const ZipArchive &archive, const QString &part, const QString &folder)
{
    QList<Relationship> relationships;
    // A missing relationships part gives no relationships, not an error.
    if (!archive.contains(part))
        return relationships;
    const QByteArray bytes = archive.read(part, XlsxReader::PartLimit);
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (attributes.value(QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        // Targets are resolved against folder, the folder of the part the relationships belong to,
        // not the folder of the .rels part.
        relationships.append({attributes.value(QLatin1String("Id")).toString(),
                              attributes.value(QLatin1String("Type")).toString(),
                              partPath(folder, attributes.value(QLatin1String("Target")).toString())});
    }
    checkRead(reader, part);
    return relationships;
}

struct Relationships
{
    QHash<QString, QString> targets; // by id
    QString sharedStrings;
    QString styles;
};

Relationships readWorkbookRelationships(const ZipArchive &archive, const QString &workbookPart)
{
    Relationships relationships;
    for (const Relationship &relationship :
         readRelationships(archive, relationshipsOf(workbookPart), folderOf(workbookPart))) {
        relationships.targets.insert(relationship.id, relationship.target);
        // Types are matched by their ending, whatever URI precedes it. When several relationships
        // share a type, the last one wins.
        if (relationship.type.endsWith(QLatin1String("/sharedStrings")))
            relationships.sharedStrings = relationship.target;
        else if (relationship.type.endsWith(QLatin1String("/styles")))
            relationships.styles = relationship.target;
    }
    return relationships;
}

// Whether the part's first element is a workbook (the office document of a text or a
// presentation is not), read no further than that element.
bool isWorkbook(const ZipArchive &archive, const QString &part)
{
    // The part is opened as a stream so that only its start is unpacked.
    const std::unique_ptr<ZipPartDevice> device = archive.open(part, XlsxReader::PartLimit);
    QXmlStreamReader reader(device.get());
    return reader.readNextStartElement() && reader.name() == QLatin1String("workbook");
}

QStringList readSharedStrings(const ZipArchive &archive, const QString &part)
{
    QStringList strings;
    // Without a shared strings part the list is empty; any cell that names a shared text then
    // fails in readCell.
    if (part.isEmpty() || !archive.contains(part))
        return strings;
    // Streamed under SharedStringsLimit rather than read whole into memory.
    const std::unique_ptr<ZipPartDevice> device = archive.open(part, XlsxReader::SharedStringsLimit);
    QXmlStreamReader reader(device.get());
    // Only the <si> children of the root are items; their position in the list is the index that
    // cells name.
    if (reader.readNextStartElement()) {
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("si"))
                strings.append(readRichText(reader));
            else
                reader.skipCurrentElement();
        }
    }
    checkRead(reader, part, device.get());
    return strings;
}

// The number formats of the cell styles: each style's format id, and the codes the
// workbook defines.
struct Styles
{
    QList<int> formatIds;
    QHash<int, QString> codes;
};

Styles readStyles(const ZipArchive &archive, const QString &part)
{
    Styles styles;
    if (part.isEmpty() || !archive.contains(part))
        return styles;
    const QByteArray bytes = archive.read(part, XlsxReader::PartLimit);
    QXmlStreamReader reader(bytes);
    // Only numFmts and cellXfs directly under the root are read. Every xf is appended, so a
    // style's index matches its position; a missing numFmtId reads as 0, which is General.
    if (reader.readNextStartElement()) {
        while (reader.readNextStartElement()) {
            const bool formats = reader.name() == QLatin1String("numFmts");
            const bool cellStyles = reader.name() == QLatin1String("cellXfs");
            if (!formats && !cellStyles) {
                reader.skipCurrentElement();
                continue;
            }
            while (reader.readNextStartElement()) {
                const QXmlStreamAttributes attributes = reader.attributes();
                const int id = attributes.value(QLatin1String("numFmtId")).toInt();
                if (formats && reader.name() == QLatin1String("numFmt"))
                    styles.codes.insert(id, attributes.value(QLatin1String("formatCode")).toString());
                else if (cellStyles && reader.name() == QLatin1String("xf"))
                    styles.formatIds.append(id);
                // Each child is skipped after its attributes are taken, so nested elements such as
                // alignment are not read as more xf entries.
                reader.skipCurrentElement();
            }
        }
    }
    checkRead(reader, part);
    return styles;
}

// The column of a cell reference ("C5" is 2), MaxColumns for one past the last, -1 when
// the reference is no cell's.
qint64 columnOfReference(QStringView reference)
{
    // Letters are read as a base-26 number with A as 1: "AB3" is 1*26+2 = 28, so column 27. The
    // running value is capped at MaxColumns + 1 so long runs cannot overflow, and then the result
    // is MaxColumns. Only capital letters count, and anything other than digits after them gives
    // -1, so "a1" and "A1B" give -1.
    qint64 column = 0;
    qsizetype i = 0;
    while (i < reference.size() && reference[i] >= QLatin1Char('A') && reference[i] <= QLatin1Char('Z')) {
        column = std::min(column * 26 + (reference[i].unicode() - 'A' + 1), SheetListBuilder::MaxColumns + 1);
        ++i;
    }
    if (i == 0)
        return -1;
    for (qsizetype j = i; j < reference.size(); ++j) {
        if (!reference[j].isDigit())
            return -1;
    }
    return column - 1;
}

// Holds references to the workbook, strings and styles, so it must not outlive them; read keeps
// all three alive while it is used.
class SheetReader
{
public:
    SheetReader(const Workbook &workbook, const QStringList &strings, const Styles &styles)
        : m_workbook(workbook)
        , m_strings(strings)
        , m_styles(styles)
    {
    }

    // Reads the rows of a sheetData element. A damaged sheet may hold more than one: the
    // rows of a later one follow those already read, as rows out of order do.
    void readSheetData(QXmlStreamReader &reader, SheetListBuilder &builder);

private:
    QString readCell(QXmlStreamReader &reader);
    const XlsxNumberFormat &formatOf(qint64 style);

    const Workbook &m_workbook;
    const QStringList &m_strings;
    const Styles &m_styles;
    // Parsed number formats, by style index.
    QHash<qint64, XlsxNumberFormat> m_formats;
    qint64 m_lastRow = 0; // the number of the last row read
};

const XlsxNumberFormat &SheetReader::formatOf(qint64 style)
{
    auto found = m_formats.find(style);
    if (found == m_formats.end()) {
        // A style index out of range uses format id 0; a cell without s reads as style 0. A code
        // defined in the workbook is used before the built-in code of the same id.
        const int id = style >= 0 && style < m_styles.formatIds.size() ? m_styles.formatIds[style] : 0;
        const auto code = m_styles.codes.constFind(id);
        found = m_formats.insert(style, XlsxNumberFormat(code != m_styles.codes.cend() ? *code
                                                                                       : XlsxNumberFormat::builtInCode(id)));
    }
    // The reference points into m_formats, and a later insert may move its entries, so callers use
    // it before the next call.
    return *found;
}

QString SheetReader::readCell(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const QStringView type = attributes.value(QLatin1String("t"));
    const qint64 style = attributes.value(QLatin1String("s")).toLongLong();
    const QString reference = attributes.value(QLatin1String("r")).toString();
    QString value;
    QString inlineText;
    // The loop reads the cell's children to its end, so the reader leaves the cell closed. When a
    // tag repeats, the last <v> or <is> counts.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("v"))
            value = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (reader.name() == QLatin1String("is"))
            inlineText = readRichText(reader);
        else
            reader.skipCurrentElement(); // the formula: its last value is in <v>
    }
    if (type == QLatin1String("s")) {
        bool ok = false;
        // A bad index fails the whole read rather than giving an empty cell. The reference in the
        // message is cut to 20 characters.
        const qint64 index = value.trimmed().toLongLong(&ok);
        if (!ok || index < 0 || index >= m_strings.size()) {
            const QString cell = reference.isEmpty() ? QStringLiteral("a cell")
                                                      : QStringLiteral("the cell ") + AddressList::oneLine(reference.left(20));
            fail(QStringLiteral("the spreadsheet is damaged: %1 names a shared text the workbook does not have").arg(cell));
        }
        return m_strings[index];
    }
    if (type == QLatin1String("inlineStr"))
        return inlineText;
    // Formula strings and error values are shown as written, with escapes decoded.
    if (type == QLatin1String("str") || type == QLatin1String("e"))
        return withoutHexEscapes(value);
    if (type == QLatin1String("b"))
        return value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (type == QLatin1String("d")) {
        // A date written as text (ISO 8601): shown through a date format when it has one.
        const QDateTime moment = QDateTime::fromString(value.trimmed(), Qt::ISODate);
        const XlsxNumberFormat &format = formatOf(style);
        if (!moment.isValid() || !format.isDate())
            return value;
        // The serial number counts days from 1899-12-30 in the moment's own time spec, so a moment
        // a day and a half later gives 1.5. It is always formatted in the 1900 system.
        const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), moment.timeSpec());
        return format.format(double(epoch.msecsTo(moment)) / 86400000.0, false);
    }
    // This is reached for numbers and cells without a type. A cell with no <v> shows its inline
    // text, which is empty when there is none.
    if (value.isEmpty())
        return inlineText;
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    // A value that does not parse as a number is shown as written.
    return ok ? formatOf(style).format(number, m_workbook.date1904) : value;
}

void SheetReader::readSheetData(QXmlStreamReader &reader, SheetListBuilder &builder)
{
    const qint64 pastLast = SheetListBuilder::MaxRows + 1;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("row")) {
            reader.skipCurrentElement();
            continue;
        }
        // Rows without a number, or out of order, follow the one before.
        const QStringView number = reader.attributes().value(QLatin1String("r"));
        bool ok = false;
        // Numbers longer than ten characters are not parsed but taken as past the last row, so
        // they cannot overflow. A number that does not parse, or is not greater than the last row
        // read, becomes the next row: rows 3, 3, 2 are placed at 3, 4, 5.
        qint64 row = number.size() <= 10 ? number.toLongLong(&ok) : pastLast;
        if (number.size() > 10)
            ok = true;
        if (!ok || row <= m_lastRow)
            row = m_lastRow + 1;
        // Once pastLast is reached, every later row stays there: it gives m_lastRow + 1, and the
        // cap brings it back.
        row = std::min(row, pastLast);
        m_lastRow = row;
        builder.startRow(row);
        // column starts at -1 in each row. A cell without a valid reference takes the column after
        // the cell before it, so the first such cell is column 0; columns stop at MaxColumns.
        qint64 column = -1;
        while (reader.readNextStartElement()) {
            if (reader.name() != QLatin1String("c")) {
                reader.skipCurrentElement();
                continue;
            }
            const qint64 named = columnOfReference(reader.attributes().value(QLatin1String("r")));
            column = named >= 0 ? named : std::min(column + 1, SheetListBuilder::MaxColumns);
            builder.addCell(column, readCell(reader));
        }
        builder.endRow();
    }
}

QString sheetNames(const Workbook &workbook)
{
    QStringList names;
    // At most 20 names are listed, each on one line, followed by "..." when there are more.
    for (qsizetype i = 0; i < workbook.sheets.size() && i < 20; ++i)
        names.append(AddressList::oneLine(workbook.sheets[i].first));
    if (workbook.sheets.size() > 20)
        names.append(QStringLiteral("..."));
    return names.join(QStringLiteral(", "));
}

} // namespace

std::optional<QString> XlsxReader::findWorkbook(const ZipArchive &archive)
{
    // A package whose relationships cannot be read may still have its workbook where
    // workbooks usually are.
    std::optional<QString> named;
    // Failures while reading the package relationships, or while checking a target, are caught
    // only when the usual workbook part exists. A target must exist and begin with a workbook
    // element, so the office document of a text or a presentation is not taken.
    try {
        for (const Relationship &relationship : readRelationships(archive, PackageRelationships, QString())) {
            if (relationship.type.endsWith(QLatin1String("/officeDocument")) && archive.contains(relationship.target)
                && isWorkbook(archive, relationship.target)) {
                named = relationship.target;
                break;
            }
        }
    } catch (const QuillaneError &) {
        if (!archive.contains(UsualWorkbookPart))
            throw;
    }
    if (named)
        return named;
    if (archive.contains(UsualWorkbookPart))
        return UsualWorkbookPart;
    return std::nullopt;
}

AddressList XlsxReader::read(const ZipArchive &archive, const QString &workbookPart, const QString &sheet)
{
    const Workbook workbook = readWorkbook(archive, workbookPart);
    if (workbook.sheets.isEmpty())
        fail(QStringLiteral("the workbook has no sheet"));
    qsizetype index = 0;
    // An empty name takes the first sheet. Names are compared ignoring case, and the first match
    // wins.
    if (!sheet.isEmpty()) {
        while (index < workbook.sheets.size()
               && QString::compare(workbook.sheets[index].first, sheet, Qt::CaseInsensitive) != 0)
            ++index;
        if (index == workbook.sheets.size()) {
            fail(QStringLiteral("the workbook has no sheet \"%1\"; its sheets: %2")
                     .arg(AddressList::oneLine(sheet), sheetNames(workbook)));
        }
    }
    const auto &[name, id] = workbook.sheets[index];
    const QString folder = folderOf(workbookPart);
    const Relationships relationships = readWorkbookRelationships(archive, workbookPart);
    QString path = relationships.targets.value(id);
    // When the relationship is missing or its target is absent, the sheet is looked for at
    // worksheets/sheetN.xml by its position, with N counting from 1.
    if (path.isEmpty() || !archive.contains(path)) {
        const QString usual = partPath(folder, QStringLiteral("worksheets/sheet%1.xml").arg(index + 1));
        if (!archive.contains(usual)) {
            fail(QStringLiteral("the spreadsheet is damaged: the part of the sheet \"%1\" is missing")
                     .arg(AddressList::oneLine(name)));
        }
        path = usual;
    }
    // Without a relationship, the shared strings and styles are looked for beside the workbook
    // part; both may be absent.
    const QString sharedStringsPart = relationships.sharedStrings.isEmpty()
        ? partPath(folder, QStringLiteral("sharedStrings.xml"))
        : relationships.sharedStrings;
    const QStringList strings = readSharedStrings(archive, sharedStringsPart);
    const Styles styles = readStyles(archive, relationships.styles.isEmpty()
                                                  ? partPath(folder, QStringLiteral("styles.xml"))
                                                  : relationships.styles);

    // The sheet is streamed under SheetLimit, and cells go to the builder as they are parsed.
    const std::unique_ptr<ZipPartDevice> device = archive.open(path, SheetLimit);
    QXmlStreamReader reader(device.get());
    SheetListBuilder builder(AddressList::Format::OfficeOpenXml);
    if (reader.readNextStartElement()) {
        // A root other than worksheet, such as a chart sheet or a dialog sheet, is refused.
        if (reader.name() != QLatin1String("worksheet")) {
            fail(QStringLiteral("the sheet \"%1\" holds no table of cells (it is a chart or a dialog)")
                     .arg(AddressList::oneLine(name)));
        }
        SheetReader cells(workbook, strings, styles);
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("sheetData"))
                cells.readSheetData(reader, builder);
            else
                reader.skipCurrentElement();
        }
    }
    // This is checked after all rows, so damage at the end of the part still fails the whole read.
    checkRead(reader, path, device.get());
    return builder.finish(name);
}
