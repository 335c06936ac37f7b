#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLocale>

#include "fill/AddressList.h"
#include "platform/QuillaneError.h"
#include "ScopedLocale.h"
#include "ZipBuilder.h"

namespace {

// Rows written as "a|b|c" so a table stays readable.
QList<QStringList> sheetRows(std::initializer_list<const char *> rows)
{
    QList<QStringList> result;
    for (const char *row : rows)
        result.append(QString::fromUtf8(row).split(QLatin1Char('|')));
    return result;
}

QStringList names(const char *columns)
{
    return QString::fromUtf8(columns).split(QLatin1Char('|'));
}

// An OpenDocument spreadsheet of the tables given, written with the prefixes t: (table),
// x: (text) and o: (office).
QByteArray ods(const QByteArray &tables, const QByteArray &mimetype = "application/vnd.oasis.opendocument.spreadsheet",
               bool deflated = true)
{
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><o:document-content "
        "xmlns:o=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:t=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:x=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><o:body><o:spreadsheet>"
        + tables + "</o:spreadsheet></o:body></o:document-content>";
    return zipArchive({{QStringLiteral("mimetype"), mimetype, false}, {QStringLiteral("content.xml"), content, deflated}});
}

// A cell holding one paragraph, and a row of such cells ("a|b").
QByteArray cell(const QByteArray &text)
{
    return text.isEmpty() ? QByteArray("<t:table-cell/>") : "<t:table-cell><x:p>" + text + "</x:p></t:table-cell>";
}

QByteArray row(const QByteArray &cells)
{
    QByteArray xml = "<t:table-row>";
    for (const QByteArray &text : cells.split('|'))
        xml += cell(text);
    return xml + "</t:table-row>";
}

QByteArray table(const QByteArray &name, const QByteArray &content)
{
    return "<t:table t:name=\"" + name + "\">" + content + "</t:table>";
}

struct Sheet
{
    QByteArray name;
    QByteArray xml; // the worksheet's sheetData content, or a whole part when it starts with '<?'
};

// An Office Open XML workbook of the sheets given, with the shared strings and styles.
QByteArray xlsx(const QList<Sheet> &sheets, const QByteArray &strings = QByteArray(), const QByteArray &styles = QByteArray(),
                bool date1904 = false)
{
    const QByteArray ns = " xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    QByteArray workbook = "<?xml version=\"1.0\"?><workbook" + ns + ">"
                          + (date1904 ? QByteArray("<workbookPr date1904=\"1\"/>") : QByteArray()) + "<sheets>";
    QByteArray relationships = "<?xml version=\"1.0\"?><Relationships>"
                               "<Relationship Id=\"rIdS\" Type=\"http://x/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                               "<Relationship Id=\"rIdT\" Type=\"http://x/styles\" Target=\"/xl/styles.xml\"/>";
    QList<ZipEntry> entries;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        workbook += "<sheet name=\"" + sheets[i].name + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        relationships += "<Relationship Id=\"rId" + n + "\" Type=\"http://x/worksheet\" Target=\"worksheets/sheet" + n
                         + ".xml\"/>";
        const QByteArray part = sheets[i].xml.startsWith("<?") ? sheets[i].xml
                                                              : "<?xml version=\"1.0\"?><worksheet" + ns + "><sheetData>"
                                                                    + sheets[i].xml + "</sheetData></worksheet>";
        entries.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), part});
    }
    entries.append({QStringLiteral("xl/workbook.xml"), workbook + "</sheets></workbook>"});
    entries.append({QStringLiteral("xl/_rels/workbook.xml.rels"), relationships + "</Relationships>"});
    entries.append({QStringLiteral("xl/sharedStrings.xml"), "<?xml version=\"1.0\"?><sst" + ns + ">" + strings + "</sst>"});
    entries.append({QStringLiteral("xl/styles.xml"), "<?xml version=\"1.0\"?><styleSheet" + ns + ">" + styles + "</styleSheet>"});
    return zipArchive(entries);
}

