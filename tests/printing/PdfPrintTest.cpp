/*
 * Tests printing the label page through runPrintPage onto a QPrinter in PDF mode, and onto a CUPS
 * queue named "PDF" when one exists. The label dialog is scripted through ScriptedPrompts. The
 * printer setup answer is queued from inside the dialog's answer, just before setUpPrinter asks
 * for it. The written PDF is then read back, and each "LabelN" word is matched to its rectangle.
 * The tests check that a run's labels, copies and nudges never change the page, that cancels and
 * refused choices write nothing, and that a printer that cannot start raises a QuillaneError and
 * leaves no override cursor.
 */
#include <gtest/gtest.h>

#include <optional>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "common/TestSupport.h"
#include "platform/PrinterNudges.h"
#include "platform/QuillaneError.h"
#include "printdialogs/PrintCommands.h"
#include "printing/PrintPage.h"
#include "printdialogs/LabelSelectionDialog.h"
#include "richtext/RichText.h"
#include "page/LayoutTable.h"
#include "page/LabelPage.h"
#include "PrintTestSupport.h"

namespace {

class PrintToPdf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The prompts object is shared across tests, so answers left over from an earlier test
        // would be used by this one.
        ScriptedPrompts::instance().reset();
        LayoutTable table;
        table.addLayout(thirtyLabelLayout());
        layouts = table;
        // This is the name under which thirtyLabelLayout is found in the table.
        page.applyLayoutNamed(layouts, QStringLiteral("Thirty"), false);
        for (int n = 1; n <= page.labelsPerPage(); ++n)
            *page.cellText(n) = RichText::fromPlainText(QStringLiteral("Label%1 second\nthird line").arg(n));
    }

    // Checks every page: each selected label's first word lies at its text rectangle
    // (plus the nudges) on the paper, within one printer pixel; unselected labels are
    // absent. Where the PDF was rewritten by the print system, the fonts' own ascent is
    // no longer the one the text was laid out with: the words must then all sit the same
    // small distance below their rectangles' tops, to the pixel.
    void checkPages(const QString &pdf, const std::vector<int> &unselected, int copies, int dpi,
                    const PrinterNudges &nudges, bool sameFonts = true)
    {
        // Set by the first label word when the fonts were rewritten, then used for all later
        // words.
        std::optional<double> ascentShift;
        const std::vector<PdfWord> words = readWords(pdf);
        // There is no printable-area offset, so the rectangles are measured from the paper's
        // corner, as the PDF's coordinates are.
        PrinterMetrics paper{dpi, dpi, 0, 0};
        const std::vector<CellRect> rects = determinePrinterRectangles(thirtyLabelLayout(), nudges, paper);
        // At 600 dpi, one printer pixel is 0.12 pt.
        const double pixel = 72.0 / dpi;
        int found = 0;
        int lastPage = 0;
        for (const PdfWord &word : words) {
            lastPage = std::max(lastPage, word.page);
            if (!word.text.startsWith(QStringLiteral("Label")))
                continue;
            const int n = word.text.mid(5).toInt();
            SCOPED_TRACE(word.text.toStdString() + " page " + std::to_string(word.page));
            EXPECT_TRUE(std::find(unselected.begin(), unselected.end(), n) == unselected.end());
            const CellRect &r = rects[std::size_t(n)];
            EXPECT_NEAR(word.xMin, r.left * pixel, pixel);
            if (sameFonts) {
                EXPECT_NEAR(word.yMin, r.top * pixel, pixel);
            } else {
                // The first word sets the shift, which must lie between -0.5 and 3 points. Each
                // later word must share it within a pixel: after a shift of 1.8 pt, a word at 1.75
                // pt passes and one at 2.0 pt fails.
                if (!ascentShift) {
                    ascentShift = word.yMin - r.top * pixel;
                    EXPECT_GE(*ascentShift, -0.5);
                    EXPECT_LE(*ascentShift, 3.0);
                }
                EXPECT_NEAR(word.yMin - r.top * pixel, *ascentShift, pixel);
            }
            ++found;
        }
        // The 30 is the thirty-label layout's count. Three unselected labels and 2 copies give 54
        // words.
        EXPECT_EQ(found, (30 - int(unselected.size())) * copies);
        // Thirty labels fit on one sheet, so each copy must be its own page and the last page
        // number equals the copy count.
        EXPECT_EQ(lastPage, copies);
    }

    LabelPage page;
    LayoutTable layouts;
    QTemporaryDir dir;
};

