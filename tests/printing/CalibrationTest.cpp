#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

#include "catalog/LabelTextArea.h"
#include "platform/LengthConversion.h"
#include "printing/CalibrationNudges.h"
#include "printing/CalibrationSheet.h"
#include "printing/PrintGeometry.h"
#include "PrintTestSupport.h"

namespace {

// ---- From the measured offsets to the nudges -------------------------------------------

struct NudgeCase
{
    const char *name;
    PrinterNudges printedWith;
    CalibrationOffsets offsets;
    int across;
    int down;
    PrinterNudges expected;
};

const NudgeCase NudgeCases[] = {
    {"nothing measured changes nothing", {5, -6, 7, -8}, {0, 0, 0, 0}, 3, 10, {5, -6, 7, -8}},
    // A cross printed right of / below its label moves the print left / up.
    {"first cross 31 right and 62 down", {}, {31, 62, 31, 62}, 3, 10, {-62, -31, 0, 0}},
    {"first cross left and above", {}, {-20, -15, -20, -15}, 3, 10, {15, 20, 0, 0}},
    {"taken off the nudges printed with", {10, 20, 0, 0}, {5, -5, 5, -5}, 3, 10, {15, 15, 0, 0}},
    // The drift from the first to the last label spreads over columns - 1 and rows - 1.
    {"bottom row 18 too low over 9 steps", {}, {0, 0, 0, 18}, 3, 10, {0, 0, -2, 0}},
    {"last column 10 too far left over 2 steps", {}, {0, 0, -10, 0}, 3, 10, {0, 0, 0, 5}},
    {"drift and offset together", {0, 0, 3, 4}, {12, -7, 24, 20}, 3, 10, {7, -12, 0, -2}},
    {"the help topic's worked example", {}, {-31, 62, -21, 80}, 3, 10, {-62, 31, -2, -5}},
    {"drift rounds to the nearest thousandth", {}, {0, 0, 5, 14}, 3, 10, {0, 0, -2, -3}},
    {"negative drift rounds away from zero at a half", {}, {0, 0, -3, 0}, 3, 10, {0, 0, 0, 2}},
    // One column or one row: no step to spread the drift over, the spacing stays.
    {"one column keeps the horizontal spacing", {0, 0, 4, 9}, {10, 10, 50, 30}, 1, 5, {-10, -10, -1, 9}},
    {"one row keeps the vertical spacing", {0, 0, 4, 9}, {10, 10, 50, 30}, 4, 1, {-10, -10, 4, -4}},
    {"one label keeps both", {1, 2, 3, 4}, {10, 20, 99, 99}, 1, 1, {-19, -8, 3, 4}},
    // Every result within -500 to 500.
    {"margins stop at 500", {450, -450, 0, 0}, {100, -100, 100, -100}, 3, 10, {500, -500, 0, 0}},
    {"margins stop at -500", {-499, 499, 0, 0}, {-2, 2, -2, 2}, 3, 10, {-500, 500, 0, 0}},
    {"spacings stop at the limits", {0, 0, 480, -480}, {0, 0, -999, 999}, 2, 2, {0, 0, -500, 500}},
    {"hand-edited values beyond the limits come back within them", {900, -900, 900, -900}, {0, 0, 0, 0}, 3, 3,
     {500, -500, 500, -500}},
};

TEST(CalibrationNudges, FromTheMeasuredOffsets)
{
    for (const NudgeCase &c : NudgeCases) {
        SCOPED_TRACE(c.name);
        const PrinterNudges n = nudgesFromOffsets(c.printedWith, c.offsets, c.across, c.down);
        EXPECT_EQ(n.topMarginNudge, c.expected.topMarginNudge);
        EXPECT_EQ(n.leftMarginNudge, c.expected.leftMarginNudge);
        EXPECT_EQ(n.verticalSpacing, c.expected.verticalSpacing);
        EXPECT_EQ(n.horizontalSpacing, c.expected.horizontalSpacing);
    }
}

TEST(CalibrationNudges, MillimetresToThousandthsOfAnInch)
{
    const std::pair<double, int> cases[] = {{0, 0},     {1, 39},       {-1, -39},   {25.4, 1000},
                                            {1.5, 59},  {-0.79, -31},  {12.7, 500}, {NAN, 0}};
    for (const auto &[mm, thousandths] : cases)
        EXPECT_EQ(thousandthsFromMillimetres(mm), thousandths) << mm;
    EXPECT_DOUBLE_EQ(millimetresFromThousandths(500), 12.7);
}

// ---- The sheet on paper ------------------------------------------------------------------

LabelLayout withGaps()
{
    LabelLayout l = thirtyLabelLayout();
    l.name = QStringLiteral("Gaps");
    l.labelWidth = 2500;
    l.textRight = 2400;
    l.leftMargin = 250;
    l.columnGap = 125;
    l.rowGap = 250;
    l.numberDown = 9;
    return l;
}

LabelLayout oneColumn()
{
    LabelLayout l = thirtyLabelLayout();
    l.name = QStringLiteral("One column");
    l.numberAcross = 1;
    l.numberDown = 2;
    l.labelWidth = 4000;
    l.labelHeight = 3000;
    l.horizontalPitch = 4000;
    l.verticalPitch = 3250;
    l.leftMargin = 2250;
    l.textRight = 3900;
    l.textBottom = 2900;
    return l;
}

struct SheetCase
{
    const char *name;
    std::function<LabelLayout()> layout;
    PrinterNudges nudges;
    double margin; // the printer's unprintable margin, inches
};

const SheetCase SheetCases[] = {
    {"thirty labels, no nudges, whole page printable", thirtyLabelLayout, {}, 0},
    {"thirty labels, nudges, quarter-inch margins", thirtyLabelLayout, {10, -20, 3, 4}, 0.25},
    {"column and row gaps, negative spacings", withGaps, {-15, 30, -4, -6}, 0.2},
    {"one column at the limits", oneColumn, {500, -500, 500, -500}, 0.1},
};

// Where a cell's label starts on the paper in printer pixels at 600 dpi, worked out from
// the layout in thousandths of an inch.
double exactPlace(int margin, int pitch, int gap, int index, int count)
{
    double place = margin + double(index) * pitch;
    if (index + 1 > count / 2 && gap > 0)
        place += gap;
    return place * 0.6;
}

class CalibrationSheetOnPaper : public ::testing::Test
{
protected:
    // Checks the sheet printed with the nudges (first page of the PDF): each label's
    // outline, cross and number lie where the print run puts that label on the paper,
    // which is within the conversion's truncation of the label's measured place.
    static void checkSheet(const QString &pdf, const LabelLayout &layout, const PrinterNudges &nudges,
                           int dpi)
    {
        const PdfRaster raster(pdf, 300);
        ASSERT_GT(raster.width(), 0) << "pdftoppm could not render " << pdf.toStdString();
        // The print run's own construction, on the paper (no printable-area offset).
        const std::vector<PrinterCell> cells = determinePrinterCells(layout, nudges, {dpi, dpi, 0, 0});
        ASSERT_EQ(cells.size(), std::size_t(layout.cellCount() + 1));
        const double k = double(raster.dpi()) / dpi;
        const double width = printerPixels(layout.labelWidth, dpi) * k;
        const double height = printerPixels(layout.labelHeight, dpi) * k;
        const double arm = CalibrationSheet::CrossArm * raster.dpi();
        const std::vector<PdfWord> words = readWords(pdf);
        for (int n = 1; n <= int(layout.cellCount()); ++n) {
            SCOPED_TRACE("label " + std::to_string(n));
            const int row = (n - 1) / layout.numberAcross;
            const int column = (n - 1) % layout.numberAcross;
            const double x = cells[std::size_t(n)].x * k;
            const double y = cells[std::size_t(n)].y * k;

            // The print's placement is the measured place, less at most a pixel a step.
            const double exactX = exactPlace(layout.leftMargin + nudges.leftMarginNudge,
                                             layout.horizontalPitch + nudges.horizontalSpacing, layout.columnGap,
                                             column, layout.numberAcross) * dpi / 600.0;
            const double exactY = exactPlace(layout.topMargin + nudges.topMarginNudge,
                                             layout.verticalPitch + nudges.verticalSpacing, layout.rowGap, row,
                                             layout.numberDown) * dpi / 600.0;
            EXPECT_LE(std::abs(cells[std::size_t(n)].x - exactX), column + 2);
            EXPECT_LE(std::abs(cells[std::size_t(n)].y - exactY), row + 2);

            // Each edge of the outline: the darkest line near where it belongs.
            const int left = raster.darkestColumn(int(x) - 12, int(x) + 12, int(y + height / 4),
                                                  int(y + height * 3 / 4));
            const int right = raster.darkestColumn(int(x + width) - 12, int(x + width) + 12, int(y + height / 4),
                                                   int(y + height * 3 / 4));
            const int top = raster.darkestRow(int(y) - 12, int(y) + 12, int(x + width / 4), int(x + width * 3 / 4));
            const int bottom = raster.darkestRow(int(y + height) - 12, int(y + height) + 12, int(x + width / 4),
                                                 int(x + width * 3 / 4));
            EXPECT_NEAR(left, x, 1.5);
            EXPECT_NEAR(right, x + width, 1.5);
            EXPECT_NEAR(top, y, 1.5);
            EXPECT_NEAR(bottom, y + height, 1.5);

            // The cross's horizontal arm reaches out of the label on the left.
            bool armFound = false;
            for (int dy = -1; dy <= 1; ++dy)
                armFound = armFound || raster.dark(int(x - arm / 2), int(std::round(y)) + dy);
            EXPECT_TRUE(armFound);

            // The number beside the cross, inside the label.
            const QString number = QString::number(n);
            const double pointsX = (x / k + 0.03 * dpi) * 72.0 / dpi;
            const double pointsY = (y / k + 0.03 * dpi) * 72.0 / dpi;
            double nearest = 1e9;
            for (const PdfWord &word : words) {
                if (word.page == 1 && word.text == number)
                    nearest = std::min(nearest, std::hypot(word.xMin - pointsX, word.yMin - pointsY));
            }
            EXPECT_LT(nearest, 2.5);
        }
    }