struct SheetListCase
{
    const char *name;
    QByteArray bytes;
    QString sheet;
    QStringList columns;
    QList<QStringList> records;
    QList<int> lines;
};

void expectLists(const SheetListCase *cases, std::size_t count, AddressList::Format format)
{
    for (std::size_t i = 0; i < count; ++i) {
        const SheetListCase &c = cases[i];
        SCOPED_TRACE(c.name);
        try {
            const AddressList list = AddressList::read(c.bytes, {c.sheet});
            EXPECT_EQ(list.format, format);
            EXPECT_EQ(list.columns, c.columns);
            EXPECT_EQ(list.records, c.records);
            EXPECT_EQ(list.recordLines, c.lines);
        } catch (const QuillaneError &error) {
            ADD_FAILURE() << error.message().toStdString();
        }
    }
}

void expectErrors(const std::vector<std::tuple<const char *, QByteArray, QString>> &cases)
{
    for (const auto &[message, bytes, sheet] : cases) {
        SCOPED_TRACE(message);
        try {
            AddressList::read(bytes, {sheet});
            ADD_FAILURE() << "no error";
        } catch (const QuillaneError &error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(message))) << error.message().toStdString();
            EXPECT_FALSE(error.message().contains(QLatin1Char('\n')));
        }
    }
}

TEST(OdsReader, ReadsTheSheetAsItIsDisplayed)
{
    const SheetListCase cases[] = {
        {"rows and cells repeated, an empty row a million times (counted, never stored)",
         ods(table("A", row("Name|City") + "<t:table-row t:number-rows-repeated=\"3\">" + cell("Ann") + cell("Paris")
                            + "</t:table-row><t:table-row t:number-rows-repeated=\"1000000\">"
                              "<t:table-cell t:number-columns-repeated=\"16384\"/></t:table-row>"
                            + row("Bob|Rome") + "<t:table-row><t:table-cell t:number-columns-repeated=\"16384\" "
                                                "o:value-type=\"string\"><x:p>Same</x:p></t:table-cell></t:table-row>"
                              "<t:table-row t:number-rows-repeated=\"48570\"><t:table-cell/></t:table-row>")),
         QString(), names("Name|City"), sheetRows({"Ann|Paris", "Ann|Paris", "Ann|Paris", "Bob|Rome", "Same|Same"}),
         {2, 3, 4, 1000005, 1000006}},
        {"a paragraph's blanks, tabs, line breaks, spans and links; notes and comments left out",
         ods(table("A", row("Name|Street") + "<t:table-row>" + cell("  Ann <x:span>Archer</x:span>")
                            + "<t:table-cell><o:annotation><x:p>call first</x:p></o:annotation>"
                              "<x:p>1<x:s x:c=\"3\"/>Oak<x:tab/>Road<x:line-break/>Unit<x:note><x:note-body><x:p>"
                              "footnote</x:p></x:note-body></x:note> <x:a>2</x:a></x:p><x:p>rear</x:p>"
                              "</t:table-cell></t:table-row>")),
         QString(), names("Name|Street"), {{QStringLiteral("Ann Archer"), QStringLiteral("1   Oak\tRoad\nUnit 2\nrear")}}, {2}},
        {"columns without a name are left out; merged cells count as columns",
         ods(table("A", row("Name||City") + "<t:table-row>" + cell("Ann") + "<t:covered-table-cell/>" + cell("Paris")
                            + cell("note") + "</t:table-row>")),
         QString(), names("Name|City"), sheetRows({"Ann|Paris"}), {2}},
        {"rows inside header rows and groups; a value without its displayed text",
         ods(table("A", "<t:table-column t:number-columns-repeated=\"2\"/><t:table-header-rows>" + row("Name|Count")
                            + "</t:table-header-rows><t:table-row-group>"
                              "<t:table-row><t:table-cell><x:p>Ann</x:p></t:table-cell><t:table-cell "
                              "o:value-type=\"float\" o:value=\"42\"/></t:table-row></t:table-row-group>")),
         QString(), names("Name|Count"), sheetRows({"Ann|42"}), {2}},
        {"a sheet by its name, case ignored", ods(table("First", row("Name") + row("Ann")) + table("Other", row("Name") + row("Bob"))),
         QStringLiteral("other"), names("Name"), sheetRows({"Bob"}), {2}},
        {"the first sheet", ods(table("First", row("Name") + row("Ann")) + table("Other", row("Name") + row("Bob"))), QString(),
         names("Name"), sheetRows({"Ann"}), {2}},
    };
    expectLists(cases, std::size(cases), AddressList::Format::OpenDocument);
}