TEST_F(PrintToPdf, QtPdfOutputPutsEveryChosenLabelInItsPlace)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    printer.setOutputFileName(pdf);
    const PrinterNudges nudges{10, -20, 3, 4};
    const QByteArray before = page.writeBytes();

    const std::vector<int> unselected{2, 7, 30};
    ScriptedPrompts::instance().dialogAnswers.push_back([&](QDialog &d) {
        // static_cast trusts that the first prompt is the label dialog; a different dialog type
        // here is undefined behaviour, not a test failure.
        auto &dialog = static_cast<LabelSelectionDialog &>(d);
        dialog.show();
        for (int n : unselected) {
            // labelRects counts from 0. Every label starts selected, so a press one pixel inside a
            // label's corner on the miniature turns it off.
            const CellRect &r = dialog.labelRects()[std::size_t(n - 1)];
            QTest::mousePress(dialog.miniature(), Qt::LeftButton, {}, QPoint(r.left + 1, r.top + 1));
        }
        // This answer is queued before setUpPrinter opens the printer setup prompt, which takes
        // it. It sets 2 copies on the printer.
        ScriptedPrompts::instance().dialogAnswers.push_back([&](QDialog &) {
            printer.setCopyCount(2);
            return int(QDialog::Accepted);
        });
        dialog.setUpPrinter();
        dialog.printChosen();
        return dialog.result();
    });
    ASSERT_TRUE(runPrintPage(nullptr, page, printer, nudges));

    // The two copies must come out as two pages in the file, while the printer's own copy count
    // ends at 1.
    EXPECT_EQ(printer.copyCount(), 1);
    checkPages(pdf, unselected, 2, 600, nudges);
    EXPECT_EQ(page.writeBytes(), before) << "the choice is the run's, not the page's";
}

// Each run prints the choice made for it: nothing of an earlier run's labels, copies or
// nudges is left behind for the next.
TEST_F(PrintToPdf, EachRunOfAPagePrintsItsOwnChoice)
{
    const struct
    {
        std::vector<int> unselected;
        int copies;
        PrinterNudges nudges;
    } runs[] = {
        {{2, 7, 30}, 2, {10, -20, 3, 4}},
        {{}, 1, {}},
        {{1, 15}, 1, {-15, 12, 0, 0}},
    };
    // Each run gets a new printer and file, but the fixture's page is shared, so any choice kept
    // from an earlier run would show in a later file.
    for (std::size_t i = 0; i < std::size(runs); ++i) {
        const auto &run = runs[i];
        SCOPED_TRACE(i);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
        const QString pdf = dir.filePath(QStringLiteral("run%1.pdf").arg(i));
        printer.setOutputFileName(pdf);
        // The captures by reference stay valid because the answer runs inside this iteration's
        // runPrintPage call.
        ScriptedPrompts::instance().dialogAnswers.push_back([&](QDialog &d) {
            auto &dialog = static_cast<LabelSelectionDialog &>(d);
            for (int n : run.unselected)
                dialog.setLabelChecked(n - 1, false);
            ScriptedPrompts::instance().dialogAnswers.push_back([&](QDialog &) {
                printer.setCopyCount(run.copies);
                return int(QDialog::Accepted);
            });
            dialog.setUpPrinter();
            dialog.printChosen();
            return dialog.result();
        });
        ASSERT_TRUE(runPrintPage(nullptr, page, printer, run.nudges));
        checkPages(pdf, run.unselected, run.copies, 600, run.nudges);
    }
}

