/*
 * Reads the rows of one sheet of an OpenDocument spreadsheet from its content XML as a stream of
 * tokens and hands them to a SheetListBuilder, which turns them into the address list. readContent
 * walks to office:spreadsheet and skips each table:table whose name does not match the sheet asked
 * for. It gives the first that matches, or the first at all when no sheet is asked for, to
 * readTable. readTable reports each row to the builder through startRow, addCell and endRow, while
 * readCell and readParagraph produce each cell's text. The zipped and flat forms share readContent
 * and differ only in whether a ZipPartDevice feeds the reader.
 */
#include "fill/OdsReader.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

#include "fill/SheetListBuilder.h"
#include "fill/ZipArchive.h"
#include "fill/ZipPartDevice.h"
#include "platform/QuillaneError.h"

namespace {

const QString OfficeNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString TableNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString TextNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

// Both the local name and the namespace must match, so an element whose prefix is bound to another
// namespace is not taken for an OpenDocument one.
bool isElement(const QXmlStreamReader &reader, const QString &space, QLatin1String name)
{
    return reader.name() == name && reader.namespaceUri() == space;
}

// A repeat count: 1 when missing or not a number, at most limit.
qint64 repeatCount(const QXmlStreamReader &reader, QLatin1String attribute, qint64 limit)
{
    // A count of 0, a negative count or an unreadable one gives 1; a huge count is cut to limit.
    bool ok = false;
    const qint64 n = reader.attributes().value(TableNamespace, attribute).toLongLong(&ok);
    return ok && n > 1 ? std::min(n, limit) : 1;
}

// Runs of blanks, tabs and line ends in a paragraph's characters count as one blank;
// text:s, text:tab and text:line-break stand for the ones that count.
void appendCollapsed(QString &text, QStringView characters)
{
    // blank marks a run seen but not yet written; it is written as one space before the next
    // character or at the end, so "a  \n b" becomes "a b".
    bool blank = false;
    for (const QChar c : characters) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            blank = true;
            continue;
        }
        if (blank)
            text += QLatin1Char(' ');
        blank = false;
        text += c;
    }
    if (blank)
        text += QLatin1Char(' ');
}

// The text of a paragraph whose start element the reader stands on, read up to its end.
QString readParagraph(QXmlStreamReader &reader)
{
    QString text;
    // depth counts open elements inside the paragraph whose text is kept; an EndElement met at
    // depth 0 is the paragraph's own end.
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::Characters: appendCollapsed(text, reader.text()); break;
        case QXmlStreamReader::StartElement:
            if (isElement(reader, TextNamespace, QLatin1String("s"))) {
                bool ok = false;
                const qint64 n = reader.attributes().value(TextNamespace, QLatin1String("c")).toLongLong(&ok);
                // text:c gives the number of spaces, capped at 1000, and a missing count gives
                // one: <text:s text:c="3"/> adds three spaces, which are appended directly and so
                // never collapsed.
                text += QString(int(ok && n > 1 ? std::min<qint64>(n, 1000) : 1), QLatin1Char(' '));
                reader.skipCurrentElement();
            } else if (isElement(reader, TextNamespace, QLatin1String("tab"))) {
                text += QLatin1Char('\t');
                reader.skipCurrentElement();
            } else if (isElement(reader, TextNamespace, QLatin1String("line-break"))) {
                text += QLatin1Char('\n');
                reader.skipCurrentElement();
            } else if (isElement(reader, TextNamespace, QLatin1String("note"))
                       || reader.namespaceUri() == OfficeNamespace || reader.prefix() == QLatin1String("draw")) {
                reader.skipCurrentElement(); // notes, comments and drawings are not the cell's text
            } else {
                ++depth; // spans, links, fields: their text counts
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 0)
                return text;
            --depth;
            break;
        default: break;
        }
    }
    return text;
}

