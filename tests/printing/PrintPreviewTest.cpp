/*
 * Tests the on-screen preview of print documents. SheetPreview renders one sheet of a
 * PrintDocument as an image at a given resolution, and PrintPreviewDialog adds sheet navigation,
 * zoom, a copies mark, label outlines and a print action around it. Sheets and ManySheets build
 * multi-sheet documents through sheetsDocument; ManySheets also records which sheets the document
 * asks for, so the tests can show that a sheet is made on its own without running through the
 * sheets before it. The remaining tests check how the label selection dialog looks for each
 * purpose, and that the fine-tuning dialog previews and prints the calibration sheet with its
 * working values.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "common/TestSupport.h"
#include "platform/PrinterNudges.h"
#include "platform/QuillaneError.h"
#include "platform/ScreenMetrics.h"
#include "printing/CalibrationSheet.h"
#include "printdialogs/FineTuningDialog.h"
#include "printdialogs/LabelSelectionDialog.h"
#include "printdialogs/PrintPreviewDialog.h"
#include "printing/SheetPreview.h"
#include "richtext/RichText.h"
#include "PrintTestSupport.h"
#include "../fill/ScopedLocale.h"

namespace {

// Label n of sheet s says "Sheet s label n".
struct Sheets
{
    // Builds count sheets of thirty texts each; texts[s][n - 1] holds label n of sheet s.
    explicit Sheets(int count)
    {
        for (int s = 0; s < count; ++s) {
            texts.emplace_back();
            for (int n = 1; n <= 30; ++n)
                texts.back().push_back(RichText::fromPlainText(QStringLiteral("Sheet %1 label %2").arg(s).arg(n)));
        }
    }
    // Every label is selected and each one has text, so each sheet prints all thirty.
    PrintSource source(int sheet, const PrinterNudges &nudges = {}) const
    {
        PrintSource s;
        s.layout = thirtyLabelLayout();
        s.nudges = nudges;
        s.labelsPerPage = 30;
        s.labelsToPrint.fill(true);
        // The lambda keeps a pointer into texts, so this Sheets must outlive any source or
        // document made from it.
        const std::vector<RichText> *cells = &texts[std::size_t(sheet)];
        // Labels are numbered from 1, hence n - 1; there is no bounds check, so only 1 to 30 may
        // be asked for.
        s.cellText = [cells](int n) { return &(*cells)[std::size_t(n - 1)]; };
        return s;
    }
    PrintDocument document(int copies) const
    {
        // The sheet function captures this rather than the texts themselves; copies is passed on
        // to sheetsDocument.
        return sheetsDocument(thirtyLabelLayout(), int(texts.size()), [this](int s) { return source(s); }, copies);
    }
    std::vector<std::vector<RichText>> texts;
};

// Sheets made when they are asked for, label 1 of sheet s saying "Sheet s"; the sheets
// asked for are counted, as a filled list fills them.
struct ManySheets
{
    explicit ManySheets(int count)
        : count(count)
    {
    }
    // Static, so a reference image of sheet s can be made without it being counted in asked.
    static PrintSource source(int sheet)
    {
        // Shared, so each copy of the cellText lambda keeps the text alive; only label 1 is
        // selected and has text.
        auto text = std::make_shared<const RichText>(RichText::fromPlainText(QStringLiteral("Sheet %1").arg(sheet)));
        PrintSource s;
        s.layout = thirtyLabelLayout();
        s.labelsPerPage = 30;
        s.labelsToPrint[1] = true;
        s.cellText = [text](int n) { return n == 1 ? text.get() : nullptr; };
        return s;
    }
    PrintDocument document(int copies)
    {
        return sheetsDocument(thirtyLabelLayout(), count, [this](int s) {
            // Records each sheet index the document asks for, in the order asked.
            asked.push_back(s);
            return source(s);
        }, copies);
    }
    int count;
    std::vector<int> asked;
};

// The metrics of a printer with a quarter inch of margin all round at 600 dpi.
PrinterMetrics marginedPrinter()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    // With quarter-inch margins, the printable area starts 150 pixels in at 600 dpi, as the first
    // test checks.
    printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
    return printerMetricsFor(printer, thirtyLabelLayout());
}

// The outlines' light blue, smoothed into the white or not; the print is black.
bool outlineBlue(QRgb pixel)
{
    // Black and gray have equal blue and red, so the print never counts; only pixels clearly bluer
    // than they are red do.
    return qBlue(pixel) - qRed(pixel) > 25;
}

// Counts outline-coloured pixels over the whole image; zero means no outline was drawn.
qint64 outlinePixels(const QImage &image)
{
    qint64 count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += outlineBlue(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

TEST(SheetPreview, EachSheetIsTheSheetItselfDrawnAlone)
{
    // Sheet k of a document is drawn as the same sheet printed on its own, whether the
    // document starts at that sheet or is run through the sheets before it and dropped;
    // the document stops after it.
    const Sheets sheets(3);
    const PrinterMetrics metrics = marginedPrinter();
    // A quarter inch at 600 dpi is 150 pixels.
    EXPECT_EQ(metrics.offsetX, 150);
    for (const bool fromItsStart : {false, true}) {
        SCOPED_TRACE(fromItsStart ? "run from its start" : "started at the sheet");
        // Two copies of three sheets make six. Sheet k shows source k % 3, so the copies repeat
        // the whole run of sheets rather than each sheet in turn.
        PrintDocument document = sheets.document(2);
        // Without paintFrom, the preview must reach a sheet by running through the sheets before
        // it, and that must give the same image.
        if (fromItsStart)
            document.paintFrom = nullptr;
        const SheetPreview preview(document, metrics);
        ASSERT_EQ(preview.sheetCount(), 6);
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            const QImage alone = SheetPreview(pageDocument(sheets.source(k % 3), 1), metrics).sheet(0, 100);
            const QImage shown = preview.sheet(k, 100);
            // Letter paper at 100 dpi: 8.5 by 11 inches gives 850 by 1100 pixels.
            ASSERT_EQ(shown.size(), QSize(850, 1100));
            EXPECT_EQ(shown, alone);
            // More than 1000 dark pixels shows that text was drawn, so the equality is not just
            // between two blank sheets.
            EXPECT_GT(darkPixels(shown), 1000);
        }
        EXPECT_NE(preview.sheet(0, 100), preview.sheet(1, 100));
        // An index past the end or below zero, or a resolution of zero, gives a null image.
        EXPECT_TRUE(preview.sheet(6, 100).isNull());
        EXPECT_TRUE(preview.sheet(-1, 100).isNull());
        EXPECT_TRUE(preview.sheet(0, 0).isNull());
    }
    // A page printed three times is the page on every sheet.
    const QImage page = SheetPreview(pageDocument(sheets.source(1), 1), metrics).sheet(0, 100);
    // Three copies of one page make three sheets, and the third equals the single print.
    EXPECT_EQ(SheetPreview(pageDocument(sheets.source(1), 3), metrics).sheet(2, 100), page);
}

// The last of thousands of sheets is drawn at once: the document starts at it, and the
// sheets before it are never made, however many.
TEST(SheetPreview, GoesToASheetWithoutMakingTheSheetsBeforeIt)
{
    // 1667 sheets printed twice give 3334 preview sheets; preview sheet i is made from sheet i %
    // 1667.
    ManySheets sheets(1667);
    const PrinterMetrics metrics = marginedPrinter();
    const SheetPreview preview(sheets.document(2), metrics);
    ASSERT_EQ(preview.sheetCount(), 3334);
    const struct
    {
        int shown;
        int made; // of the 1,667 sheets printed twice
    } cases[] = {{0, 0}, {1666, 1666}, {1667, 0}, {2000, 333}, {3333, 1666}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        sheets.asked.clear();
        const QImage shown = preview.sheet(c.shown, 50);
        // Exactly one sheet is made for each sheet shown, so none of the sheets before it are run
        // through.
        EXPECT_EQ(sheets.asked, std::vector<int>{c.made});
        EXPECT_EQ(shown, SheetPreview(pageDocument(ManySheets::source(c.made), 1), metrics).sheet(0, 50));
    }
}

TEST(SheetPreview, ThePaperIsTheLayoutsAtTheResolutionAsked)
{
    const struct
    {
        int width;
        int height;
        double dpi;
        QSize pixels;
    } cases[] = {
        {8500, 11000, 150, QSize(1275, 1650)}, {8268, 11693, 100, QSize(827, 1169)},
        {4000, 6000, 72.5, QSize(290, 435)},   {0, 11000, 150, QSize(0, 0)},
        {8500, 11000, 1e6, QSize(0, 0)}, // more pixels than an image may have
    };
    // Page sizes are in thousandths of an inch. 8500 at 150 dpi gives 1275 pixels, and 8268 at 100
    // dpi rounds 826.8 to 827. A zero width, or a size too large for an image, gives an empty
    // size.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.dpi);
        LabelLayout paper = thirtyLabelLayout();
        paper.pageWidth = c.width;
        paper.pageHeight = c.height;
        // The calibration sheet gives a one-page document on the altered paper; the metrics have
        // no offsets.
        const SheetPreview preview(CalibrationSheet::document(paper, {}), PrinterMetrics{600, 600, 0, 0});
        EXPECT_EQ(preview.sheet(0, c.dpi).size(), c.pixels);
    }
}

TEST(SheetPreview, OutlinesAreDrawnOnlyWhenAskedAndAtTheNudgedLabels)
{
    const Sheets sheets(1);
    // 40 on the top margin and -40 on the left, in the field order the geometry cases use.
    const PrinterNudges nudges{40, -40, 0, 0};
    const PrinterMetrics metrics = marginedPrinter();
    const SheetPreview preview(pageDocument(sheets.source(0, nudges), 1), metrics);
    const LabelLayout layout = thirtyLabelLayout();
    const QImage plain = preview.sheet(0, 100);
    // The callback receives the painter and the metrics the preview draws with, and uses them to
    // draw the nudged outlines.
    const QImage outlined = preview.sheet(0, 100, [&](QPainter &painter, const PrinterMetrics &m) {
        paintLabelOutlines(painter, m, layout, nudges);
    });
    // Under the print: everything the plain sheet has dark is dark still.
    int darkLost = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x)
            darkLost += qGray(plain.pixel(x, y)) < 64 && qGray(outlined.pixel(x, y)) >= 64 ? 1 : 0;
    }
    EXPECT_EQ(darkLost, 0);
    // Without the callback, no outline colour appears anywhere.
    EXPECT_EQ(outlinePixels(plain), 0);
    // Each label's left edge where the print puts it: 0.04 inch (4 pixels at 100 dpi)
    // further left than the layout has it, its top edge 0.04 inch lower.
    const std::vector<PrinterCell> cells = determinePrinterCells(layout, nudges, metrics);
    for (const int n : {1, 2, 30}) {
        SCOPED_TRACE(n);
        // Cell positions are in printable-area pixels at 600 dpi. Adding the offset gives paper
        // pixels, and dividing by 6 gives pixels at 100 dpi.
        const int left = (cells[std::size_t(n)].x + metrics.offsetX) / 6;
        const int top = (cells[std::size_t(n)].y + metrics.offsetY) / 6;
        // Looks one pixel to either side across the edge, since a smoothed line may fall on a
        // neighbouring pixel.
        const auto edgeNear = [&](int x, int y, bool vertical) {
            for (int d = -1; d <= 1; ++d) {
                if (outlineBlue(outlined.pixel(vertical ? x + d : x, vertical ? y : y + d)))
                    return true;
            }
            return false;
        };
        // Checks 50 pixels into the label along its top edge, then 50 pixels down its left edge.
        EXPECT_TRUE(edgeNear(left + 50, top, false));
        EXPECT_TRUE(edgeNear(left, top + 50, true));
        // 4 pixels at 100 dpi is the 0.04 inch nudge, so the edges where the layout alone would
        // put them carry no outline.
        EXPECT_FALSE(edgeNear(left + 50, top - 4, false)) << "not at the layout's own place";
        EXPECT_FALSE(edgeNear(left + 4, top + 50, true)) << "not at the layout's own place";
    }
}

class PreviewDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fixes the screen at the 96 ppi that the zoom expectations are computed with; TearDown
        // resets it to 0.
        setScreenPPI(96);
        // Clears the scripted prompt answers and the log that error messages are checked against.
        ScriptedPrompts::instance().reset();
    }
    void TearDown() override { setScreenPPI(0); }

    std::unique_ptr<PrintPreviewDialog> open(int sheetCount)
    {
        // Kept in the fixture because each sheet's source points into it, so it must outlive the
        // dialog.
        sheets = std::make_unique<Sheets>(sheetCount);
        // One copy of sheetCount sheets, on the printer with quarter-inch margins.
        auto dialog = std::make_unique<PrintPreviewDialog>(SheetPreview(sheets->document(1), marginedPrinter()));
        dialog->resize(700, 900);
        dialog->show();
        return dialog;
    }
    template <typename T>
    static T *child(QWidget &dialog, const char *name)
    {
        // A missing child records a failure that names it; the pointer is returned either way.
        T *found = dialog.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    std::unique_ptr<Sheets> sheets;
};

TEST_F(PreviewDialog, GoesFromSheetToSheet)
{
    auto dialog = open(3);
    auto *label = child<QLabel>(*dialog, "sheetLabel");
    auto *previous = child<QToolButton>(*dialog, "previousButton");
    auto *next = child<QToolButton>(*dialog, "nextButton");
    // Sheets are numbered from 1 for the user, and Previous is disabled on the first sheet.
    EXPECT_EQ(label->text(), QStringLiteral("Sheet 1 of 3"));
    EXPECT_FALSE(previous->isEnabled());
    const QImage first = dialog->sheetImage();
    next->click();
    EXPECT_EQ(label->text(), QStringLiteral("Sheet 2 of 3"));
    EXPECT_TRUE(previous->isEnabled());
    EXPECT_NE(dialog->sheetImage(), first);
    child<QToolButton>(*dialog, "lastButton")->click();
    EXPECT_EQ(label->text(), QStringLiteral("Sheet 3 of 3"));
    EXPECT_FALSE(next->isEnabled());
    // Key events go to the active window, so the dialog is made active before Page Up is sent.
    QApplication::setActiveWindow(dialog.get());
    QTest::keyClick(dialog.get(), Qt::Key_PageUp);
    // From the last sheet, index 2, Page Up goes to index 1.
    EXPECT_EQ(dialog->sheetIndex(), 1);
    child<QToolButton>(*dialog, "firstButton")->click();
    EXPECT_EQ(dialog->sheetIndex(), 0);
    EXPECT_EQ(dialog->sheetImage(), first);
}

// The keys are the sheet's from the moment the preview opens: it is the active window
// with the focus on the sheet, so Page Down and Page Up go from sheet to sheet without a
// click into it first.
TEST_F(PreviewDialog, PageKeysWorkFromTheMomentItOpens)
{
    auto dialog = open(3);
    // Lets the show and activation events be handled before checking where the focus is.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), dialog.get());
    EXPECT_EQ(dialog->focusWidget(), child<QScrollArea>(*dialog, "scrollArea"));
    QWidget *keys = QApplication::focusWidget(); // where the window system sends them
    ASSERT_NE(keys, nullptr);
    QTest::keyClick(keys, Qt::Key_PageDown);
    EXPECT_EQ(dialog->sheetIndex(), 1);
    QTest::keyClick(keys, Qt::Key_PageDown);
    // From sheet 1, Page Down goes to sheet 2 and Page Up comes back to sheet 1.
    QTest::keyClick(keys, Qt::Key_PageUp);
    EXPECT_EQ(dialog->sheetIndex(), 1);
}

TEST_F(PreviewDialog, CopiesAreMarkedNotRepeated)
{
    auto dialog = open(2);
    auto *copies = child<QLabel>(*dialog, "copiesLabel");
    EXPECT_FALSE(copies->isVisibleTo(dialog.get()));
    dialog->setCopies(3);
    // Copies leave the number of sheets shown at 2; the label and its tooltip carry the count
    // instead.
    EXPECT_EQ(dialog->sheetCount(), 2);
    EXPECT_TRUE(copies->isVisibleTo(dialog.get()));
    EXPECT_EQ(copies->text(), QStringLiteral("x 3"));
    EXPECT_EQ(copies->toolTip(), QStringLiteral("Each sheet prints 3 times"));
}

TEST_F(PreviewDialog, ZoomsFromTheWholeSheetInSteps)
{
    auto dialog = open(1);
    EXPECT_EQ(dialog->zoom(), PrintPreviewDialog::WholeSheet);
    const double whole = dialog->sheetDpi();
    EXPECT_LT(whole, 96.0) << "a whole Letter sheet fits a window 900 pixels high";
    // The image is 11 inches at the whole-sheet dpi, scaled by the device pixel ratio.
    EXPECT_EQ(dialog->sheetImage().height(), qRound(11 * whole * dialog->devicePixelRatioF()));
    child<QToolButton>(*dialog, "zoomInButton")->click();
    const int firstStep = dialog->zoom();
    // Zoom is a percentage of the 96 ppi screen, so the dpi is zoom * 96 / 100, and even the first
    // step exceeds the whole-sheet fit.
    EXPECT_GT(firstStep * 96 / 100.0, whole);
    EXPECT_DOUBLE_EQ(dialog->sheetDpi(), firstStep * 96 / 100.0);
    dialog->setZoom(300);
    // 300 percent is 288 dpi, and 8.5 inches at 288 dpi is 2448 pixels; this is the top step, so
    // zoom in is disabled.
    EXPECT_EQ(dialog->sheetImage().width(), 8 * 288 + 144);
    EXPECT_FALSE(child<QToolButton>(*dialog, "zoomInButton")->isEnabled());
    child<QToolButton>(*dialog, "zoomOutButton")->click();
    // The step below 300 is 200.
    EXPECT_EQ(dialog->zoom(), 200);
    dialog->setZoom(PrintPreviewDialog::SheetWidth);
    // Fitting the width of the sheet zooms in further than fitting the whole sheet.
    EXPECT_GT(dialog->sheetDpi(), whole);
}

TEST_F(PreviewDialog, LabelOutlinesAreOffAtFirstAndShownOnlyWhenChecked)
{
    auto dialog = open(1);
    auto *box = child<QCheckBox>(*dialog, "outlinesCheck");
    EXPECT_FALSE(box->isVisibleTo(dialog.get())) << "no layout to outline";
    // Outlines need a layout and nudges, and the box stays hidden until they are given.
    dialog->setOutlines(thirtyLabelLayout(), {});
    EXPECT_TRUE(box->isVisibleTo(dialog.get()));
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(outlinePixels(dialog->sheetImage()), 0);
    const QImage plain = dialog->sheetImage();
    box->click();
    EXPECT_TRUE(dialog->outlinesShown());
    EXPECT_GT(outlinePixels(dialog->sheetImage()), 1000);
    box->click();
    // Unchecking the box gives back exactly the plain image.
    EXPECT_EQ(dialog->sheetImage(), plain);
}

TEST_F(PreviewDialog, PrintRunsTheGivenPrintAndCloses)
{
    auto dialog = open(1);
    auto *print = child<QPushButton>(*dialog, "printButton");
    EXPECT_FALSE(print->isEnabled()) << "nothing to print with";
    // An empty print function keeps the button disabled and shows the given reason as its tooltip.
    dialog->setPrint({}, QStringLiteral("No printer is available"));
    EXPECT_FALSE(print->isEnabled());
    EXPECT_EQ(print->toolTip(), QStringLiteral("No printer is available"));

    int runs = 0;
    bool fails = true;
    bool goesAhead = false;
    // Depending on the flags, the function throws, declines or goes ahead, and each outcome is
    // checked against the dialog's behaviour.
    dialog->setPrint([&] {
        ++runs;
        if (fails)
            throw QuillaneError(QStringLiteral("The printer is out of paper."));
        return goesAhead;
    });
    ASSERT_TRUE(print->isEnabled());
    print->click();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dialog->isVisible()) << "a failed print leaves the preview open";
    // The error's message reaches the user through the scripted prompts, prefixed with "Error: ".
    EXPECT_EQ(ScriptedPrompts::instance().log, QStringList{QStringLiteral("Error: The printer is out of paper.")});
    fails = false;
    print->click();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(dialog->isVisible()) << "a print the user thought better of leaves the preview open";
    goesAhead = true;
    print->click();
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(dialog->isVisible());
    // Only a print that goes ahead closes the dialog, and then with the Accepted result.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// 1,667 sheets: Last shows the last at once, only it made, and the bar leaves room for
// its number, in the locale's format, however narrow the window.
TEST_F(PreviewDialog, TheLastOfManySheetsIsShownAtOnceWithItsNumberWhole)
{
    // The English locale groups thousands with a comma.
    const ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    ManySheets many(1667);
    PrintPreviewDialog dialog(SheetPreview(many.document(1), marginedPrinter()));
    // A width of 1 lets the controls set the narrowest possible window, where the label must still
    // hold its whole text.
    dialog.resize(1, 700); // as narrow as the controls let it be
    dialog.show();
    auto *label = child<QLabel>(dialog, "sheetLabel");
    EXPECT_EQ(label->text(), QStringLiteral("Sheet 1 of 1,667"));
    // Opening the dialog makes sheet 0 and no other.
    EXPECT_EQ(many.asked, std::vector<int>{0});
    many.asked.clear();
    child<QToolButton>(dialog, "lastButton")->click();
    EXPECT_EQ(many.asked, std::vector<int>{1666});
    EXPECT_EQ(label->text(), QStringLiteral("Sheet 1,667 of 1,667"));
    QApplication::processEvents(); // the bar laid out again
    // After the relayout, the label is wide enough for its whole text.
    EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()));

    // The German locale groups thousands with a dot.
    const ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    PrintPreviewDialog again(SheetPreview(many.document(1), marginedPrinter()));
    // Calling showLastSheet before the dialog is shown gives the same count text.
    again.showLastSheet();
    EXPECT_EQ(child<QLabel>(again, "sheetLabel")->text(), QStringLiteral("Sheet 1.667 of 1.667"));
}

TEST(LabelSelectionPurposes, PreviewAndExportAskTheirOwnWay)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const struct
    {
        LabelSelectionDialog::Purpose purpose;
        const char *title;
        const char *button;
        bool setup;
        bool ownCopies;
    } cases[] = {
        {LabelSelectionDialog::Purpose::Print, "Labels Print", "&Print", true, false},
        {LabelSelectionDialog::Purpose::Preview, "Print Preview", "&Preview", true, false},
        {LabelSelectionDialog::Purpose::ExportPdf, "Export as PDF", "&Export", false, true},
    };
    // Print and Preview show the setup button; only the PDF export has its own copies spin box and
    // apply-nudges check.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        LabelSelectionDialog dialog(printer);
        dialog.setPurpose(c.purpose);
        dialog.setPageLayout(thirtyLabelLayout());
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(dialog.findChild<QPushButton *>(QStringLiteral("printButton"))->text(), QString::fromLatin1(c.button));
        EXPECT_EQ(dialog.findChild<QPushButton *>(QStringLiteral("setupButton"))->isVisible(), c.setup);
        auto *copies = dialog.findChild<QSpinBox *>(QStringLiteral("copiesSpin"));
        auto *nudges = dialog.findChild<QCheckBox *>(QStringLiteral("applyNudgesCheck"));
        ASSERT_EQ(copies != nullptr, c.ownCopies);
        ASSERT_EQ(nudges != nullptr, c.ownCopies);
        // For every purpose, copies start at 1 and nudges start off.
        EXPECT_EQ(dialog.copies(), 1);
        EXPECT_FALSE(dialog.applyNudges());
        if (c.ownCopies) {
            copies->setValue(4);
            nudges->click();
            EXPECT_EQ(dialog.copies(), 4);
            EXPECT_TRUE(dialog.applyNudges());
            // Above the button bar, clear of the page.
            const QWidget *bar = dialog.findChild<QWidget *>(QStringLiteral("buttonBar"));
            // The button bar sits on the dialog's bottom edge, and the nudges check lies between
            // the page panel frame and the bar.
            EXPECT_EQ(bar->geometry().bottom(), dialog.height() - 1);
            EXPECT_LE(nudges->geometry().bottom(), bar->y());
            EXPECT_GE(nudges->y(), dialog.pagePanelFrame()->geometry().bottom());
        }
    }
}

TEST(CalibrationPreview, ShowsTheSheetWithTheWorkingValuesAndItsPrintIsTestPrint)
{
    ScriptedPrompts &prompts = ScriptedPrompts::instance();
    prompts.reset();
    const LabelLayout layout = thirtyLabelLayout();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    setUpPdfPrinter(printer, pdf);

    // Without a printer, the preview shows the calibration sheet on default PDF paper and cannot
    // print; with one, printing writes the PDF file.
    for (const bool withPrinter : {false, true}) {
        SCOPED_TRACE(withPrinter ? "with a printer" : "without a printer");
        prompts.reset();
        FineTuningDialog dialog(PrinterNudges{});
        // No layout has been given yet, so there is nothing to preview.
        EXPECT_FALSE(dialog.findChild<QPushButton *>(QStringLiteral("previewButton"))->isEnabled()) << "no page";
        dialog.setCalibration(&layout, withPrinter ? &printer : nullptr);
        auto *preview = dialog.findChild<QPushButton *>(QStringLiteral("previewButton"));
        ASSERT_TRUE(preview->isEnabled());
        // Changes the working values away from the nudges the dialog started with; the preview
        // must show the changed values.
        dialog.increaseTopMargin();
        dialog.increaseLeftMargin();
        const PrinterNudges working = dialog.workingValues();
        ASSERT_NE(working.topMarginNudge, 0);
        QImage shown;
        double dpi = 0;
        bool printable = false;
        // Answers the preview dialog when it opens: records its image and its dpi in image pixels,
        // presses Print if it is enabled, and returns the dialog's result.
        prompts.dialogAnswers.push_back([&](QDialog &d) {
            auto &p = dynamic_cast<PrintPreviewDialog &>(d);
            p.show();
            shown = p.sheetImage();
            // The sheet image is in device pixels, so the dpi is scaled by the device pixel ratio
            // to render the expected image at the same size.
            dpi = p.sheetDpi() * p.devicePixelRatioF();
            EXPECT_EQ(p.sheetCount(), 1);
            auto *print = p.findChild<QPushButton *>(QStringLiteral("printButton"));
            printable = print->isEnabled();
            if (printable)
                print->click();
            return p.result();
        });
        preview->click();
        // The preview, titled Print Preview, was the only prompt.
        EXPECT_EQ(prompts.log, QStringList{QStringLiteral("Dialog: Print Preview")});
        // The sheet is the calibration sheet with the working values, on this paper.
        QPrinter paper(QPrinter::HighResolution);
        // Without a printer, the expected metrics come from a default PDF printer set up the same
        // way but with no file.
        setUpPdfPrinter(paper);
        const QImage expected = SheetPreview(CalibrationSheet::document(layout, working),
                                             printerMetricsFor(withPrinter ? printer : paper, layout))
                                    .sheet(0, dpi);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(printable, withPrinter);
        if (withPrinter) {
            // Printing from the preview wrote one page to the file.
            EXPECT_EQ(pdfPageSizes(pdf).size(), 1u);
            // printedWith keeps the nudges the calibration sheet was printed with.
            EXPECT_EQ(dialog.printedWith().topMarginNudge, working.topMarginNudge);
        }
    }
}

} // namespace
