#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "common/TestSupport.h"
#include "sheet/LayoutTable.h"

namespace {

ToolRun runTool(const QStringList &arguments)
{
    return runProgram(QStringLiteral(QLNTOOL_PATH), arguments);
}

QString firstLayoutName()
{
    return loadLayoutFile(QStringLiteral(SHIPPED_LAYOUT_FILE)).layout(1).name;
}

TEST(QlnTool, LayoutsListsTheShippedTableInOrder)
{
    const ToolRun r = runTool({QStringLiteral("layouts")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const LayoutTable table = loadLayoutFile(QStringLiteral(SHIPPED_LAYOUT_FILE));
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), table.layoutCount());
    const LabelLayout &first = table.layout(1);
    EXPECT_TRUE(lines[0].startsWith(first.name + QLatin1Char('\t')));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("%1 \u00d7 %2").arg(first.numberAcross).arg(first.numberDown)));
}

TEST(QlnTool, MakeThenDumpGivesTheLayoutAndTheCells)
{
    ScopedProgramDirectory dir;
    const QString page = dir.file(QStringLiteral("made.QLN"));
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
    EXPECT_EQ(layout[QStringLiteral("Reserved22")].toInt(), expected.reserved22);
    const QJsonArray cells = root[QStringLiteral("cells")].toArray();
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
    const QJsonObject run = runs[0].toObject();
    EXPECT_EQ(run[QStringLiteral("font")].toString(), QStringLiteral("Arial"));
    EXPECT_EQ(run[QStringLiteral("size")].toDouble(), 10.0);
    EXPECT_EQ(run[QStringLiteral("color")].toString(), QStringLiteral("#000000"));
    EXPECT_FALSE(run[QStringLiteral("bold")].toBool());
    EXPECT_EQ(cell2[QStringLiteral("paragraphs")].toArray()[0].toObject()[QStringLiteral("align")].toString(),
              QStringLiteral("left"));
}

TEST(QlnTool, BadInputGivesOneLineAndExitCode1)
{
    ScopedProgramDirectory dir;
    const QString out = dir.file(QStringLiteral("out.QLN"));
    const QString damaged = dir.file(QStringLiteral("damaged.QLN"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("0102010221000106"));
    file.close();
    const QString name = firstLayoutName();
    const struct {
        const char *what;
        QStringList args;
        const char *says;
    } cases[] = {
        {"no command", {}, "usage"},
        {"unknown command", {QStringLiteral("frobnicate")}, "unknown command"},
        {"missing file", {QStringLiteral("dump"), dir.file(QStringLiteral("none.QLN"))}, "Cannot open file"},
        {"damaged file", {QStringLiteral("dump"), damaged}, "Stream read error"},
        {"unknown layout", {QStringLiteral("make"), out, QStringLiteral("--layout"), QStringLiteral("No such")}, "no layout"},
        {"cell 0", {QStringLiteral("make"), out, QStringLiteral("--layout"), name, QStringLiteral("--cell"), QStringLiteral("0=x")}, "outside"},
        {"cell past the page", {QStringLiteral("make"), out, QStringLiteral("--layout"), name, QStringLiteral("--cell"), QStringLiteral("201=x")}, "outside"},
        {"cell file missing", {QStringLiteral("make"), out, QStringLiteral("--layout"), name, QStringLiteral("--cell"), QStringLiteral("1=@/none.rtf")}, "Cannot open file"},
        {"no layout option", {QStringLiteral("make"), out}, "--layout"},
    };
    for (const auto &c : cases) {
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << c.what << ": " << r.err.toStdString();
        if (qstrcmp(c.what, "no command") != 0) {
            EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << c.what << ": " << r.err.toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