// The text a cell displays: its paragraphs, or the value it holds when it has none.
QString readCell(QXmlStreamReader &reader)
{
    // The cell's attributes are kept before its children are read, because the reader's attributes
    // change as it moves on.
    const QXmlStreamAttributes attributes = reader.attributes();
    QStringList paragraphs;
    // readNextStartElement stops at the cell's end element; children other than text:p and text:h
    // are skipped whole.
    while (reader.readNextStartElement()) {
        if (isElement(reader, TextNamespace, QLatin1String("p")) || isElement(reader, TextNamespace, QLatin1String("h")))
            paragraphs.append(readParagraph(reader));
        else
            reader.skipCurrentElement();
    }
    // A cell with paragraphs yields their text even when office:value holds the stored number, so
    // the list gets what the sheet shows.
    if (!paragraphs.isEmpty())
        return paragraphs.join(QLatin1Char('\n'));
    // With no paragraphs the value is read by its type; float, percentage and currency cells fall
    // through to office:value.
    const QStringView type = attributes.value(OfficeNamespace, QLatin1String("value-type"));
    if (type == QLatin1String("string"))
        return attributes.value(OfficeNamespace, QLatin1String("string-value")).toString();
    if (type == QLatin1String("date"))
        return attributes.value(OfficeNamespace, QLatin1String("date-value")).toString();
    if (type == QLatin1String("time"))
        return attributes.value(OfficeNamespace, QLatin1String("time-value")).toString();
    if (type == QLatin1String("boolean"))
        return attributes.value(OfficeNamespace, QLatin1String("boolean-value")) == QLatin1String("true")
                   ? QStringLiteral("TRUE")
                   : QStringLiteral("FALSE");
    return attributes.value(OfficeNamespace, QLatin1String("value")).toString();
}

// The rows of the table the reader stands on, up to its end; rows may stand in groups
// and header-row elements, which count like the rows around them.
void readTable(QXmlStreamReader &reader, SheetListBuilder &builder)
{
    // row is the 1-based sheet row of the next table:table-row, advanced by each row's repeat
    // count and held at MaxRows + 2 at most; groups counts open grouping elements so that only the
    // table's own end element returns.
    qint64 row = 1;
    int groups = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (groups == 0)
                return;
            --groups;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        // Grouping elements are entered, not skipped, so their rows are read as rows of the table;
        // their end elements only lower groups.
        if (reader.namespaceUri() == TableNamespace
            && (reader.name() == QLatin1String("table-row-group") || reader.name() == QLatin1String("table-rows")
                || reader.name() == QLatin1String("table-header-rows"))) {
            ++groups;
            continue;
        }
        if (!isElement(reader, TableNamespace, QLatin1String("table-row"))) {
            reader.skipCurrentElement(); // columns, shapes, forms, named ranges
            continue;
        }
        // The cap of MaxRows + 1 still lets endRow see that a repeated row runs past the last row,
        // since that test fails for any count above MaxRows.
        const qint64 rows = repeatCount(reader, QLatin1String("number-rows-repeated"), SheetListBuilder::MaxRows + 1);
        builder.startRow(row);
        qint64 column = 0;
        // Covered cells of a merge take their columns like any other, so a value after a merge
        // still lands in its own column index.
        while (reader.readNextStartElement()) {
            if (reader.namespaceUri() != TableNamespace
                || (reader.name() != QLatin1String("table-cell") && reader.name() != QLatin1String("covered-table-cell"))) {
                reader.skipCurrentElement();
                continue;
            }
            const qint64 columns = repeatCount(reader, QLatin1String("number-columns-repeated"),
                                               SheetListBuilder::MaxColumns + 1);
            const QString text = readCell(reader);
            // Cells past MaxColumns are still read, so the reader moves past them, but they are
            // not handed to the builder; column stops at MaxColumns.
            if (column < SheetListBuilder::MaxColumns)
                builder.addCell(column, text, columns);
            column = std::min(column + columns, SheetListBuilder::MaxColumns);
        }
        // The row's repeat count goes to endRow, so a repeated row holding values becomes that
        // many records.
        builder.endRow(rows);
        row = std::min(row + rows, SheetListBuilder::MaxRows + 2);
    }
}

