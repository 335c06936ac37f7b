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
#include "printing/PrintCommands.h"
#include "printing/PrintPage.h"
#include "printing/TLabelPrintPrep.h"
#include "printing/TPrintFineTune.h"
#include "richtext/RichText.h"
#include "sheet/TLabelLayoutTable.h"
#include "sheet/TQLNPagePanel.h"
#include "PrintTestSupport.h"

namespace {

TLabelLayoutRecord WithPage(const char *name, int width, int height)
{
    TLabelLayoutRecord l = ThirtyLabelLayout();
    l.LayoutName = QString::fromLatin1(name);
    l.PageWidth = width;
    l.PageHeight = height;
    return l;
}

TLabelLayoutRecord LetterLayout()
{
    return WithPage("Letter sheet", 8500, 11000);
}

TLabelLayoutRecord A4Layout()
{
    return WithPage("A4 sheet", 8268, 11693);
}

// Two 3" x 2" labels on a 4" x 6" card, no named paper.
TLabelLayoutRecord CardLayout()
{
    TLabelLayoutRecord l = WithPage("Card", 4000, 6000);
    l.NumberAcross = 1;
    l.NumberDown = 2;
    l.LabelWidth = 3000;
    l.LabelHeight = 2000;
    l.HorizontalPitch = 3000;
    l.VerticalPitch = 2500;
    l.LeftMargin = 500;
    l.TopMargin = 500;
    l.TextRight = 2900;
    l.TextBottom = 1900;
    return l;
}

TEST(LayoutPaper, TheLayoutsPageIsANamedSizeWhenItIsOne)
{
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
        const QPageSize paper = LayoutPaper::pageSize(WithPage(c.name, c.width, c.height));
        ASSERT_TRUE(paper.isValid());
        EXPECT_EQ(paper.id(), c.id);
        EXPECT_EQ(paper.sizePoints(), c.points);
    }
    for (const auto &[width, height] : {std::pair{0, 11000}, {8500, 0}, {-8500, 11000}})
        EXPECT_FALSE(LayoutPaper::pageSize(WithPage("none", width, height)).isValid()) << width << " x " << height;
}

TEST(LayoutPaper, APrinterTakesPaperWithinItsLimits)
{
    const QSizeF smallest(36, 36);
    const QSizeF largest(612, 1008); // Legal
    const struct
    {
        const char *name;
        QSizeF paper;
        QSizeF smallest;
        QSizeF largest;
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
    QTemporaryDir dir;
    const struct
    {
        TLabelLayoutRecord (*layout)();
        QPageSize::PageSizeId before;
        QSizeF points;
    } cases[] = {
        {LetterLayout, QPageSize::A4, {612, 792}},
        {A4Layout, QPageSize::Letter, {595, 842}},
        {CardLayout, QPageSize::A4, {288, 432}},
    };
    for (const auto &c : cases) {
        const TLabelLayoutRecord layout = c.layout();
        SCOPED_TRACE(layout.LayoutName.toStdString());
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(c.before));
        printer.setPageOrientation(QPageLayout::Landscape);
        const QString pdf = dir.filePath(layout.LayoutName + QStringLiteral(".pdf"));
        printer.setOutputFileName(pdf);
        PrintSource source;
        source.layout = layout;
        source.labelsPerPage = int(layout.CellCount());
        source.labelsToPrint[1] = true;
        const RichText text = RichText::FromPlainText(QStringLiteral("Hello"));
        source.cellText = [&text](int) { return &text; };
        PrintPageOn(printer, source, 2);
        const std::vector<QSizeF> sizes = PdfPageSizes(pdf);
        ASSERT_EQ(sizes.size(), 2u);
        for (const QSizeF &size : sizes) {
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
        if (!CupsPdfQueueExists())
            GTEST_SKIP() << "no CUPS queue named PDF (scripts/setup.sh --printing makes one)";
        ScriptedPrompts::Instance().Reset();
        Nudges() = {};
    }
    void TearDown() override { Nudges() = {}; }

    static std::unique_ptr<QPrinter> QueueWithPaper(QPageSize::PageSizeId paper)
    {
        auto printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(QStringLiteral("PDF")),
                                                  QPrinter::HighResolution);
        printer->setPageSize(QPageSize(paper));
        EXPECT_EQ(printer->pageLayout().pageSize().id(), paper);
        return printer;
    }

    // The page panel showing the layout, every label holding its number, the first one
    // the mark too.
    void ShowLayout(const TLabelLayoutRecord &layout, const QString &mark = QString())
    {
        TLabelLayoutTable table;
        table.AddLayout(layout);
        panel.SetLayoutTable(table);
        panel.ApplyLayout(layout.LayoutName, false);
        for (int n = 1; n <= panel.LabelsPerPage(); ++n)
            *panel.CellText(n) = RichText::FromPlainText(QStringLiteral("Paper%1").arg(n));
        *panel.CellText(1) = RichText::FromPlainText(QStringLiteral("Paper1 ") + mark);
    }

    TQLNPagePanel panel;
};

