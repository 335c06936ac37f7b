#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLocale>

#include "fill/AddressList.h"
#include "platform/QuillaneError.h"
#include "ScopedLocale.h"
#include "ZipBuilder.h"

namespace {

// The relationship type of a package's main part, transitional and strict.
const QByteArray OfficeDocument = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const QByteArray StrictOfficeDocument = "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";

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

// A header row that gives one name to several columns (case ignored; numbers as names
// too): those columns are left out, the name kept for the fill's message, the rest read.
TEST(SpreadsheetLists, RepeatedHeaderNamesLeaveTheirColumnsOut)
{
    const QByteArray numbersAsNames = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Name</t></is></c>"
                                      "<c r=\"B1\"><v>2024</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>City</t></is></c>"
                                      "<c r=\"D1\"><v>2024</v></c><c r=\"E1\"><v>2025</v></c></row>"
                                      "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Ann</t></is></c><c r=\"B2\"><v>1</v></c>"
                                      "<c r=\"C2\" t=\"inlineStr\"><is><t>Paris</t></is></c><c r=\"D2\"><v>2</v></c>"
                                      "<c r=\"E2\"><v>3</v></c></row>"
                                      "<row r=\"3\"><c r=\"B3\"><v>4</v></c></row>";
    const struct
    {
        const char *name;
        QByteArray bytes;
        QStringList columns;
        QStringList repeated;
        QList<QStringList> records;
    } cases[] = {
        {"an OpenDocument sheet, case ignored",
         ods(table("A", row("Name|Phone|City|PHONE|Phone") + row("Ann|1|Paris|2|3") + row("Bob|4|Rome||"))),
         names("Name|City"), names("Phone"), sheetRows({"Ann|Paris", "Bob|Rome"})},
        {"a workbook with numbers as names; a row with values under them alone is no address",
         xlsx({{"Sheet1", numbersAsNames}}), names("Name|City|2025"), names("2024"), sheetRows({"Ann|Paris|3"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const AddressList list = AddressList::read(c.bytes);
            EXPECT_EQ(list.columns, c.columns);
            EXPECT_EQ(list.repeatedColumns, c.repeated);
            EXPECT_EQ(list.records, c.records);
        } catch (const QuillaneError &error) {
            ADD_FAILURE() << error.message().toStdString();
        }
    }
}

// Workbooks as current spreadsheet programs write them: dates of the 1904 system under
// extension elements, numbers in cells formatted as text, empty format codes, a workbook
// whose parts lie outside xl/ found through the package's relationships.
TEST(XlsxReader, ReadsWhatCurrentProgramsWrite)
{
    const ScopedLocale locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    const QByteArray ns = " xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const QByteArray header = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Name</t></is></c>"
                              "<c r=\"B1\" t=\"inlineStr\"><is><t>Value</t></is></c></row>";
    const QByteArray dateRow = "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Ann</t></is></c>"
                               "<c r=\"B2\" s=\"1\"><v>43903</v></c></row>";
    const QByteArray dateStyles = "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/></numFmts>"
                                  "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs>";
    // As a current spreadsheet program writes workbook.xml: its own properties first, the
    // extensions' (with a workbookPr of their own) at the end.
    const QByteArray workbook1904 =
        "<?xml version=\"1.0\"?><workbook" + ns
        + " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" mc:Ignorable=\"x15\" "
          "xmlns:x15=\"http://schemas.microsoft.com/office/spreadsheetml/2010/11/main\">"
          "<fileVersion appName=\"xl\"/><workbookPr date1904=\"1\" defaultThemeVersion=\"166925\"/>"
          "<mc:AlternateContent><mc:Choice Requires=\"x15\"><x15ac:absPath url=\"C:\\\" "
          "xmlns:x15ac=\"http://schemas.microsoft.com/office/spreadsheetml/2010/11/ac\"/></mc:Choice></mc:AlternateContent>"
          "<bookViews><workbookView/></bookViews><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
          "<calcPr calcId=\"191029\"/><extLst><ext uri=\"{140A7094-0E35-4892-8432-C4D2E57EDEB5}\">"
          "<x15:workbookPr chartTrackingRefBase=\"1\"/></ext></extLst></workbook>";
    const QByteArray workbookRelationships =
        "<Relationships><Relationship Id=\"rId1\" Type=\"http://x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://x/styles\" Target=\"styles.xml\"/></Relationships>";
    const QByteArray styleSheet = "<?xml version=\"1.0\"?><styleSheet" + ns + ">" + dateStyles + "</styleSheet>";
    const auto worksheet = [&ns](const QByteArray &rows) -> QByteArray {
        return "<?xml version=\"1.0\"?><worksheet" + ns + "><sheetData>" + rows + "</sheetData></worksheet>";
    };
    // A number, by style: text, red text, an empty code given to format 0, General.
    const QByteArray textStyles = "<numFmts count=\"2\"><numFmt numFmtId=\"0\" formatCode=\"\"/>"
                                  "<numFmt numFmtId=\"164\" formatCode=\"[Red]@\"/></numFmts>"
                                  "<cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"49\"/><xf numFmtId=\"164\"/>"
                                  "<xf numFmtId=\"165\"/></cellXfs>";
    const QByteArray textRows = "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>@</t></is></c><c r=\"B2\" s=\"1\"><v>4915112345678</v></c></row>"
                                "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>red</t></is></c><c r=\"B3\" s=\"2\"><v>2134</v></c></row>"
                                "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>empty</t></is></c><c r=\"B4\"><v>12.5</v></c></row>"
                                "<row r=\"5\"><c r=\"A5\" t=\"inlineStr\"><is><t>none</t></is></c><c r=\"B5\" s=\"3\"><v>7</v></c></row>";
    // The package's relationships name the workbook, which lies in a folder of its own and
    // names its parts relative to itself, above it and from the root.
    const QList<ZipEntry> elsewhere = {
        {QStringLiteral("[Content_Types].xml"), "<Types/>"},
        {QStringLiteral("_rels/.rels"),
         "<Relationships><Relationship Id=\"rId2\" Type=\"http://x/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
         "<Relationship Id=\"rId1\" Type=\"" + OfficeDocument + "\" Target=\"book/wb.xml\"/></Relationships>"},
        {QStringLiteral("docProps/core.xml"), "<coreProperties/>"},
        {QStringLiteral("book/wb.xml"),
         "<workbook" + ns + "><sheets><sheet name=\"List\" sheetId=\"1\" r:id=\"s\"/></sheets></workbook>"},
        {QStringLiteral("book/_rels/wb.xml.rels"),
         "<Relationships><Relationship Id=\"s\" Type=\"http://x/worksheet\" Target=\"../data/list.xml\"/>"
         "<Relationship Id=\"t\" Type=\"http://x/styles\" Target=\"/book/looks.xml\"/>"
         "<Relationship Id=\"u\" Type=\"http://x/sharedStrings\" Target=\"strings.xml\"/></Relationships>"},
        {QStringLiteral("book/looks.xml"), styleSheet},
        {QStringLiteral("book/strings.xml"), "<sst" + ns + "><si><t>Bob</t></si></sst>"},
        {QStringLiteral("data/list.xml"),
         worksheet(header + "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\" s=\"1\"><v>45365</v></c></row>")},
    };
    // At the root of the package, without any folder.
    const QList<ZipEntry> atTheRoot = {
        {QStringLiteral("_rels/.rels"),
         "<Relationships><Relationship Id=\"rId1\" Type=\"" + StrictOfficeDocument + "\" Target=\"/workbook.xml\"/>"
         "</Relationships>"},
        {QStringLiteral("workbook.xml"),
         "<workbook" + ns + "><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("_rels/workbook.xml.rels"), workbookRelationships},
        {QStringLiteral("worksheets/sheet1.xml"), worksheet(header + dateRow)},
        {QStringLiteral("styles.xml"), styleSheet},
    };
    const SheetListCase cases[] = {
        {"the 1904 date system of a workbook with extensions",
         zipArchive({{QStringLiteral("xl/workbook.xml"), workbook1904},
                     {QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRelationships},
                     {QStringLiteral("xl/worksheets/sheet1.xml"), worksheet(header + dateRow)},
                     {QStringLiteral("xl/styles.xml"), styleSheet}}),
         QString(), names("Name|Value"), sheetRows({"Ann|2024-03-14"}), {2}},
        {"numbers in cells formatted as text, of an empty format, of a format the workbook lacks",
         xlsx({{"Sheet1", header + textRows}}, QByteArray(), textStyles), QString(), names("Name|Value"),
         sheetRows({"@|4915112345678", "red|2134", "empty|12.5", "none|7"}), {2, 3, 4, 5}},
        {"a workbook outside xl/", zipArchive(elsewhere), QString(), names("Name|Value"), sheetRows({"Bob|2024-03-14"}), {2}},
        {"a workbook at the root of the package", zipArchive(atTheRoot), QString(), names("Name|Value"),
         sheetRows({"Ann|2020-03-13"}), {2}},
        {"a package whose relationships name a part it lacks, its workbook where it usually is",
         zipArchive({{QStringLiteral("_rels/.rels"),
                      "<Relationships><Relationship Id=\"rId1\" Type=\"" + OfficeDocument + "\" Target=\"gone.xml\"/>"
                      "</Relationships>"},
                     {QStringLiteral("xl/workbook.xml"),
                      "<workbook" + ns + "><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
                     {QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRelationships},
                     {QStringLiteral("xl/worksheets/sheet1.xml"), worksheet(header + dateRow)},
                     {QStringLiteral("xl/styles.xml"), styleSheet}}),
         QString(), names("Name|Value"), sheetRows({"Ann|2020-03-13"}), {2}},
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
        {"row 2: every name in the header row is given to more than one column (\"Phone\", \"1\")",
         ods(table("A", row("") + row("Phone|phone|1|1") + row("a|b|c|d"))), QString()},
        {"the sheet goes on past row 1048576, the last a spreadsheet has",
         ods(table("A", row("Name") + "<t:table-row t:number-rows-repeated=\"1048576\">" + cell("x") + "</t:table-row>")),
         QString()},
        {"the spreadsheet is damaged: content.xml, line 1:", ods(table("A", row("Name") + "<t:table-row>")), QString()},
        {"the file is an OpenDocument file but not a spreadsheet (text)",
         ods(table("A", row("Name") + row("Ann")), "application/vnd.oasis.opendocument.text"), QString()},
        {"the file is a zip archive, but neither an OpenDocument spreadsheet (.ods) nor an Office Open XML workbook (.xlsx)",
         zipArchive({{QStringLiteral("word/document.xml"), "<document/>"}}), QString()},
        // A text's package names its document as the office document, as a workbook's does.
        {"the file is a zip archive, but neither an OpenDocument spreadsheet (.ods) nor an Office Open XML workbook (.xlsx)",
         zipArchive({{QStringLiteral("_rels/.rels"),
                      "<Relationships><Relationship Id=\"rId1\" Type=\"" + OfficeDocument + "\" Target=\"word/document.xml\"/>"
                      "</Relationships>"},
                     {QStringLiteral("word/document.xml"), "<document><sheets/></document>"}}),
         QString()},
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
