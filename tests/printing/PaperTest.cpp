/*
 * Tests that labels print on the paper the layout describes, whatever paper the printer was set
 * to. Layout pages are measured in thousandths of an inch, so 8500 by 11000 is 612 by 792 points;
 * LayoutPaper::pageSize turns that into a QPageSize, named where it matches a standard size, and
 * LayoutPaper::problem compares the paper with a printer's smallest and largest and words a
 * message when it doesn't fit. Further tests print to a PDF file through printPageOn, and through
 * the CUPS queue named PDF via runPrintPage, runPrintSetup and the fine tuning dialog's test
 * print, reading page sizes and text back from the resulting PDF. Layouts are made from the
 * thirty-label layout with only the page changed, plus a two-label card.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include "common/TestSupport.h"
#include "platform/PrinterNudges.h"
#include "platform/QuillaneError.h"
#include "printing/LayoutPaper.h"
#include "printdialogs/PrintCommands.h"
#include "printing/PrintPage.h"
#include "printdialogs/LabelSelectionDialog.h"
#include "printdialogs/FineTuningDialog.h"
#include "richtext/RichText.h"
#include "page/LayoutTable.h"
#include "page/LabelPage.h"
#include "PrintTestSupport.h"

namespace {

// Only the name and page change; the labels stay those of the thirty-label layout.
LabelLayout withPage(const char *name, int width, int height)
{
    LabelLayout l = thirtyLabelLayout();
    l.name = QString::fromLatin1(name);
    l.pageWidth = width;
    l.pageHeight = height;
    return l;
}

LabelLayout letterLayout()
{
    return withPage("Letter sheet", 8500, 11000);
}

LabelLayout a4Layout()
{
    // A4 in thousandths of an inch: 8268 by 11693 times 0.072 is 595.3 by 841.9, which the tests
    // expect as 595 by 842 points.
    return withPage("A4 sheet", 8268, 11693);
}

// Two 3" x 2" labels on a 4" x 6" card, no named paper.
LabelLayout cardLayout()
{
    // 4000 by 6000 thousandths is 288 by 432 points; the second label starts at 500 plus a 2500
    // pitch, 3000, and ends at 5000, within the card.
    LabelLayout l = withPage("Card", 4000, 6000);
    l.numberAcross = 1;
    l.numberDown = 2;
    l.labelWidth = 3000;
    l.labelHeight = 2000;
    l.horizontalPitch = 3000;
    l.verticalPitch = 2500;
    l.leftMargin = 500;
    l.topMargin = 500;
    l.textRight = 2900;
    l.textBottom = 1900;
    return l;
}

TEST(LayoutPaper, TheLayoutsPageIsANamedSizeWhenItIsOne)
{
    // Each case gives a layout page and the paper id and point size expected back.
    const struct
    {
        const char *name;
        int width;
        int height;
        QPageSize::PageSizeId id;
        QSize points;
    } cases[] = {
        {"Letter", 8500, 11000, QPageSize::Letter, {612, 792}},
        {"A4 as the layout file gives it", 8268, 11693, QPageSize::A4, {595, 842}},
        {"Legal", 8500, 14000, QPageSize::Legal, {612, 1008}},
        {"A5", 5827, 8268, QPageSize::A5, {420, 595}},
        {"a hair beside Letter", 8510, 11000, QPageSize::Letter, {612, 792}},
        {"4 x 6 card", 4000, 6000, QPageSize::Custom, {288, 432}},
        // Upright as the layout measures it: not Letter turned on its side.
        {"wider than high", 11000, 8500, QPageSize::Custom, {792, 612}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QPageSize paper = LayoutPaper::pageSize(withPage(c.name, c.width, c.height));
        ASSERT_TRUE(paper.isValid());
        EXPECT_EQ(paper.id(), c.id);
        EXPECT_EQ(paper.sizePoints(), c.points);
    }
    // A zero or negative side gives an invalid page size rather than a paper.
    for (const auto &[width, height] : {std::pair{0, 11000}, {8500, 0}, {-8500, 11000}})
        EXPECT_FALSE(LayoutPaper::pageSize(withPage("none", width, height)).isValid()) << width << " x " << height;
}

TEST(LayoutPaper, APrinterTakesPaperWithinItsLimits)
{
    // In points: 36 is half an inch and 612 by 1008 is 8.5 by 14 inches.
    const QSizeF smallest(36, 36);
    const QSizeF largest(612, 1008); // Legal
    const struct
    {
        const char *name;
        QSizeF paper;
        QSizeF smallest;
        QSizeF largest;
        // An empty string means the paper fits; otherwise the message must contain this text.
        const char *problem; // empty: fits
    } cases[] = {
        {"Letter", {612, 792}, smallest, largest, ""},
        {"exactly the largest", {612, 1008}, smallest, largest, ""},
        {"within half a point of it", {612.4, 1008.4}, smallest, largest, ""},
        {"a point too wide", {613, 792}, smallest, largest,
         "The layout \"L\" is printed on paper of 8.51389 x 11 inches, larger than the printer P can take (at most "
         "8.5 x 14 inches)."},
        {"narrow enough, too long", {300, 1100}, smallest, largest, "larger than the printer P can take"},
        {"too small", {30, 792}, smallest, largest,
         "The layout \"L\" is printed on paper of 0.416667 x 11 inches, smaller than the printer P can take (at least "
         "0.5 x 0.5 inches)."},
        {"limits not known", {100000, 100000}, {}, {}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString problem =
            LayoutPaper::problem(QStringLiteral("P"), QStringLiteral("L"), c.paper, c.smallest, c.largest);
        if (*c.problem == 0)
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        else
            EXPECT_TRUE(problem.contains(QString::fromLatin1(c.problem))) << problem.toStdString();
    }
}

// Output to a PDF file: the paper follows the layout, whatever the printer was set to.
TEST(LayoutPaper, PdfOutputComesOnTheLayoutsPaper)
{
    // Holds the PDFs for this test and is removed with them when it goes out of scope.
    QTemporaryDir dir;
    const struct
    {
        LabelLayout (*layout)();
        QPageSize::PageSizeId before;
        QSizeF points;
    } cases[] = {
        {letterLayout, QPageSize::A4, {612, 792}},
        {a4Layout, QPageSize::Letter, {595, 842}},
        {cardLayout, QPageSize::A4, {288, 432}},
    };
    for (const auto &c : cases) {
        const LabelLayout layout = c.layout();
        SCOPED_TRACE(layout.name.toStdString());
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The printer starts on other paper turned landscape, so the expectations show printPageOn
        // replacing both.
        printer.setPageSize(QPageSize(c.before));
        printer.setPageOrientation(QPageLayout::Landscape);
        const QString pdf = dir.filePath(layout.name + QStringLiteral(".pdf"));
        printer.setOutputFileName(pdf);
        PrintSource source;
        source.layout = layout;
        source.labelsPerPage = int(layout.cellCount());
        // Only label 1 is marked to print; the call below is expected to produce two pages.
        source.labelsToPrint[1] = true;
        const RichText text = RichText::fromPlainText(QStringLiteral("Hello"));
        // Every cell gets a pointer to the same local text, which outlives the call.
        source.cellText = [&text](int) { return &text; };
        printPageOn(printer, source, 2);
        const std::vector<QSizeF> sizes = pdfPageSizes(pdf);
        ASSERT_EQ(sizes.size(), 2u);
        for (const QSizeF &size : sizes) {
            // Half a point allows for rounding in the PDF's page boxes.
            EXPECT_NEAR(size.width(), c.points.width(), 0.5);
            EXPECT_NEAR(size.height(), c.points.height(), 0.5);
        }
    }
}

// Through the cups-pdf queue "PDF", its printer set to other paper first, as a queue whose
// default paper differs from the layout's gives it.
class PaperOnTheQueue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!cupsPdfQueueExists())
            GTEST_SKIP() << "no CUPS queue named PDF (scripts/setup.sh --printing makes one)";
        ScriptedPrompts::instance().reset();
    }

    // Opens the queue named PDF and sets it to paper other than the layout's; the expectation
    // confirms the queue took that paper, so each test starts from it.
    static std::unique_ptr<QPrinter> queueWithPaper(QPageSize::PageSizeId paper)
    {
        auto printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(QStringLiteral("PDF")),
                                                  QPrinter::HighResolution);
        printer->setPageSize(QPageSize(paper));
        EXPECT_EQ(printer->pageLayout().pageSize().id(), paper);
        return printer;
    }

    // The page panel showing the layout, every label holding its number, the first one
    // the mark too.
    void showLayout(const LabelLayout &layout, const QString &mark = QString())
    {
        // The one-layout table is copied into the fixture before applyLayoutNamed looks the layout
        // up by name.
        LayoutTable table;
        table.addLayout(layout);
        layouts = table;
        page.applyLayoutNamed(layouts, layout.name, false);
        // Cells are numbered from 1, so each label holds its own number, and the first also the
        // mark.
        for (int n = 1; n <= page.labelsPerPage(); ++n)
            *page.cellText(n) = RichText::fromPlainText(QStringLiteral("Paper%1").arg(n));
        *page.cellText(1) = RichText::fromPlainText(QStringLiteral("Paper1 ") + mark);
    }

    LabelPage page;
    LayoutTable layouts;
};

TEST_F(PaperOnTheQueue, EveryPrintComesOutOnTheLayoutsPaper)
{
    enum How { PrintPage, TestPrint };
    const struct
    {
        const char *name;
        LabelLayout (*layout)();
        QPageSize::PageSizeId queuePaper;
        How how;
        QSizeF points;
    } cases[] = {
        {"Letter page from an A4 queue", letterLayout, QPageSize::A4, PrintPage, {612, 792}},
        {"A4 page from a Letter queue", a4Layout, QPageSize::Letter, PrintPage, {595, 842}},
        {"4 x 6 card page from an A4 queue", cardLayout, QPageSize::A4, PrintPage, {288, 432}},
        {"Letter calibration sheet from an A4 queue", letterLayout, QPageSize::A4, TestPrint, {612, 792}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The mark finds this print among others in the queue's folder; the calibration
        // sheet shows it in the layout's name.
        const QString mark = uniqueMark(QStringLiteral("Mark"));
        LabelLayout layout = c.layout();
        layout.name += QLatin1Char(' ') + mark;
        ScriptedPrompts::instance().reset();
        const std::unique_ptr<QPrinter> printer = queueWithPaper(c.queuePaper);
        // One second back, so the time handed to waitForCupsPdfWith falls before the job is sent.
        const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
        if (c.how == PrintPage) {
            showLayout(layout, mark);
            // Queues a Print answer for the label selection dialog that runPrintPage opens.
            answerLabelSelection(LabelSelectionAnswer::Print);
            ASSERT_TRUE(runPrintPage(nullptr, page, *printer, {}));
        } else {
            FineTuningDialog dialog(PrinterNudges{});
            dialog.setCalibration(&layout, printer.get());
            dialog.findChild<QPushButton *>(QStringLiteral("testPrintButton"))->click();
            // The test print must finish without any prompt or error.
            EXPECT_TRUE(ScriptedPrompts::instance().log.isEmpty()) << ScriptedPrompts::instance().log.join(
                QLatin1Char('\n')).toStdString();
        }
        const QString pdf = waitForCupsPdfWith(started, mark);
        ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue";
        const std::vector<QSizeF> sizes = pdfPageSizes(pdf);
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_NEAR(sizes[0].width(), c.points.width(), 0.5);
        EXPECT_NEAR(sizes[0].height(), c.points.height(), 0.5);
        // All of it is on the sheet: the last label, or the sheet's legend at its foot.
        const QString text = pdfPlainText(pdf);
        // The last label's text, Paper30 for the thirty-label sheets and Paper2 for the card,
        // shows the page wasn't cut short.
        EXPECT_TRUE(text.contains(c.how == PrintPage ? QStringLiteral("Paper%1").arg(layout.cellCount())
                                                     : QStringLiteral("Calibration sheet for ") + layout.name))
            << text.toStdString();
    }
}

TEST_F(PaperOnTheQueue, PrintSetupShowsTheLayoutsPaperByItsOwnName)
{
    const std::unique_ptr<QPrinter> printer = queueWithPaper(QPageSize::A4);
    const LabelLayout letter = letterLayout();
    QPageSize shown;
    ScriptedPrompts &prompts = ScriptedPrompts::instance();
    // Records the paper the printer holds while Setup is showing, then rejects.
    prompts.dialogAnswers.push_back([&](QDialog &) {
        shown = printer->pageLayout().pageSize();
        return int(QDialog::Rejected);
    });
    // Given the Letter layout, Setup shows Letter upright although the queue was set to A4.
    runPrintSetup(nullptr, *printer, &letter);
    EXPECT_EQ(shown.id(), QPageSize::Letter);
    // The queue also lists Letter as "ANSI A"; the dialog shows the size's own name.
    EXPECT_EQ(shown.key(), QStringLiteral("Letter"));
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Portrait);

    // The label selection dialog's Setup shows the paper of the page about to print.
    showLayout(a4Layout());
    // The answer to the label selection dialog must queue Setup's answer before setUpPrinter opens
    // Setup, which takes the next answer; cancelling then makes runPrintPage return false.
    prompts.dialogAnswers.push_back([&](QDialog &d) {
        auto &dialog = static_cast<LabelSelectionDialog &>(d);
        prompts.dialogAnswers.push_back([&](QDialog &) {
            shown = printer->pageLayout().pageSize();
            return int(QDialog::Rejected);
        });
        dialog.setUpPrinter();
        dialog.cancel();
        return dialog.result();
    });
    EXPECT_FALSE(runPrintPage(nullptr, page, *printer, {}));
    // Setup showed the A4 layout's paper, the page about to print.
    EXPECT_EQ(shown.id(), QPageSize::A4);
}

TEST_F(PaperOnTheQueue, PaperLargerThanThePrinterTakesIsRefusedWithAMessage)
{
    // The queue takes custom paper up to 100000 points (1388.89 inches) a side.
    const LabelLayout huge = withPage("Banner", 1500000, 11000);
    const QString message = QStringLiteral("The layout \"Banner\" is printed on paper of 1500 x 11 inches, larger than "
                                           "the printer PDF can take (at most 1388.89 x 1388.89 inches).");
    const std::unique_ptr<QPrinter> printer = queueWithPaper(QPageSize::Letter);
    showLayout(huge);
    answerLabelSelection(LabelSelectionAnswer::Print);
    // runPrintPage is expected to throw rather than print.
    try {
        runPrintPage(nullptr, page, *printer, {});
        ADD_FAILURE() << "printed";
    } catch (const QuillaneError &error) {
        EXPECT_EQ(error.message(), message);
    }
    // After the refusal no busy cursor is left, the printer is idle and its paper is back to
    // Letter.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(printer->printerState(), QPrinter::Idle);
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::Letter);

    // The test print says the same and leaves the dialog open.
    ScriptedPrompts::instance().reset();
    FineTuningDialog dialog(PrinterNudges{});
    dialog.setCalibration(&huge, printer.get());
    dialog.show();
    dialog.findChild<QPushButton *>(QStringLiteral("testPrintButton"))->click();
    EXPECT_TRUE(dialog.isVisible());
    // The test print reports the same message as a single error prompt while its dialog stays
    // open.
    EXPECT_EQ(ScriptedPrompts::instance().log, QStringList{QStringLiteral("Error: ") + message});
}

} // namespace
