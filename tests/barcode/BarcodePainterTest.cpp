#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <vector>

#include "barcode/BarcodeEncoder.h"
#include "barcode/BarcodePainter.h"
#include "common/PixelGrid.h"

namespace {

BarcodeDrawing drawingOf(BarcodeKind kind, const QString &data)
{
    Barcode barcode;
    barcode.kind = kind;
    barcode.data = data;
    barcode.showText = false;
    const BarcodeEncoding encoding = encodeBarcode(barcode);
    EXPECT_TRUE(encoding.isValid()) << encoding.error.toStdString();
    return encoding.drawing;
}

// The drawing painted black on white into an image of the given size.
QImage painted(const BarcodeDrawing &drawing, QSize imageSize, const QRectF &target,
               BarcodeRotation rotation = BarcodeRotation::Upright)
{
    QImage image(imageSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintBarcode(painter, drawing, target, rotation);
    painter.end();
    return image;
}

// The runs of pure black along one row.
std::vector<PixelGrid::Run> pureBlackRuns(const QImage &image, int y)
{
    return PixelGrid::runsAlong(image, y, [](QRgb pixel) { return pixel == qRgb(0, 0, 0); });
}

bool onlyBlackAndWhite(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel != qRgb(0, 0, 0) && pixel != qRgb(255, 255, 255))
                return false;
        }
    }
    return true;
}

TEST(BarcodePainterTest, Code128KeepsEveryBarSharpAtWholeAndFractionalPixelSizes)
{
    // Start, "Hello", check: 3 bars each; the stop pattern has 4.
    const BarcodeDrawing drawing = drawingOf(BarcodeKind::Code128, QStringLiteral("Hello"));
    const int bars = 3 * 7 + 4;
    for (const double pixelsPerModule : {1.5, 4.0}) {
        SCOPED_TRACE(pixelsPerModule);
        // A target off the pixel grid, as a label's position on paper usually is.
        const QRectF target(3.3, 2.6, drawing.size.width() * pixelsPerModule,
                            drawing.size.height() * pixelsPerModule);
        // Room for a module made whole pixels (1.5 becomes 2).
        const QImage image = painted(drawing, (target.size() * 1.5).toSize(), target);
        EXPECT_TRUE(onlyBlackAndWhite(image));
        const std::vector<PixelGrid::Run> runs = pureBlackRuns(image, int(target.center().y()));
        ASSERT_EQ(int(runs.size()), bars);
        // The first bar where the 10-module quiet zone puts it, moved to the nearest pixel.
        const long whole = std::lround(pixelsPerModule);
        EXPECT_NEAR(runs.front().start - target.left(), 10 * pixelsPerModule, 0.5);
        // Bars are 1 to 4 modules of whole pixels wide.
        for (const PixelGrid::Run &run : runs) {
            EXPECT_GE(run.length, whole);
            EXPECT_LE(run.length, 4 * whole);
            EXPECT_EQ(run.length % whole, 0);
        }
    }
}

TEST(BarcodePainterTest, NoBarIsLostBelowOnePixelPerModule)
{
    // A label seen small on screen: a module is less than a pixel, yet each bar still
    // marks the pixels it lies on, the bars moved by less than half a pixel to put their
    // corner on one.
    const BarcodeDrawing drawing = drawingOf(BarcodeKind::Code128, QStringLiteral("Hello"));
    for (const double pixelsPerModule : {0.7, 0.45}) {
        SCOPED_TRACE(pixelsPerModule);
        const QRectF target(0.2, 0.2, drawing.size.width() * pixelsPerModule, drawing.size.height() * pixelsPerModule);
        const QImage image = painted(drawing, (target.size() + QSizeF(2, 2)).toSize(), target);
        const int row = int(target.center().y());
        for (const QRectF &rect : drawing.rectangles) {
            const double left = target.left() + rect.left() * pixelsPerModule;
            const double right = target.left() + rect.right() * pixelsPerModule;
            bool marked = false;
            for (int x = int(std::floor(left - 0.5)); x < int(std::ceil(right + 0.5)); ++x)
                marked = marked || image.pixel(x, row) == qRgb(0, 0, 0);
            EXPECT_TRUE(marked) << "bar at module " << rect.left();
        }
    }
}