    QTemporaryDir dir;
};

TEST_F(CalibrationSheetOnPaper, OutlinesCrossesAndNumbersLandWhereThePrintPutsTheLabels)
{
    for (const SheetCase &c : SheetCases) {
        SCOPED_TRACE(c.name);
        const LabelLayout layout = c.layout();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageMargins(QMarginsF(c.margin, c.margin, c.margin, c.margin), QPageLayout::Inch);
        const QString pdf = dir.filePath(layout.name + QStringLiteral(".pdf"));
        printer.setOutputFileName(pdf);
        CalibrationSheet::printOn(printer, layout, c.nudges);
        checkSheet(pdf, layout, c.nudges, 600);

        // The sheet says what it was printed with.
        const QString all = pdfPlainText(pdf);
        EXPECT_TRUE(all.contains(QStringLiteral("Calibration sheet for ") + layout.name));
        EXPECT_TRUE(all.contains(QStringLiteral("top %1, left %2, vertical spacing %3, horizontal spacing %4")
                                     .arg(c.nudges.topMarginNudge)
                                     .arg(c.nudges.leftMarginNudge)
                                     .arg(c.nudges.verticalSpacing)
                                     .arg(c.nudges.horizontalSpacing)))
            << all.toStdString();
    }
}

TEST_F(CalibrationSheetOnPaper, RulersMeasureFromThePapersCorner)
{
    // Whatever the printable area, the inch ticks stand at their distance from the
    // paper's edge: the ten-inch tick of the left ruler and the five-inch tick of the top.
    for (const double margin : {0.0, 0.25}) {
        SCOPED_TRACE(margin);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Inch);
        const QString pdf = dir.filePath(QStringLiteral("rulers.pdf"));
        printer.setOutputFileName(pdf);
        LabelLayout layout = thirtyLabelLayout();
        layout.leftMargin = 1000; // room for the left ruler
        layout.numberAcross = 2;
        CalibrationSheet::printOn(printer, layout, {});
        const PdfRaster raster(pdf, 300);
        ASSERT_GT(raster.width(), 0);
        const int edge = int(std::round(margin * 300));
        // Hundredths hang from the edge: the numbered tick is the longest one there.
        const int top = raster.darkestColumn(1500 - 6, 1500 + 6, edge + 10, edge + 16, 128);
        EXPECT_NEAR(top, 1500, 1);
        const int left = raster.darkestRow(3000 - 6, 3000 + 6, edge + 10, edge + 16, 128);
        EXPECT_NEAR(left, 3000, 1);
    }
}

