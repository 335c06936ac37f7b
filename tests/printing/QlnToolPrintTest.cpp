/*
 * Runs the qlntool program as a separate process and checks its exit code, standard output, error
 * text and the PDF it writes. The print tests share a fixture that first builds a page file with
 * the make subcommand, then print it to PDF and read the PDF back through pdfText and
 * pdfPageSizes. The calibrate tests need no page file and make their own temporary folder.
 * Refusals are checked from tables in which each row pairs arguments with a message fragment and
 * an exit code: 2 for a malformed command line, 1 for a request the tool turns down.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "PrintTestSupport.h"
#include "common/TestSupport.h"

namespace {

// Every test starts the tool through here, so the program path comes only from the QLNTOOL_PATH
// macro; the returned ToolRun holds the exit code and the captured out and err text.
ToolRun tool(const QStringList &args)
{
    return runProgram(QStringLiteral(QLNTOOL_PATH), args);
}

class QlnToolPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The page lives in the fixture's temporary folder, so each test gets a fresh page that is
        // removed along with the fixture.
        page = dir.filePath(QStringLiteral("page.qln"));
        // Only cells 1, 2 and 5 get text, and labels 3, 4 and 6 to 30 stay empty. The label counts
        // the tests expect rest on this, for example 3 when every label is printed.
        const ToolRun made = tool({QStringLiteral("make"), page, QStringLiteral("--layout"),
                               QStringLiteral("Address 1\" x 2-5/8\", 30/sheet (5160, 8160, 5260, 5960)"),
                               QStringLiteral("--cell"), QStringLiteral("1=Alpha"), QStringLiteral("--cell"),
                               QStringLiteral("2=Bravo"), QStringLiteral("--cell"), QStringLiteral("5=Echo")});
        // A failed make stops the test here, before its body runs against a page that was never
        // written.
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    }
    QTemporaryDir dir;
    QString page;
};

TEST_F(QlnToolPrint, PrintsTheChosenLabelsOnePagePerCopy)
{
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    // Labels 1,4-5 choose Alpha (1), the empty label 4 and Echo (5), and leave out Bravo (2). With
    // 3 copies, pages 1 to 3 should each carry Alpha and Echo.
    const ToolRun run = tool({QStringLiteral("print"), page, QStringLiteral("--pdf"), pdf, QStringLiteral("--labels"),
                          QStringLiteral("1,4-5"), QStringLiteral("--copies"), QStringLiteral("3"),
                          QStringLiteral("--nudges"), QStringLiteral("10,0,0,-5")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Label 4 is empty: chosen, but not printed, and not counted.
    EXPECT_EQ(run.out, QStringLiteral("printed 2 label(s), 3 copies, to ") + pdf + QLatin1Char('\n'));
    for (int p = 1; p <= 3; ++p) {
        const QString text = pdfText(pdf, p);
        EXPECT_TRUE(text.contains(QStringLiteral("Alpha")) && text.contains(QStringLiteral("Echo"))) << p;
        EXPECT_FALSE(text.contains(QStringLiteral("Bravo"))) << p;
    }
    // An empty page 4 shows that three copies made exactly three pages.
    EXPECT_TRUE(pdfText(pdf, 4).trimmed().isEmpty());
    // On the layout's Letter paper.
    for (const QSizeF &size : pdfPageSizes(pdf))
        EXPECT_EQ(size, QSizeF(612, 792));
}

TEST_F(QlnToolPrint, TheCountIsOfTheLabelsWithText)
{
    const QString pdf = dir.filePath(QStringLiteral("all.pdf"));
    const struct
    {
        const char *labels; // empty: all
        const char *says;
    } cases[] = {
        {"", "printed 3 label(s), 1 copy"},
        {"1-30", "printed 3 label(s), 1 copy"},
        {"1,1-2,2", "printed 2 label(s), 1 copy"}, // a label named twice prints once
    };
    // Every row writes the same PDF path, so each run replaces the previous file.
    for (const auto &c : cases) {
        QStringList args{QStringLiteral("print"), page, QStringLiteral("--pdf"), pdf};
        // Only a non-empty labels string adds --labels to the arguments.
        if (*c.labels)
            args << QStringLiteral("--labels") << QString::fromLatin1(c.labels);
        const ToolRun run = tool(args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The check uses startsWith because the real line goes on with ", to" and the PDF path.
        EXPECT_TRUE(run.out.startsWith(QLatin1String(c.says))) << c.labels << ": " << run.out.toStdString();
    }
}

TEST_F(QlnToolPrint, BadRequestsAreRefusedWithAClearMessage)
{
    const QString pdf = dir.filePath(QStringLiteral("x.pdf"));
    const struct
    {
        QStringList args;
        const char *message;
        // A row that gives no exit code expects 1, meaning a request that parses but is refused.
        int exitCode = 1;
    } cases[] = {
        {{QStringLiteral("--pdf"), pdf, QStringLiteral("--labels"), QStringLiteral("5-2")}, "bad label range 5-2"},
        {{QStringLiteral("--pdf"), pdf, QStringLiteral("--labels"), QStringLiteral("31")}, "label 31 is outside 1 to 30"},
        {{QStringLiteral("--pdf"), pdf, QStringLiteral("--labels"), QStringLiteral(",")}, "no label chosen"},
        {{QStringLiteral("--pdf"), pdf, QStringLiteral("--labels"), QStringLiteral("3-4,30")},
         "nothing to print: the chosen labels are empty"},
        {{QStringLiteral("--pdf"), pdf, QStringLiteral("--copies"), QStringLiteral("0")}, "--copies must lie within"},
        {{QStringLiteral("--pdf"), pdf, QStringLiteral("--nudges"), QStringLiteral("1,2,3")}, "--nudges takes four"},
        {{QStringLiteral("--printer"), QStringLiteral("No-Such-Queue")}, "no printer queue named No-Such-Queue"},
        {{}, "exactly one of --pdf", 2},
        {{QStringLiteral("--pdf"), pdf, QStringLiteral("--pages"), QStringLiteral("2")}, "unknown option --pages", 2},
        {{QStringLiteral("--pdf")}, "missing value after --pdf", 2},
    };
    for (const auto &c : cases) {
        // Each row's arguments follow "print" and the fixture's page, so the page-file argument is
        // always present.
        const ToolRun run = tool(QStringList{QStringLiteral("print"), page} + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.message))) << run.err.toStdString();
    }
    // A page file that does not exist is a refused request (exit 1), not a malformed command line.
    const ToolRun missing = tool({QStringLiteral("print"), dir.filePath(QStringLiteral("none.qln")),
                              QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Cannot open file"))) << missing.err.toStdString();
}

// The same layout name as the fixture's make step, reused by the calibrate tests, which have no
// fixture.
const QString ThirtyUpLayout = QStringLiteral("Address 1\" x 2-5/8\", 30/sheet (5160, 8160, 5260, 5960)");

TEST(QlnToolCalibrate, PrintsTheSheetOfALayoutWithTheGivenNudges)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    const ToolRun run = tool({QStringLiteral("calibrate"), QStringLiteral("--layout"), ThirtyUpLayout, QStringLiteral("--pdf"),
                              pdf, QStringLiteral("--nudges"), QStringLiteral("-12,31,0,-5")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The nudges come back in the order top, left, vertical spacing, horizontal spacing, as the
    // sheet's text below spells out.
    EXPECT_TRUE(run.out.contains(QStringLiteral("nudges -12,31,0,-5"))) << run.out.toStdString();
    const QString text = pdfText(pdf, 1).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Calibration sheet for ") + ThirtyUpLayout)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("top -12, left 31, vertical spacing 0, horizontal spacing -5")));
    // One page, every label numbered.
    EXPECT_TRUE(pdfText(pdf, 2).trimmed().isEmpty());
    // The spaces around each number keep 1 from matching inside 10 or 21. This works because
    // simplified() has already collapsed whitespace runs to single spaces.
    for (int n = 1; n <= 30; ++n)
        EXPECT_TRUE(text.contains(QStringLiteral(" %1 ").arg(n))) << n;
}

TEST(QlnToolCalibrate, TakesAProductName)
{
    // A product of the catalog qlntool reads: skipped where that catalog lacks it.
    const ToolRun listed = tool({QStringLiteral("layouts"), QStringLiteral("--json"), QStringLiteral("--search"),
                                 QStringLiteral("avery L7160")});
    // The template database sells L7160 as an equivalent of Avery 7160.
    bool present = false;
    // present becomes true only if some listed entry both has the name Avery 7160 and has L7160
    // among its equivalents.
    for (const QJsonValue &value : QJsonDocument::fromJson(listed.out.toUtf8()).array())
        present = present || (value.toObject()[QStringLiteral("name")].toString() == QStringLiteral("Avery 7160")
                               && value.toObject()[QStringLiteral("equivalents")].toArray().contains(QStringLiteral("L7160")));
    // The test is skipped, not failed, when the catalog lacks that product, so the outcome depends
    // on what qlntool reads.
    if (!present)
        GTEST_SKIP() << "the catalog qlntool reads has no Avery 7160 sold as L7160";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    const ToolRun run = tool({QStringLiteral("calibrate"), QStringLiteral("--layout"), QStringLiteral("avery-iso l7160"),
                              QStringLiteral("--pdf"), pdf, QStringLiteral("--nudges"), QStringLiteral("0,0,0,0")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = pdfText(pdf, 1).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Calibration sheet for Avery 7160"))) << text.toStdString();
    // 842 points is the height of A4, allowed 1 point either way; the 30-up layout in the tests
    // above uses Letter at 612 x 792.
    for (const QSizeF &size : pdfPageSizes(pdf))
        EXPECT_NEAR(size.height(), 842, 1); // A4
}

TEST(QlnToolCalibrate, BadRequestsAreRefusedWithOneLine)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("x.pdf"));
    const QString layout = QStringLiteral("--layout");
    const struct
    {
        QStringList args;
        const char *message;
        int exitCode = 1;
    } cases[] = {
        {{QStringLiteral("--pdf"), pdf}, "calibrate needs --layout NAME", 2},
        {{layout, QStringLiteral("No such sheet"), QStringLiteral("--pdf"), pdf},
         "no label sheet is called \"No such sheet\""},
        {{layout, ThirtyUpLayout}, "calibrate needs exactly one of --pdf OUT.pdf and --printer QUEUE", 2},
        {{layout, ThirtyUpLayout, QStringLiteral("--pdf"), pdf, QStringLiteral("--printer"), QStringLiteral("PDF")},
         "calibrate needs exactly one of", 2},
        {{layout, ThirtyUpLayout, QStringLiteral("--pdf"), pdf, QStringLiteral("--nudges"), QStringLiteral("0,0,0,501")},
         "a nudge must lie within -500 to 500: 501"},
        {{layout, ThirtyUpLayout, QStringLiteral("--pdf"), pdf, QStringLiteral("--nudges"), QStringLiteral("0,x,0,0")},
         "a nudge must be a whole number: x"},
        {{layout, ThirtyUpLayout, QStringLiteral("--printer"), QStringLiteral("No-Such-Queue")},
         "no printer queue named No-Such-Queue"},
        {{layout, ThirtyUpLayout, QStringLiteral("--pdf"), QStringLiteral("/nonexistent-folder/x.pdf")},
         "Cannot create file /nonexistent-folder/x.pdf"},
        {{layout, ThirtyUpLayout, QStringLiteral("--copies"), QStringLiteral("2")}, "unknown option --copies", 2},
        {{layout}, "missing value after --layout", 2},
    };
    for (const auto &c : cases) {
        const ToolRun run = tool(QStringList{QStringLiteral("calibrate")} + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("qlntool: ") + QString::fromLatin1(c.message)))
            << run.err.toStdString();
        // Exactly one newline means the refusal is a single line with nothing printed after it.
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    }
    // No case may leave a PDF behind, including the rows that name a valid --pdf but fail on
    // another argument.
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

} // namespace
