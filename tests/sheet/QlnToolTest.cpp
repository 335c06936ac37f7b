/*
 * Runs the qlntool program as a separate process and checks its commands from outside: layouts,
 * make, dump, help and version. The layouts listing is checked as tab-separated lines and as a
 * JSON array, and when narrowed by search text and paper. Expected values come from the shipped
 * layout table, loaded in-process, whose layouts must open the listing in order. Other values come
 * from what the tool's own catalog listing reports, and tests that need a particular catalog
 * product are skipped when it is absent. Failures must come as one line on standard error, exit 1
 * for bad input and 2 for a command line the tool rejects.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <map>
#include <optional>

#include "common/TestSupport.h"
#include "page/LayoutTable.h"

namespace {

// Every run goes through here. QLNTOOL_PATH is fixed at build time, and the result carries the
// exit code and the captured standard output and error as text.
ToolRun runTool(const QStringList &arguments)
{
    return runProgram(QStringLiteral(QLNTOOL_PATH), arguments);
}

QString firstLayoutName()
{
    // Layouts in the table are numbered from 1, so this is the first shipped layout. Its name
    // serves wherever any valid layout will do.
    return loadLayoutFile(QStringLiteral(SHIPPED_LAYOUT_FILE)).layout(1).name;
}

TEST(QlnTool, LayoutsListsTheShippedTableFirstInOrder)
{
    const ToolRun r = runTool({QStringLiteral("layouts")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const LayoutTable table = loadLayoutFile(QStringLiteral(SHIPPED_LAYOUT_FILE));
    // SkipEmptyParts drops the empty piece after the final newline, so there is one entry per
    // listed sheet.
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), table.layoutCount());
    for (int n = 1; n <= table.layoutCount(); ++n) {
        const LabelLayout &l = table.layout(n);
        // Each line has six columns: name, across × down, label size, paper, source, and a sixth
        // that is not checked here.
        const QStringList columns = lines[n - 1].split(QLatin1Char('\t'));
        ASSERT_EQ(columns.size(), 6) << lines[n - 1].toStdString();
        EXPECT_EQ(columns[0], l.name);
        EXPECT_EQ(columns[1], QStringLiteral("%1 \u00d7 %2").arg(l.numberAcross).arg(l.numberDown));
        // For table entries, paper code 0 must be shown as Letter and any other code as A4.
        EXPECT_EQ(columns[3], l.paperSize == 0 ? QStringLiteral("Letter") : QStringLiteral("A4")) << l.name.toStdString();
        EXPECT_EQ(columns[4], QStringLiteral("table"));
    }
    const QStringList first = lines[0].split(QLatin1Char('\t'));
    // The first layout's size column is in inches, width first, joined by the multiplication sign.
    EXPECT_EQ(first[2], QStringLiteral("2.625\" \u00d7 1\""));
    // The catalog follows the table.
    for (int k = table.layoutCount(); k < lines.size(); ++k)
        EXPECT_NE(lines[k].split(QLatin1Char('\t')).value(4), QStringLiteral("table")) << lines[k].toStdString();
}

TEST(QlnTool, LayoutsJsonHoldsEachSheetsRecord)
{
    const ToolRun r = runTool({QStringLiteral("layouts"), QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_TRUE(document.isArray());
    const QJsonArray sheets = document.array();
    const ToolRun plain = runTool({QStringLiteral("layouts")});
    // Each plain line ends in one newline, so the newline count is the number of sheets the JSON
    // array must hold.
    EXPECT_EQ(sheets.size(), plain.out.count(QLatin1Char('\n')));

    QStringList keys = {QStringLiteral("name"), QStringLiteral("brand"), QStringLiteral("part"),
                        QStringLiteral("equivalents"), QStringLiteral("paper"), QStringLiteral("across"),
                        QStringLiteral("down"), QStringLiteral("labelWidth"), QStringLiteral("labelHeight"),
                        QStringLiteral("leftMargin"), QStringLiteral("topMargin"), QStringLiteral("horizontalPitch"),
                        QStringLiteral("verticalPitch"), QStringLiteral("shape"), QStringLiteral("source")};
    // QJsonObject::keys returns its keys sorted, so the expected list is sorted first. Equality
    // then demands exactly these fifteen keys, none missing and none extra.
    keys.sort();
    const QStringList sources = {QStringLiteral("table"), QStringLiteral("catalog"), QStringLiteral("system"),
                                 QStringLiteral("user")};
    const QStringList shapes = {QStringLiteral("rectangle"), QStringLiteral("round"), QStringLiteral("ellipse")};
    for (const QJsonValue &value : sheets) {
        const QJsonObject sheet = value.toObject();
        EXPECT_EQ(sheet.keys(), keys);
        EXPECT_TRUE(sources.contains(sheet[QStringLiteral("source")].toString()));
        EXPECT_TRUE(shapes.contains(sheet[QStringLiteral("shape")].toString()));
        EXPECT_TRUE(sheet[QStringLiteral("equivalents")].isArray());
        // A round label must be as wide as it is high.
        if (sheet[QStringLiteral("shape")].toString() == QStringLiteral("round")) {
            EXPECT_EQ(sheet[QStringLiteral("labelWidth")].toInt(), sheet[QStringLiteral("labelHeight")].toInt());
        }
    }

    const LayoutTable table = loadLayoutFile(QStringLiteral(SHIPPED_LAYOUT_FILE));
    ASSERT_GE(sheets.size(), table.layoutCount());
    for (int n = 1; n <= table.layoutCount(); ++n) {
        const LabelLayout &l = table.layout(n);
        const QJsonObject sheet = sheets[n - 1].toObject();
        EXPECT_EQ(sheet[QStringLiteral("name")].toString(), l.name);
        // Table entries carry no brand, use the layout name as their part, and are rectangles.
        EXPECT_EQ(sheet[QStringLiteral("brand")].toString(), QString());
        EXPECT_EQ(sheet[QStringLiteral("part")].toString(), l.name);
        EXPECT_EQ(sheet[QStringLiteral("source")].toString(), QStringLiteral("table"));
        EXPECT_EQ(sheet[QStringLiteral("shape")].toString(), QStringLiteral("rectangle"));
        const struct
        {
            const char *key;
            int value;
        } fields[] = {{"across", l.numberAcross},       {"down", l.numberDown},           {"labelWidth", l.labelWidth},
                      {"labelHeight", l.labelHeight},   {"leftMargin", l.leftMargin},     {"topMargin", l.topMargin},
                      {"horizontalPitch", l.horizontalPitch}, {"verticalPitch", l.verticalPitch}};
        for (const auto &f : fields) {
            // QJsonValue::toInt returns 0 for a value that is not a number, so the type is checked
            // first; otherwise a missing field could match a zero one.
            EXPECT_TRUE(sheet[QLatin1String(f.key)].isDouble()) << f.key;
            EXPECT_EQ(sheet[QLatin1String(f.key)].toInt(), f.value) << l.name.toStdString() << " " << f.key;
        }
    }
}

TEST(QlnTool, LayoutsSearchesAndFiltersByPaper)
{
    const QString us5160 = QStringLiteral("Address 1\" x 2-5/8\", 30/sheet (5160, 8160, 5260, 5960)");
    const QString a4L7160 = QStringLiteral("Address 63.5 x 38.1 mm, 21/sheet (L7160, J8160)");
    // The two marker names are table entries, one on Letter and one on A4. Searches are tried by
    // part number, metric size and fractional inch size. Paper is given in lower case but shown
    // capitalised. The last case, any paper with empty search text, must still list the Letter
    // marker.
    const struct
    {
        QStringList args;
        const char *paper; // every line's paper, or nullptr
        QString includes;  // a table entry the result lists, or empty
        QString excludes;  // one it must not list, or empty
    } cases[] = {
        {{QStringLiteral("--search"), QStringLiteral("5160")}, nullptr, us5160, a4L7160},
        {{QStringLiteral("--search"), QStringLiteral("63.5 x 38.1")}, nullptr, a4L7160, us5160},
        {{QStringLiteral("--search"), QStringLiteral("2-5/8")}, nullptr, us5160, a4L7160},
        {{QStringLiteral("--paper"), QStringLiteral("letter")}, "Letter", us5160, a4L7160},
        {{QStringLiteral("--paper"), QStringLiteral("A4"), QStringLiteral("--search"), QStringLiteral("address")}, "A4",
         a4L7160, us5160},
        {{QStringLiteral("--search"), QStringLiteral("L7160"), QStringLiteral("--paper"), QStringLiteral("letter")},
         "Letter", QString(), a4L7160},
        {{QStringLiteral("--paper"), QStringLiteral("any"), QStringLiteral("--search"), QString()}, nullptr, us5160, QString()},
    };
    for (const auto &c : cases) {
        const ToolRun r = runTool(QStringList{QStringLiteral("layouts")} + c.args);
        ASSERT_EQ(r.exitCode, 0) << c.args.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString();
        QStringList names;
        for (const QString &line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList columns = line.split(QLatin1Char('\t'));
            names.append(columns[0]);
            if (c.paper) {
                // Prefix rather than equality, so a paper column with more text after the paper
                // name still passes.
                EXPECT_TRUE(columns.value(3).startsWith(QLatin1String(c.paper))) << line.toStdString();
            }
        }
        if (!c.includes.isEmpty()) {
            EXPECT_TRUE(names.contains(c.includes)) << c.args.join(QLatin1Char(' ')).toStdString();
        }
        if (!c.excludes.isEmpty()) {
            EXPECT_FALSE(names.contains(c.excludes)) << c.args.join(QLatin1Char(' ')).toStdString();
        }
    }
    // A search that matches nothing is not an error: exit 0 and no text output.
    const ToolRun none = runTool({QStringLiteral("layouts"), QStringLiteral("--search"), QStringLiteral("zzqx 99999")});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_TRUE(none.out.isEmpty());
    const ToolRun noneJson = runTool({QStringLiteral("layouts"), QStringLiteral("--json"), QStringLiteral("--search"),
                                      QStringLiteral("zzqx 99999")});
    EXPECT_EQ(QJsonDocument::fromJson(noneJson.out.toUtf8()).array().size(), 0);
    // fromJson on empty or invalid text gives a document whose array() is also empty, so isArray
    // is checked to tell a real empty array from no JSON at all.
    EXPECT_TRUE(QJsonDocument::fromJson(noneJson.out.toUtf8()).isArray());
}

// The catalog's sheet of a product, when the catalog qlntool reads has it.
std::optional<QJsonObject> catalogSheet(const QString &brand, const QString &part)
{
    // Searches for brand and part joined by a space, then keeps only records whose brand and part
    // match exactly. If several match, the last one is returned.
    const ToolRun r = runTool({QStringLiteral("layouts"), QStringLiteral("--json"), QStringLiteral("--search"),
                               brand + QLatin1Char(' ') + part});
    std::optional<QJsonObject> found;
    for (const QJsonValue &value : QJsonDocument::fromJson(r.out.toUtf8()).array()) {
        const QJsonObject sheet = value.toObject();
        if (sheet[QStringLiteral("brand")].toString() == brand && sheet[QStringLiteral("part")].toString() == part)
            found = sheet;
    }
    return found;
}

TEST(QlnTool, MakeTakesAProductName)
{
    const std::optional<QJsonObject> avery = catalogSheet(QStringLiteral("Avery"), QStringLiteral("5160"));
    // Skipped rather than failed when the catalog listing has no such product.
    if (!avery)
        GTEST_SKIP() << "the catalog qlntool reads has no Avery 5160";
    ScopedProgramDirectory dir;
    // Every spelling must reach the same catalog product: differing case, doubled spaces, a
    // suffixed brand, an equivalent part number and a bare part number. The dumped layout name and
    // sizes must match the catalog record.
    const QString names[] = {QStringLiteral("Avery 5160"), QStringLiteral("avery  5160"), QStringLiteral("avery-us 5160"),
                             QStringLiteral("Avery 8160"), QStringLiteral("5160"), QStringLiteral("8160")};
    for (const QString &name : names) {
        // The same path is used for every name, so each make must overwrite the file the previous
        // one wrote.
        const QString page = dir.file(QStringLiteral("product.QLN"));
        const ToolRun made = runTool({QStringLiteral("make"), page, QStringLiteral("--layout"), name,
                                      QStringLiteral("--cell"), QStringLiteral("1=Hello")});
        ASSERT_EQ(made.exitCode, 0) << name.toStdString() << ": " << made.err.toStdString();
        const ToolRun dumped = runTool({QStringLiteral("dump"), page});
        const QJsonObject layout = QJsonDocument::fromJson(dumped.out.toUtf8()).object()[QStringLiteral("layout")].toObject();
        EXPECT_EQ(layout[QStringLiteral("LayoutName")].toString(), QStringLiteral("Avery 5160")) << name.toStdString();
        EXPECT_EQ(layout[QStringLiteral("LabelWidth")].toInt(), (*avery)[QStringLiteral("labelWidth")].toInt());
        EXPECT_EQ(layout[QStringLiteral("TopMargin")].toInt(), (*avery)[QStringLiteral("topMargin")].toInt());
        EXPECT_EQ(layout[QStringLiteral("NumberAcross")].toInt(), (*avery)[QStringLiteral("across")].toInt());
    }
}

TEST(QlnTool, APartSeveralProductsShareIsRefusedAsAmbiguous)
{
    // A part two brands use, from what the catalog holds.
    const ToolRun listed = runTool({QStringLiteral("layouts"), QStringLiteral("--json")});
    std::map<QString, QStringList> products; // part, lower case -> products
    QString shared;
    // Table entries are skipped. Parts are grouped in lower case, each lower-cased product name is
    // counted once per part, and the first part to reach two products is kept.
    for (const QJsonValue &value : QJsonDocument::fromJson(listed.out.toUtf8()).array()) {
        const QJsonObject sheet = value.toObject();
        if (sheet[QStringLiteral("source")].toString() == QStringLiteral("table"))
            continue;
        const QString part = sheet[QStringLiteral("part")].toString();
        const QString product = sheet[QStringLiteral("name")].toString().toLower();
        QStringList &seen = products[part.toLower()];
        if (!seen.contains(product))
            seen.append(product);
        if (seen.size() == 2 && shared.isEmpty())
            shared = part;
    }
    if (shared.isEmpty())
        GTEST_SKIP() << "no part of the catalog qlntool reads belongs to two products";
    ScopedProgramDirectory dir;
    const ToolRun r = runTool({QStringLiteral("make"), dir.file(QStringLiteral("x.QLN")), QStringLiteral("--layout"), shared});
    EXPECT_EQ(r.exitCode, 1);
    // Exit 1 with a message quoting the part, on exactly one line.
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("qlntool: \"") + shared + QStringLiteral("\" is ambiguous: ")))
        << r.err.toStdString();
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1);
}

TEST(QlnTool, MakeThenDumpGivesTheLayoutAndTheCells)
{
    ScopedProgramDirectory dir;
    const QString page = dir.file(QStringLiteral("made.QLN"));
    // The name is lower-cased to show that make matches names regardless of case. A cell value
    // starting with @ names a file whose contents become that cell's text.
    const ToolRun made = runTool({QStringLiteral("make"), page, QStringLiteral("--layout"), firstLayoutName().toLower(),
                             QStringLiteral("--cell"), QStringLiteral("2=Hello"), QStringLiteral("--cell"),
                             QStringLiteral("3=@") + testDataPath(QStringLiteral("sheet/address.txt"))});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();

    const ToolRun dumped = runTool({QStringLiteral("dump"), page});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(dumped.out.toUtf8()).object();
    const QJsonObject layout = root[QStringLiteral("layout")].toObject();
    const LabelLayout expected = loadLayoutFile(QStringLiteral(SHIPPED_LAYOUT_FILE)).layout(1);
    EXPECT_EQ(layout[QStringLiteral("LayoutName")].toString(), expected.name);
    EXPECT_EQ(layout[QStringLiteral("LabelWidth")].toInt(), expected.labelWidth);
    // Reserved22 is compared too, so the dump must report the reserved fields as the table holds
    // them.
    EXPECT_EQ(layout[QStringLiteral("Reserved22")].toInt(), expected.reserved22);
    const QJsonArray cells = root[QStringLiteral("cells")].toArray();
    // Every cell position is dumped, numbered from 1 in n. Cell 1 was never given, so it must
    // report empty.
    ASSERT_EQ(cells.size(), expected.cellCount());
    const QJsonObject cell1 = cells[0].toObject();
    EXPECT_EQ(cell1[QStringLiteral("n")].toInt(), 1);
    EXPECT_TRUE(cell1[QStringLiteral("empty")].toBool());
    const QJsonObject cell2 = cells[1].toObject();
    EXPECT_FALSE(cell2[QStringLiteral("empty")].toBool());
    EXPECT_EQ(cell2[QStringLiteral("text")].toString(), QStringLiteral("Hello"));
    EXPECT_EQ(cells[2].toObject()[QStringLiteral("text")].toString(), QStringLiteral("Jane Doe\n12 Main Street"));
    const QJsonArray runs = cell2[QStringLiteral("runs")].toArray();
    ASSERT_FALSE(runs.isEmpty());
    // Text given on the command line gets default formatting: Arial 10 pt, black, not bold, left
    // aligned.
    const QJsonObject run = runs[0].toObject();
    EXPECT_EQ(run[QStringLiteral("font")].toString(), QStringLiteral("Arial"));
    EXPECT_EQ(run[QStringLiteral("size")].toDouble(), 10.0);
    EXPECT_EQ(run[QStringLiteral("color")].toString(), QStringLiteral("#000000"));
    EXPECT_FALSE(run[QStringLiteral("bold")].toBool());
    EXPECT_EQ(cell2[QStringLiteral("paragraphs")].toArray()[0].toObject()[QStringLiteral("align")].toString(),
              QStringLiteral("left"));
}

// Bad input fails with 1, a command line qlntool cannot take with 2; either way one line.
TEST(QlnTool, BadInputGivesOneLineAndItsExitCode)
{
    ScopedProgramDirectory dir;
    const QString out = dir.file(QStringLiteral("out.QLN"));
    const QString damaged = dir.file(QStringLiteral("damaged.QLN"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Bytes the tool must fail to read as a page file, reported as a stream read error.
    file.write(QByteArray::fromHex("0102010221000106"));
    file.close();
    const QString name = firstLayoutName();
    const struct {
        const char *what;
        QStringList args;
        const char *says;
        // exitCode defaults to 1, so only the cases rejected as a wrong command line list 2.
        int exitCode = 1;
    } cases[] = {
        {"no command", {}, "usage", 2},
        {"unknown command", {QStringLiteral("frobnicate")}, "unknown command", 2},
        {"missing file", {QStringLiteral("dump"), dir.file(QStringLiteral("none.QLN"))}, "Cannot open file"},
        {"damaged file", {QStringLiteral("dump"), damaged}, "Stream read error"},
        {"unknown layout", {QStringLiteral("make"), out, QStringLiteral("--layout"), QStringLiteral("No such")},
         "no label sheet is called \"No such\""},
        {"cell 0", {QStringLiteral("make"), out, QStringLiteral("--layout"), name, QStringLiteral("--cell"), QStringLiteral("0=x")}, "outside"},
        {"cell past the page", {QStringLiteral("make"), out, QStringLiteral("--layout"), name, QStringLiteral("--cell"), QStringLiteral("201=x")}, "outside"},
        {"cell file missing", {QStringLiteral("make"), out, QStringLiteral("--layout"), name, QStringLiteral("--cell"), QStringLiteral("1=@/none.rtf")}, "Cannot open file"},
        {"no layout option", {QStringLiteral("make"), out}, "--layout", 2},
        {"unknown paper", {QStringLiteral("layouts"), QStringLiteral("--paper"), QStringLiteral("legal")},
         "--paper takes letter, a4, other or any: legal"},
        {"search without text", {QStringLiteral("layouts"), QStringLiteral("--search")}, "missing value after --search", 2},
        {"layouts option", {QStringLiteral("layouts"), QStringLiteral("--all")}, "unknown option --all", 2},
    };
    for (const auto &c : cases) {
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what;
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << c.what << ": " << r.err.toStdString();
        // With no command the usage text may span several lines; every other failure must be
        // exactly one line.
        if (qstrcmp(c.what, "no command") != 0) {
            EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << c.what << ": " << r.err.toStdString();
        }
    }
    // None of the failing make runs may leave the output file behind.
    EXPECT_FALSE(QFile::exists(out));
}

TEST(QlnTool, HelpAndVersionGoToStandardOutputAndSucceed)
{
    const struct
    {
        QStringList args;
        const char *says;
    } cases[] = {
        {{QStringLiteral("--help")}, "usage: qlntool COMMAND [ARGUMENT]..."},
        {{QStringLiteral("-h")}, "qlntool fill MODEL.QLN --list ADDRESSES"},
        {{QStringLiteral("help")}, "Exit status: 0 done, 1 failed"},
        {{QStringLiteral("help"), QStringLiteral("print")}, "usage: qlntool print FILE (--pdf OUT.pdf | --printer QUEUE)"},
        {{QStringLiteral("print"), QStringLiteral("--help")}, "usage: qlntool print FILE"},
        {{QStringLiteral("calibrate"), QStringLiteral("-h")}, "usage: qlntool calibrate --layout NAME"},
        {{QStringLiteral("fill"), QStringLiteral("x.QLN"), QStringLiteral("--help")}, "usage: qlntool fill MODEL.QLN"},
        {{QStringLiteral("layouts"), QStringLiteral("--help")}, "A layout NAME is a name of the layout table"},
        {{QStringLiteral("--version")}, "qlntool 2.8b\n"},
    };
    // Each form of help, and the version, goes to standard output with exit 0 and nothing on
    // standard error.
    for (const auto &c : cases) {
        const ToolRun r = runTool(c.args);
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QLatin1String(c.says))) << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}

TEST(QlnTool, AWrongCommandLineNamesTheProblemAndWhereHelpIs)
{
    const struct
    {
        QStringList args;
        const char *err;
    } cases[] = {
        {{QStringLiteral("--frobnicate")}, "qlntool: unknown option --frobnicate (see qlntool --help)\n"},
        {{QStringLiteral("help"), QStringLiteral("frobnicate")}, "qlntool: no command named frobnicate (see qlntool --help)\n"},
        {{QStringLiteral("dump"), QStringLiteral("a"), QStringLiteral("b")},
         "qlntool: dump takes one label page file (see qlntool dump --help)\n"},
        {{QStringLiteral("print"), QStringLiteral("x.QLN"), QStringLiteral("--pfd"), QStringLiteral("x.pdf")},
         "qlntool: unknown option --pfd (see qlntool print --help)\n"},
    };
    // Exit 2, standard error exactly one line naming the problem and which help to read, and
    // nothing on standard output.
    for (const auto &c : cases) {
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.err;
        EXPECT_EQ(r.err, QLatin1String(c.err));
        EXPECT_TRUE(r.out.isEmpty());
    }
}

} // namespace