// Round and elliptical labels are outlined as ellipses, labels with a corner radius with
// rounded corners, the others as rectangles: on the sheet as painted at 100 dpi.
TEST(CalibrationSheetShapes, OutlinesTakeTheLabelsShape)
{
    const struct {
        const char *name;
        std::int32_t shape;
        std::int32_t cornerRadius;
        bool cornersDrawn;
    } cases[] = {
        {"rectangle", LabelLayout::ShapeRectangle, 0, true},
        {"rounded rectangle", LabelLayout::ShapeRectangle, 200, false},
        {"ellipse", LabelLayout::ShapeEllipse, 0, false},
    };
    const PrinterMetrics metrics{100, 100, 0, 0};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LabelLayout layout = thirtyLabelLayout();
        layout.shape = c.shape;
        layout.cornerRadius = c.cornerRadius;
        layout.verticalPitch = 1250; // room between the rows: a cross marks each top-left corner
        layout.numberDown = 8;
        setTextInset(layout, 50); // the text frame clear of the corners
        QImage sheet(850, 1100, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        {
            QPainter painter(&sheet);
            CalibrationSheet::paint(painter, metrics, layout, {});
        }
        const auto dark = [&sheet](int x, int y, int reach) {
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    if (qGray(sheet.pixel(x + dx, y + dy)) < 128)
                        return true;
                }
            }
            return false;
        };
        const std::vector<PrinterCell> cells = determinePrinterCells(layout, {}, metrics);
        const int width = printerPixels(layout.labelWidth, 100);
        const int height = printerPixels(layout.labelHeight, 100);
        for (const int n : {5, 20}) {
            const int x = cells[std::size_t(n)].x;
            const int y = cells[std::size_t(n)].y;
            for (const QPoint corner : {QPoint(x + width, y), QPoint(x, y + height), QPoint(x + width, y + height)})
                EXPECT_EQ(dark(corner.x(), corner.y(), 1), c.cornersDrawn) << n;
            for (const QPoint middle : {QPoint(x + width / 2, y), QPoint(x + width / 2, y + height),
                                        QPoint(x, y + height / 2), QPoint(x + width, y + height / 2)})
                EXPECT_TRUE(dark(middle.x(), middle.y(), 1)) << n;
        }
    }
}