TEST(XlsxReader, ReadsTheSheetAsItIsDisplayed)
{
    const ScopedLocale locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    const QByteArray strings = "<si><t>Name</t></si><si><t>City</t></si>"
                               "<si><r><t>Ann </t></r><r><rPr><b/></rPr><t>Archer</t></r><rPh><t>\xE3\x82\xA2</t></rPh></si>"
                               "<si><t>Line one_x000D_\nline two</t></si>";
    const QByteArray styles = "<numFmts><numFmt numFmtId=\"164\" formatCode=\"dd.mm.yyyy\"/></numFmts>"
                              "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"14\"/>"
                              "<xf numFmtId=\"1\"/></cellXfs>";
    const QByteArray header = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                              "<c r=\"C1\" t=\"inlineStr\"><is><t>Since</t></is></c></row>";
    const SheetListCase cases[] = {
        {"shared and inline strings, gaps in rows and columns, numbers and dates by their style",
         xlsx({{"Sheet1", header + "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>2</v></c><c r=\"C3\" s=\"1\"><v>45365</v></c></row>"
                              "<row r=\"7\"><c r=\"B7\" t=\"s\"><v>3</v></c><c r=\"C7\" s=\"2\"><v>45365.5</v></c>"
                              "<c r=\"A7\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> Bob </t></is></c></row>"}},
              strings, styles),
         QString(), names("Name|City|Since"),
         {{QStringLiteral("Ann Archer"), QString(), QStringLiteral("14.03.2024")},
          {QStringLiteral("Bob"), QStringLiteral("Line one\nline two"), QStringLiteral("3/14/2024")}},
         {3, 7}},
        {"cells and rows without references follow the ones before",
         xlsx({{"Sheet1", header + "<row><c t=\"str\"><f>A1</f><v>Cy</v></c><c t=\"b\"><v>1</v></c><c t=\"e\"><v>#N/A</v></c></row>"
                              "<row><c t=\"n\" s=\"3\"><v>2.5</v></c></row>"}},
              strings, styles),
         QString(), names("Name|City|Since"), sheetRows({"Cy|TRUE|#N/A", "3||"}), {2, 3}},
        {"the 1904 date system", xlsx({{"Sheet1", header + "<row r=\"2\"><c r=\"C2\" s=\"1\"><v>43903</v></c></row>"}}, strings,
                                      styles, true),
         QString(), names("Name|City|Since"), sheetRows({"||14.03.2024"}), {2}},
        {"a sheet by its name, case ignored",
         xlsx({{"First", header + "<row r=\"2\"><c r=\"A2\"><v>1</v></c></row>"},
               {"Second", "<row r=\"4\"><c r=\"B4\" t=\"inlineStr\"><is><t>Label</t></is></c></row>"
                          "<row r=\"5\"><c r=\"B5\"><v>12</v></c></row>"}},
              strings, styles),
         QStringLiteral("SECOND"), names("Label"), sheetRows({"12"}), {5}},
        {"a damaged sheet of two sheetData elements: the second's rows follow the first's",
         xlsx({{"Sheet1", "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                          "<sheetData>" + header + "<row r=\"2\"><c r=\"A2\"><v>1</v></c></row></sheetData>"
                          "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Eve</t></is></c></row>"
                          "<row r=\"2\"><c r=\"B2\"><v>2</v></c></row></sheetData></worksheet>"}},
              strings, styles),
         QString(), names("Name|City|Since"), sheetRows({"1||", "Eve||", "|2|"}), {2, 3, 4}},
    };
    expectLists(cases, std::size(cases), AddressList::Format::OfficeOpenXml);
}