// At most 20 sheet names go into an error message: with 25 sheets, the first 20 are shown and then
// "...".
QString listed(const QStringList &names)
{
    QStringList shown;
    for (qsizetype i = 0; i < names.size() && i < 20; ++i)
        shown.append(AddressList::oneLine(names[i]));
    if (names.size() > 20)
        shown.append(QStringLiteral("..."));
    return shown.join(QStringLiteral(", "));
}

AddressList readContent(QXmlStreamReader &reader, const QString &sheet, const QString &partName,
                        ZipPartDevice *device)
{
    // names gathers every table name met, in order, for the message when the asked sheet is
    // missing; after a sheet is read, its name is the last.
    QStringList names;
    bool spreadsheet = false;
    std::optional<SheetListBuilder> builder;
    // The loop ends once a sheet has been read, so later sheets are never parsed; tables met
    // before office:spreadsheet are ignored.
    while (!builder && !reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (isElement(reader, OfficeNamespace, QLatin1String("spreadsheet"))) {
            spreadsheet = true;
            continue;
        }
        if (!spreadsheet || !isElement(reader, TableNamespace, QLatin1String("table")))
            continue;
        const QString name = reader.attributes().value(TableNamespace, QLatin1String("name")).toString();
        names.append(name);
        // An empty sheet name takes the first table; otherwise names are compared without regard
        // to case.
        if (!sheet.isEmpty() && QString::compare(name, sheet, Qt::CaseInsensitive) != 0) {
            reader.skipCurrentElement();
            continue;
        }
        builder.emplace(AddressList::Format::OpenDocument);
        readTable(reader, *builder);
    }
    if (device != nullptr) {
        if (reader.hasError())
            device->throwFailure(); // the unpacking's failure explains the XML's
        else
            device->finish();
    }
    if (reader.hasError()) {
        fail(QStringLiteral("the spreadsheet is damaged: %1, line %2: %3")
                 .arg(partName)
                 .arg(reader.lineNumber())
                 .arg(reader.errorString()));
    }
    // builder is set only when a table was read, and the loop ends right after it, so names.back()
    // is that table's name.
    if (builder)
        return builder->finish(names.back());
    // Checked in this order: no office:spreadsheet at all, then no table in it, then no table with
    // the asked name.
    if (!spreadsheet)
        fail(QStringLiteral("the file is an OpenDocument file but not a spreadsheet"));
    if (names.isEmpty())
        fail(QStringLiteral("the spreadsheet has no sheet"));
    fail(QStringLiteral("the spreadsheet has no sheet \"%1\"; its sheets: %2")
             .arg(AddressList::oneLine(sheet), listed(names)));
}

} // namespace

AddressList OdsReader::read(const ZipArchive &archive, const QString &sheet)
{
    // content.xml is unpacked as a stream of at most ContentLimit bytes that the reader pulls
    // from; the unique_ptr keeps the device alive until readContent returns.
    const std::unique_ptr<ZipPartDevice> content = archive.open(QStringLiteral("content.xml"), ContentLimit);
    QXmlStreamReader reader(content.get());
    return readContent(reader, sheet, QStringLiteral("content.xml"), content.get());
}

AddressList OdsReader::readFlat(const QByteArray &bytes, const QString &sheet)
{
    QXmlStreamReader reader(bytes);
    // No device: the bytes are already whole, and errors name "the XML" instead of a part.
    return readContent(reader, sheet, QStringLiteral("the XML"), nullptr);
}

bool OdsReader::isFlat(const QByteArray &bytes)
{
    // Only the first 4096 bytes are looked at, after a UTF-8 byte order mark and surrounding
    // whitespace are dropped; they must open with an XML declaration or office:document and hold
    // both office:document and the spreadsheet media type.
    QByteArray head = bytes.left(4096);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    head = head.trimmed();
    return (head.startsWith("<?xml") || head.startsWith("<office:document")) && head.contains("<office:document")
           && head.contains("application/vnd.oasis.opendocument.spreadsheet");
}