TEST_F(PrintToPdf, CancelLeavesThePageAndPrintsNothing)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("none.pdf"));
    printer.setOutputFileName(pdf);
    const QByteArray before = page.writeBytes();
    answerLabelSelection(LabelSelectionAnswer::Cancel);
    // The large nudges must have no effect, because the run is cancelled at the label selection.
    EXPECT_FALSE(runPrintPage(nullptr, page, printer, {100, 100, 100, 100}));
    EXPECT_EQ(page.writeBytes(), before);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(PrintToPdf, AChoiceOfEmptyLabelsAloneIsRefusedAndPrintsNothing)
{
    // Labels 4 to 6 are emptied, so a choice can contain only empty labels.
    for (int n : {4, 5, 6})
        *page.cellText(n) = RichText();
    const struct
    {
        const char *name;
        std::vector<int> chosen;
        const char *notice; // empty: the dialog closes and the labels print
    } cases[] = {
        {"no label", {}, "Need at least one label selected"},
        {"empty labels only", {4, 5, 6}, "Nothing to print: the chosen labels are empty"},
        {"one empty label", {5}, "Nothing to print: the chosen labels are empty"},
        {"empty labels and one with text", {4, 6, 7}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts &prompts = ScriptedPrompts::instance();
        prompts.reset();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        printer.setOutputFileName(pdf);
        int firstResult = -1;
        prompts.dialogAnswers.push_back([&](QDialog &d) {
            auto &dialog = static_cast<LabelSelectionDialog &>(d);
            // Clears every label before checking the chosen ones, so "no label" really selects
            // none.
            dialog.selectNone();
            for (int n : c.chosen)
                dialog.setLabelChecked(n - 1, true);
            dialog.printChosen();
            firstResult = dialog.result();
            // A refused choice keeps the dialog open with result 0. The answer then cancels it so
            // the run can end.
            if (firstResult != int(QDialog::Accepted))
                dialog.cancel();
            return dialog.result();
        });
        const bool printed = runPrintPage(nullptr, page, printer, {});
        // A non-empty notice means the choice must be refused.
        if (*c.notice != 0) {
            EXPECT_EQ(firstResult, 0) << "the dialog stays open";
            EXPECT_EQ(prompts.log, (QStringList{QStringLiteral("Dialog: Labels Print"),
                                                QStringLiteral("Inform: ") + QString::fromLatin1(c.notice)}));
            EXPECT_FALSE(printed);
            EXPECT_FALSE(QFileInfo::exists(pdf));
        } else {
            EXPECT_EQ(firstResult, int(QDialog::Accepted));
            EXPECT_TRUE(printed);
            // Only label 7 has text among 4, 6 and 7, so the plain text is its three lines joined
            // by spaces.
            EXPECT_EQ(pdfPlainText(pdf), QStringLiteral("Label7 second third line"));
        }
    }
}

TEST_F(PrintToPdf, APrinterThatCannotStartIsReportedAndTheCursorRestored)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // A file in a folder that does not exist makes the printer unable to start.
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/x.pdf"));
    answerLabelSelection(LabelSelectionAnswer::Print);
    try {
        runPrintPage(nullptr, page, printer, {});
        FAIL() << "no error";
    } catch (const QuillaneError &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Printing on /nonexistent-folder/x.pdf failed")))
            << error.message().toStdString();
    }
    // The override cursor set for printing must be removed even when the run ends in an error.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The cups-pdf queue "PDF" made by scripts/setup.sh --printing; its files land in
// $QUILLANE_CUPS_PDF_DIR, by default ~/PDF.
TEST_F(PrintToPdf, ThroughTheCupsPdfQueue)
{
    const QPrinterInfo queue = QPrinterInfo::printerInfo(QStringLiteral("PDF"));
    if (queue.isNull())
        GTEST_SKIP() << "no CUPS queue named PDF (scripts/setup.sh --printing makes one)";
    // Starting one second earlier lets a file stamped in the same second still count as written by
    // this run.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);

    QPrinter printer(queue, QPrinter::HighResolution);
    // A queue printer uses the native format, not Qt's own PDF output, so the file comes from the
    // print system.
    ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    const PrinterNudges nudges{-15, 12, 0, 0};
    const std::vector<int> unselected{1, 15};
    ScriptedPrompts::instance().dialogAnswers.push_back([&](QDialog &d) {
        auto &dialog = static_cast<LabelSelectionDialog &>(d);
        dialog.show();
        for (int n : unselected) {
            const CellRect &r = dialog.labelRects()[std::size_t(n - 1)];
            QTest::mousePress(dialog.miniature(), Qt::LeftButton, {}, QPoint(r.left + 1, r.top + 1));
        }
        ScriptedPrompts::instance().dialogAnswers.push_back([&](QDialog &) {
            printer.setCopyCount(3);
            return int(QDialog::Accepted);
        });
        dialog.setUpPrinter();
        dialog.printChosen();
        return dialog.result();
    });
    ASSERT_TRUE(runPrintPage(nullptr, page, printer, nudges));
    // The queue's resolution, not 600, sets the pixel size the words are checked against.
    const int dpi = printer.resolution();

    // Wait for the job to leave the queue, then take the newest file written since.
    const QString pdf = waitForCupsPdf(started);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue";
    // The print system rewrites the PDF, so the vertical check allows a constant ascent shift.
    checkPages(pdf, unselected, 3, dpi, nudges, false);
}

} // namespace