TEST(BarcodePainterTest, IntelligentMailIsSixtyFiveBarsThroughItsTracker)
{
    const BarcodeDrawing drawing =
        drawingOf(BarcodeKind::IntelligentMail, QStringLiteral("01234567094987654321-01234567891"));
    const double pixelsPerModule = 3;
    const QRectF target(0, 0, drawing.size.width() * pixelsPerModule, drawing.size.height() * pixelsPerModule);
    const QImage image = painted(drawing, target.size().toSize(), target);
    // Every bar crosses the middle (the tracker); ascenders and descenders reach out of it.
    EXPECT_EQ(pureBlackRuns(image, int(target.center().y())).size(), 65U);
    QRectF bars;
    for (const QRectF &rect : drawing.rectangles)
        bars |= rect;
    const int nearTop = int((bars.top() + 0.2) * pixelsPerModule);
    const int nearBottom = int((bars.bottom() - 0.2) * pixelsPerModule);
    EXPECT_LT(pureBlackRuns(image, nearTop).size(), 65U);
    EXPECT_LT(pureBlackRuns(image, nearBottom).size(), 65U);
    EXPECT_GT(pureBlackRuns(image, nearTop).size(), 0U);
}

TEST(BarcodePainterTest, RotationTurnsTheSymbolAndSwapsWidthAndHeight)
{
    const struct
    {
        BarcodeRotation rotation;
        int degrees;
    } turns[] = {
        {BarcodeRotation::Clockwise90, 90},
        {BarcodeRotation::UpsideDown, 180},
        {BarcodeRotation::Clockwise270, 270},
    };
    // A linear code and a 2-D code (which tells a turn from a mirror image).
    const BarcodeDrawing drawings[] = {
        drawingOf(BarcodeKind::Code128, QStringLiteral("Hello")),
        drawingOf(BarcodeKind::QrCode, QStringLiteral("Hello")),
    };
    const int pixelsPerModule = 3;
    for (const BarcodeDrawing &drawing : drawings) {
        const QSize uprightSize = (drawing.size * pixelsPerModule).toSize();
        const QImage upright = painted(drawing, uprightSize, QRectF(QPointF(0, 0), uprightSize));
        for (const auto &turn : turns) {
            SCOPED_TRACE(turn.degrees);
            const QSizeF turnedSize = rotatedSize(drawing, turn.rotation);
            EXPECT_EQ(turnedSize, turn.degrees == 180 ? drawing.size : drawing.size.transposed());
            const QSize imageSize = (turnedSize * pixelsPerModule).toSize();
            const QImage image = painted(drawing, imageSize, QRectF(QPointF(0, 0), imageSize), turn.rotation);
            EXPECT_EQ(image, upright.transformed(QTransform().rotate(turn.degrees)));
        }
    }
}

TEST(BarcodePainterTest, PaintsThroughThePaintersScaleAsOnAPrinter)
{
    // A painter scaled as a print run scales label units to printer pixels: the bars are
    // still whole pixels and all there.
    const BarcodeDrawing drawing = drawingOf(BarcodeKind::Code128, QStringLiteral("Hello"));
    const double scale = 600.0 / 96.0;
    const double pixelsPerModule = 0.4;   // in the painter's units: 2.5 device pixels
    const QRectF target(1.1, 0.7, drawing.size.width() * pixelsPerModule, drawing.size.height() * pixelsPerModule);
    // Room for the module made 3 pixels.
    QImage image(int(target.right() * scale * 1.25), int(target.bottom() * scale * 1.25), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paintBarcode(painter, drawing, target);
    painter.end();
    EXPECT_TRUE(onlyBlackAndWhite(image));
    EXPECT_EQ(pureBlackRuns(image, int(target.center().y() * scale)).size(), size_t(3 * 7 + 4));
}

} // namespace
