#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

#include "barcode/BarcodeEncoder.h"
#include "barcode/BarcodePainter.h"
#include "common/PixelGrid.h"

namespace {

// Label text is laid out in units of 1/720 inch and painted through a painter scaled to the
// printer's pixels, from the label's corner on whole pixels (as the print run does).
constexpr double LayoutDpi = 720;

// The drawing turned a quarter: its columns become rows, so the same check reads them.
BarcodeDrawing transposed(const BarcodeDrawing &drawing)
{
    BarcodeDrawing result = drawing;
    result.size = drawing.size.transposed();
    for (QRectF &rect : result.rectangles)
        rect = QRectF(rect.top(), rect.left(), rect.height(), rect.width());
    return result;
}

QRectF rectanglesExtent(const BarcodeDrawing &drawing)
{
    QRectF extent;
    for (const QRectF &rect : drawing.rectangles)
        extent |= rect;
    return extent;
}

// Checks the rows of the upright image of drawing (turned back when it was painted turned),
// whose black pixels lie within bounds:
// along each row, every bar and every gap between bars is its width in modules times
// pixelsPerModule, exactly. rows are the lines to read, in modules from the top of the bars.
void expectWholeModules(const QImage &image, const QRect &bounds, const BarcodeDrawing &drawing,
                        int pixelsPerModule, double pixelsPerModuleDown, const std::vector<double> &rows)
{
    ASSERT_FALSE(bounds.isEmpty());
    const QRectF extent = rectanglesExtent(drawing);
    for (const double row : rows) {
        SCOPED_TRACE("row " + std::to_string(row));
        const int y = bounds.top() + int(std::floor(row * pixelsPerModuleDown));
        const std::vector<PixelGrid::Span> spans = PixelGrid::spansAlong(drawing.rectangles, extent.top() + row);
        const std::vector<PixelGrid::Run> runs = PixelGrid::darkRuns(image, y);
        ASSERT_EQ(runs.size(), spans.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE("bar " + std::to_string(i));
            EXPECT_EQ(runs[i].length, std::lround((spans[i].to - spans[i].from) * pixelsPerModule));
            if (i > 0) {
                EXPECT_EQ(runs[i].start - (runs[i - 1].start + runs[i - 1].length),
                          std::lround((spans[i].from - spans[i - 1].to) * pixelsPerModule));
            }
        }
    }
}

bool quarterTurn(BarcodeRotation rotation)
{
    return rotation == BarcodeRotation::Clockwise90 || rotation == BarcodeRotation::Clockwise270;
}

struct PixelCase
{
    BarcodeKind kind;
    const char *data;
    double across;   // where along the bars' height a row crosses every bar, 0 top, 1 bottom
};

// Every kind, its row chosen through the part all its bars share: the middle, the tracker
// of the 4-state codes, the bottom half of POSTNET's tall and short bars.
const PixelCase PixelCases[] = {
    {BarcodeKind::IntelligentMail, "01234567094987654321-01234567891", 0.5},
    {BarcodeKind::RoyalMail4State, "ROI3JAS", 0.5},
    {BarcodeKind::Mailmark, "1100000000000XY11     ", 0.5},
    {BarcodeKind::AustraliaPost, "96184209", 0.5},
    {BarcodeKind::Kix, "2500GG30250", 0.5},
    {BarcodeKind::JapanPost, "15400233-16-4-205", 0.5},
    {BarcodeKind::Postnet, "12345", 0.8},
    {BarcodeKind::Leitcode, "3531510900123", 0.5},
    {BarcodeKind::Identcode, "39601313414", 0.5},
    {BarcodeKind::Code128, "Hello", 0.5},
    {BarcodeKind::Code39, "CODE39", 0.5},
    {BarcodeKind::Ean13, "400638133393", 0.5},
    {BarcodeKind::UpcA, "72527273070", 0.5},
    {BarcodeKind::Itf14, "9889876543210", 0.5},
    {BarcodeKind::QrCode, "https://example.org/labels", 0},
    {BarcodeKind::DataMatrix, "Hello, labels", 0},
    {BarcodeKind::Pdf417, "Hello, world", 0},
};

// The device resolutions a barcode is painted at and the grid its modules keep there, in
// device pixels: whole pixels at 203 (thermal label printers) and 300 dpi, whole 1/300 inch
// steps where the device is finer by a whole factor, so that a printer rasterising the page
// at 300 or 600 dpi keeps every bar and gap as wide as its like.
struct GridCase
{
    int dpi;
    int step;
};
const GridCase GridCases[] = {{203, 1}, {300, 1}, {600, 2}, {1200, 4}};

// Device pixels per module: the nominal size rounded to whole steps.
int modulePixels(double nominal, int step)
{
    return int(std::lround(nominal / step)) * step;
}

// A barcode painted on an image of each resolution, at a place off the device's grid and
// turned every way: each module is the nominal module rounded to whole grid steps, so bars
// and gaps of the same number of modules are the same number of pixels all along (no bar a
// pixel wider than its like). 2-D cells are whole and square down their columns too. The
// corner of the bars keeps its place to the nearest grid point, the symbol growing or
// shrinking by the rounding alone.
TEST(BarcodePixelGridTest, EveryBarAndGapIsWholeModulesOfTheDevicesGrid)
{
    const BarcodeRotation rotations[] = {BarcodeRotation::Upright, BarcodeRotation::Clockwise90,
                                         BarcodeRotation::UpsideDown, BarcodeRotation::Clockwise270};
    for (const PixelCase &sample : PixelCases) {
        Barcode barcode;
        barcode.kind = sample.kind;
        barcode.data = QString::fromUtf8(sample.data);
        barcode.showText = false;
        const BarcodeEncoding encoding = encodeBarcode(barcode);
        ASSERT_TRUE(encoding.isValid()) << sample.data << ": " << encoding.error.toStdString();
        const BarcodeDrawing &drawing = encoding.drawing;
        const QRectF extent = rectanglesExtent(drawing);
        const QSizeF size = barcodeSize(barcode, drawing) * (LayoutDpi / 1000);   // upright, layout units
        for (const GridCase &grid : GridCases) {
            const int dpi = grid.dpi;
            const double nominal = effectiveModuleWidth(barcode) * dpi / 1000.0;
            const int whole = modulePixels(nominal, grid.step);
            for (const BarcodeRotation rotation : rotations) {
                SCOPED_TRACE(std::string(sample.data) + " at " + std::to_string(dpi) + " dpi, turned "
                             + std::to_string(rotationDegrees(rotation)));
                const double scale = dpi / LayoutDpi;
                const QPoint cell(37, 21);
                const QRectF target(QPointF(13.37, 5.81), quarterTurn(rotation) ? size.transposed() : size);
                const QPoint farCorner = (target.bottomRight() * scale * 1.2).toPoint() + QPoint(60, 60);
                QImage image(QSize(farCorner.x(), farCorner.y()), QImage::Format_RGB32);
                image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
                image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
                ASSERT_EQ(image.logicalDpiX(), dpi);
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.translate(cell);
                painter.scale(scale, scale);
                paintBarcode(painter, drawing, target, rotation);
                painter.end();

                // Anchored at the corner of its bars, within half a step of its nominal
                // place and on the grid.
                const QRect bounds = PixelGrid::darkBounds(image);
                const QPointF corner = QPointF(cell) + target.topLeft() * scale;
                EXPECT_EQ(bounds.left() % grid.step, 0);
                EXPECT_EQ(bounds.top() % grid.step, 0);
                if (rotation == BarcodeRotation::Upright) {
                    EXPECT_NEAR(bounds.left(), corner.x() + extent.left() * nominal, grid.step / 2.0 + 0.5);
                    EXPECT_EQ(bounds.width(), std::lround(extent.width() * whole));
                }

                const QTransform turnBack = QTransform().rotate(-rotationDegrees(rotation));
                const QImage upright = image.transformed(turnBack);
                const QRect uprightBounds = PixelGrid::darkBounds(upright);
                if (drawing.squareModules) {
                    std::vector<double> rows;
                    for (int row = 0; row < int(extent.height()); ++row)
                        rows.push_back(row + 0.5);
                    expectWholeModules(upright, uprightBounds, drawing, whole, whole, rows);
                    // Columns are the rows of the image mirrored about its diagonal.
                    std::vector<double> columns;
                    for (int column = 0; column < int(extent.width()); ++column)
                        columns.push_back(column + 0.5);
                    const QRect flippedBounds(uprightBounds.top(), uprightBounds.left(), uprightBounds.height(),
                                              uprightBounds.width());
                    expectWholeModules(upright.transformed(QTransform().rotate(90)).mirrored(true, false),
                                       flippedBounds, transposed(drawing), whole, whole, columns);
                } else {
                    expectWholeModules(upright, uprightBounds, drawing, whole, nominal,
                                       {sample.across * extent.height()});
                }
            }
        }
    }
}

// On a screen of two device pixels per pixel the painter's coordinates are not the
// device's: the barcode lands where the same painting at twice the scale puts it, bars on
// the screen's own pixels.
TEST(BarcodePixelGridTest, HighDensityScreenGetsTheBarcodeInItsPlace)
{
    Barcode barcode;
    barcode.kind = BarcodeKind::Code128;
    barcode.data = QStringLiteral("Hello");
    const BarcodeEncoding encoding = encodeBarcode(barcode);
    ASSERT_TRUE(encoding.isValid());
    const QRectF target(QPointF(10.3, 4.6), encoding.drawing.size * 1.3);
    const QSize pixels(int(target.right() * 3), int(target.bottom() * 3));
    QImage dense(pixels, QImage::Format_RGB32);
    dense.setDevicePixelRatio(2);
    dense.fill(Qt::white);
    QPainter densePainter(&dense);
    paintBarcode(densePainter, encoding.drawing, target);
    densePainter.end();

    QImage plain(pixels, QImage::Format_RGB32);
    plain.fill(Qt::white);
    QPainter plainPainter(&plain);
    plainPainter.scale(2, 2);
    paintBarcode(plainPainter, encoding.drawing, target);
    plainPainter.end();

    dense.setDevicePixelRatio(1);
    EXPECT_FALSE(PixelGrid::darkBounds(plain).isEmpty());
    EXPECT_EQ(PixelGrid::darkBounds(dense), PixelGrid::darkBounds(plain));
    const int row = PixelGrid::darkBounds(plain).center().y();
    const std::vector<PixelGrid::Run> denseRuns = PixelGrid::darkRuns(dense, row);
    const std::vector<PixelGrid::Run> plainRuns = PixelGrid::darkRuns(plain, row);
    ASSERT_EQ(denseRuns.size(), plainRuns.size());
    for (std::size_t i = 0; i < plainRuns.size(); ++i) {
        EXPECT_EQ(denseRuns[i].start, plainRuns[i].start);
        EXPECT_EQ(denseRuns[i].length, plainRuns[i].length);
    }
}

} // namespace