// Through the cups-pdf queue, with the queue's own resolution and printable area.
TEST_F(CalibrationSheetOnPaper, ThroughTheCupsPdfQueue)
{
    if (!cupsPdfQueueExists())
        GTEST_SKIP() << "no CUPS queue named PDF (scripts/setup.sh --printing makes one)";
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    const QString layoutName = QStringLiteral("Address 1\" x 4\", 20/sheet (5161, 8161, 5261)");
    QProcess tool;
    tool.start(QStringLiteral(QLNTOOL_PATH), {QStringLiteral("calibrate"), QStringLiteral("--layout"), layoutName,
                                              QStringLiteral("--printer"), QStringLiteral("PDF"),
                                              QStringLiteral("--nudges"), QStringLiteral("12,-9,2,-3")});
    tool.waitForFinished(60000);
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();
    const QString pdf = waitForCupsPdf(started);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue";

    LabelLayout layout;
    layout.name = layoutName;
    layout.labelWidth = 4000;
    layout.labelHeight = 1000;
    layout.horizontalPitch = 4188;
    layout.verticalPitch = 1000;
    layout.leftMargin = 156;
    layout.topMargin = 500;
    layout.textTop = 80;
    layout.textLeft = 120;
    layout.textBottom = 920;
    layout.textRight = 3880;
    layout.numberAcross = 2;
    layout.numberDown = 10;
    const QPrinter queue(QPrinterInfo::printerInfo(QStringLiteral("PDF")), QPrinter::HighResolution);
    checkSheet(pdf, layout, {12, -9, 2, -3}, queue.resolution());
}

} // namespace