// A list written with a damaged archive directory, parts missing or damaged, sheets
// that are not there: one line saying so.
TEST(SpreadsheetLists, DamagedOrWrongSpreadsheetsGiveMessages)
{
    const QByteArray good = ods(table("First", row("Name") + row("Ann")) + table("Other", row("Name")));
    const QByteArray workbook = xlsx({{"Sheet1", "<row><c t=\"inlineStr\"><is><t>Name</t></is></c></row>"
                                                 "<row><c r=\"A2\" t=\"s\"><v>7</v></c></row>"}});
    const std::vector<std::tuple<const char *, QByteArray, QString>> cases = {
        {"the file is a damaged zip archive (a spreadsheet is one): its directory is missing or damaged; the file may "
         "be cut short",
         good.left(good.size() / 2), QString()},
        {"the spreadsheet has no sheet \"Third\"; its sheets: First, Other", good, QStringLiteral("Third")},
        {"the list has a header row but no addresses", good, QStringLiteral("Other")},
        {"the sheet \"Empty\" is empty", ods(table("Empty", row("|") + row(""))), QString()},
        {"row 1: the column name \"name\" appears twice in the header row", ods(table("A", row("Name|City|name") + row("a|b|c"))),
         QString()},
        {"the sheet goes on past row 1048576, the last a spreadsheet has",
         ods(table("A", row("Name") + "<t:table-row t:number-rows-repeated=\"1048576\">" + cell("x") + "</t:table-row>")),
         QString()},
        {"the spreadsheet is damaged: content.xml, line 1:", ods(table("A", row("Name") + "<t:table-row>")), QString()},
        {"the file is an OpenDocument file but not a spreadsheet (text)",
         ods(table("A", row("Name") + row("Ann")), "application/vnd.oasis.opendocument.text"), QString()},
        {"the file is a zip archive, but neither an OpenDocument spreadsheet (.ods) nor an Office Open XML workbook (.xlsx)",
         zipArchive({{QStringLiteral("word/document.xml"), "<document/>"}}), QString()},
        {"the spreadsheet is damaged: the cell A2 names a shared text the workbook does not have", workbook, QString()},
        {"the workbook has no sheet \"Other\"; its sheets: Sheet1", workbook, QStringLiteral("Other")},
        {"the sheet \"Chart1\" holds no table of cells (it is a chart or a dialog)",
         xlsx({{"Chart1", "<?xml version=\"1.0\"?><chartsheet/>"}}), QString()},
        {"the spreadsheet is damaged: xl/worksheets/sheet1.xml, line 1:", xlsx({{"Sheet1", "<row><c><v>1</v></row>"}}),
         QString()},
        // The XML parser's own message quotes the damaged text, line breaks and all.
        {"the spreadsheet is damaged: content.xml, line 2: x y is an invalid encoding name",
         zipArchive({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet", false},
                     {QStringLiteral("content.xml"), "<?xml version=\"1.0\" encoding=\"x\ny\"?><a/>"}}),
         QString()},
        {"the spreadsheet is damaged: the XML, line 2: x y is an invalid encoding name",
         "<?xml version=\"1.0\" encoding=\"x\ny\"?><office:document "
         "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"/>",
         QString()},
        {"the spreadsheet is damaged: xl/worksheets/sheet1.xml, line 2: x y is an invalid encoding name",
         xlsx({{"Sheet1", "<?xml version=\"1.0\" encoding=\"x\ny\"?><worksheet/>"}}), QString()},
        // A part's name comes from the workbook's relationships.
        {"the spreadsheet is damaged: xl/sheets/one two.xml, line 1:",
         zipArchive({{QStringLiteral("xl/workbook.xml"),
                      "<workbook xmlns:r=\"r\"><sheets><sheet name=\"Sheet1\" r:id=\"a\"/></sheets></workbook>"},
                     {QStringLiteral("xl/_rels/workbook.xml.rels"),
                      "<Relationships><Relationship Id=\"a\" Target=\"sheets/one&#10;two.xml\"/></Relationships>"},
                     {QStringLiteral("xl/sheets/one\ntwo.xml"), "<worksheet>"}}),
         QString()},
        {"the spreadsheet is damaged: the part of the sheet \"Sheet1\" is missing",
         zipArchive({{QStringLiteral("xl/workbook.xml"), "<workbook><sheets><sheet name=\"Sheet1\"/></sheets></workbook>"}}),
         QString()},
        {"the file is an Excel 97-2003 workbook (.xls) or a workbook protected by a password",
         QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'), QString()},
        {"the list is not a spreadsheet, so it has no sheet \"First\"", "Name,City\nAnn,Paris\n", QStringLiteral("First")},
        {"the list is not a spreadsheet, so it has no sheet \"First\"", "BEGIN:VCARD\nFN:A\nADR:;;1;X;;;\nEND:VCARD\n",
         QStringLiteral("First")},
    };
    expectErrors(cases);
}

// The bytes of a zip archive with the unpacked size its headers give for one part
// changed, as a zip bomb or a damaged file has it.
QByteArray withUnpackedSize(QByteArray zip, const QByteArray &part, quint32 size)
{
    const auto put = [&zip](qsizetype at, quint32 value) {
        for (int k = 0; k < 4; ++k)
            zip[at + k] = char((value >> (8 * k)) & 0xFF);
    };
    const auto number = [&zip](qsizetype at) { return int(uchar(zip[at])) | int(uchar(zip[at + 1])) << 8; };
    for (qsizetype at = zip.indexOf("PK\x03\x04"); at >= 0; at = zip.indexOf("PK\x03\x04", at + 4)) {
        if (zip.mid(at + 30, number(at + 26)) == part)
            put(at + 22, size);
    }
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4)) {
        if (zip.mid(at + 46, number(at + 28)) == part)
            put(at + 24, size);
    }
    return zip;
}