TEST_F(PaperOnTheQueue, EveryPrintComesOutOnTheLayoutsPaper)
{
    enum How { PrintPage, TestPrint };
    const struct
    {
        const char *name;
        TLabelLayoutRecord (*layout)();
        QPageSize::PageSizeId queuePaper;
        How how;
        QSizeF points;
    } cases[] = {
        {"Letter page from an A4 queue", LetterLayout, QPageSize::A4, PrintPage, {612, 792}},
        {"A4 page from a Letter queue", A4Layout, QPageSize::Letter, PrintPage, {595, 842}},
        {"4 x 6 card page from an A4 queue", CardLayout, QPageSize::A4, PrintPage, {288, 432}},
        {"Letter calibration sheet from an A4 queue", LetterLayout, QPageSize::A4, TestPrint, {612, 792}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The mark finds this print among others in the queue's folder; the calibration
        // sheet shows it in the layout's name.
        const QString mark = UniqueMark(QStringLiteral("Mark"));
        TLabelLayoutRecord layout = c.layout();
        layout.LayoutName += QLatin1Char(' ') + mark;
        ScriptedPrompts::Instance().Reset();
        const std::unique_ptr<QPrinter> printer = QueueWithPaper(c.queuePaper);
        const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
        if (c.how == PrintPage) {
            ShowLayout(layout, mark);
            ScriptedPrompts::Instance().dialogAnswers.push_back([](QDialog &d) {
                static_cast<TLabelPrintPrep &>(d).BitBtn1Click();
                return d.result();
            });
            ASSERT_TRUE(RunPrintPage(nullptr, panel, *printer));
        } else {
            TPrintFineTune dialog;
            dialog.SetCalibration(&layout, printer.get());
            dialog.findChild<QPushButton *>(QStringLiteral("TestPrintButton"))->click();
            EXPECT_TRUE(ScriptedPrompts::Instance().log.isEmpty()) << ScriptedPrompts::Instance().log.join(
                QLatin1Char('\n')).toStdString();
        }
        const QString pdf = WaitForCupsPdfWith(started, mark);
        ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue";
        const std::vector<QSizeF> sizes = PdfPageSizes(pdf);
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_NEAR(sizes[0].width(), c.points.width(), 0.5);
        EXPECT_NEAR(sizes[0].height(), c.points.height(), 0.5);
        // All of it is on the sheet: the last label, or the sheet's legend at its foot.
        const QString text = PdfPlainText(pdf);
        EXPECT_TRUE(text.contains(c.how == PrintPage ? QStringLiteral("Paper%1").arg(layout.CellCount())
                                                     : QStringLiteral("Calibration sheet for ") + layout.LayoutName))
            << text.toStdString();
    }
}

TEST_F(PaperOnTheQueue, PrintSetupShowsTheLayoutsPaperByItsOwnName)
{
    const std::unique_ptr<QPrinter> printer = QueueWithPaper(QPageSize::A4);
    const TLabelLayoutRecord letter = LetterLayout();
    QPageSize shown;
    ScriptedPrompts &prompts = ScriptedPrompts::Instance();
    prompts.dialogAnswers.push_back([&](QDialog &) {
        shown = printer->pageLayout().pageSize();
        return int(QDialog::Rejected);
    });
    RunPrintSetup(nullptr, *printer, &letter);
    EXPECT_EQ(shown.id(), QPageSize::Letter);
    // The queue also lists Letter as "ANSI A"; the dialog shows the size's own name.
    EXPECT_EQ(shown.key(), QStringLiteral("Letter"));
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Portrait);

    // The label selection dialog's Setup shows the paper of the page about to print.
    ShowLayout(A4Layout());
    prompts.dialogAnswers.push_back([&](QDialog &d) {
        auto &dialog = static_cast<TLabelPrintPrep &>(d);
        prompts.dialogAnswers.push_back([&](QDialog &) {
            shown = printer->pageLayout().pageSize();
            return int(QDialog::Rejected);
        });
        dialog.BitBtn2Click();
        dialog.BitBtn3Click();
        return dialog.result();
    });
    EXPECT_FALSE(RunPrintPage(nullptr, panel, *printer));
    EXPECT_EQ(shown.id(), QPageSize::A4);
}

TEST_F(PaperOnTheQueue, PaperLargerThanThePrinterTakesIsRefusedWithAMessage)
{
    // The queue takes custom paper up to 100000 points (1388.89 inches) a side.
    const TLabelLayoutRecord huge = WithPage("Banner", 1500000, 11000);
    const QString message = QStringLiteral("The layout \"Banner\" is printed on paper of 1500 x 11 inches, larger than "
                                           "the printer PDF can take (at most 1388.89 x 1388.89 inches).");
    const std::unique_ptr<QPrinter> printer = QueueWithPaper(QPageSize::Letter);
    ShowLayout(huge);
    ScriptedPrompts::Instance().dialogAnswers.push_back([](QDialog &d) {
        static_cast<TLabelPrintPrep &>(d).BitBtn1Click();
        return d.result();
    });
    try {
        RunPrintPage(nullptr, panel, *printer);
        ADD_FAILURE() << "printed";
    } catch (const QuillaneError &error) {
        EXPECT_EQ(error.Message(), message);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(printer->printerState(), QPrinter::Idle);
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::Letter);

    // The test print says the same and leaves the dialog open.
    ScriptedPrompts::Instance().Reset();
    TPrintFineTune dialog;
    dialog.SetCalibration(&huge, printer.get());
    dialog.show();
    dialog.findChild<QPushButton *>(QStringLiteral("TestPrintButton"))->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(ScriptedPrompts::Instance().log, QStringList{QStringLiteral("Error: ") + message});
}

} // namespace