// A part is unpacked only as far as the archive's directory promises, and only when that
// is within the limit: a zip bomb is refused before a byte is unpacked, a part holding
// more than promised is cut off, and a part that fails its checksum is reported.
TEST(SpreadsheetLists, UnpackingIsBoundedAndChecked)
{
    const QByteArray content = table("A", row("Name") + row("Ann") + QByteArray(4 << 20, ' '));
    QByteArray stored = ods(table("A", row("Name") + row("Ann")), "application/vnd.oasis.opendocument.spreadsheet", false);
    // A stored part is the XML itself: one letter changed breaks its checksum only.
    stored.replace("<x:p>Ann</x:p>", "<x:p>Anm</x:p>");
    const std::vector<std::tuple<const char *, QByteArray, QString>> cases = {
        {"the spreadsheet's part content.xml would unpack to 3840 MB, more than the 1024 MB a list may hold",
         withUnpackedSize(ods(content), "content.xml", 0xF0000000u), QString()},
        {"the spreadsheet's part xl/sharedStrings.xml would unpack to 512 MB, more than the 256 MB a list may hold",
         withUnpackedSize(xlsx({{"Sheet1", "<row><c><v>1</v></c></row>"}}), "xl/sharedStrings.xml", 512u << 20), QString()},
        {"the spreadsheet is damaged: its part content.xml holds more than the archive's directory says",
         withUnpackedSize(ods(content), "content.xml", 1000), QString()},
        {"the spreadsheet is damaged: its part content.xml cannot be unpacked (CRC error)", stored, QString()},
    };
    expectErrors(cases);
}

} // namespace
