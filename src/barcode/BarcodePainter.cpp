#include "barcode/BarcodePainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Text is laid out at this pixel size and scaled to the drawing's font size, which is a
// fraction of a module at small sizes.
constexpr int TextPixelSize = 100;

// Maps the drawing's upright module coordinates into target, turned clockwise.
QTransform drawingTransform(const BarcodeDrawing &drawing, const QRectF &target, BarcodeRotation rotation)
{
    const double width = drawing.size.width();
    const double height = drawing.size.height();
    QTransform turn;
    switch (rotation) {
    case BarcodeRotation::Upright: break;
    case BarcodeRotation::Clockwise90: turn = QTransform(0, 1, -1, 0, height, 0); break;
    case BarcodeRotation::UpsideDown: turn = QTransform(-1, 0, 0, -1, width, height); break;
    case BarcodeRotation::Clockwise270: turn = QTransform(0, -1, 1, 0, 0, width); break;
    }
    const QSizeF turned = rotatedSize(drawing, rotation);
    return turn * QTransform::fromScale(target.width() / turned.width(), target.height() / turned.height())
           * QTransform::fromTranslate(target.left(), target.top());
}

// Whether transform keeps rectangles rectangles on the device's pixel grid (scaling,
// mirroring, quarter turns, moving).
bool keepsAxes(const QTransform &transform)
{
    return (transform.m12() == 0 && transform.m21() == 0) || (transform.m11() == 0 && transform.m22() == 0);
}

// Printers rasterise at 300 or 600 dpi whatever resolution the program paints at (1200 dpi
// on CUPS queues): modules and the symbol's corner are put on whole 300 dpi dots so that
// every bar and gap keeps its width at each of these rasterisations.
constexpr int CoarseGridDpi = 300;

// The grid bars are aligned to, in device pixels: step pixels along each device axis from
// origin, the paper's top left corner.
struct DeviceGrid
{
    QPointF origin;
    double stepX = 1;
    double stepY = 1;
};

// A device at a multiple of 300 dpi above it gets whole 1/300 inch steps; any other
// resolution (screens, images, 203 and 300 dpi printers) whole pixels.
double gridStep(int dpi)
{
    return dpi > CoarseGridDpi && dpi % CoarseGridDpi == 0 ? dpi / CoarseGridDpi : 1;
}

// A printer or PDF writer places its coordinates' origin at the printable area's corner;
// the grid is counted from the paper's corner, where the printer's own dots start.
DeviceGrid deviceGrid(const QPaintDevice *device)
{
    DeviceGrid grid;
    if (!device || device->devicePixelRatio() != 1)
        return grid;
    grid.stepX = gridStep(device->logicalDpiX());
    grid.stepY = gridStep(device->logicalDpiY());
    if (const auto *paged = dynamic_cast<const QPagedPaintDevice *>(device))
        grid.origin = -QPointF(paged->pageLayout().paintRectPixels(device->logicalDpiX()).topLeft());
    return grid;
}

// A scale of at least one grid step per module made a whole number of steps; below a step
// a module cannot be whole steps without making the barcode up to twice its size, so it
// becomes whole pixels, and below a pixel it stays as it is (a small preview on screen).
double wholeSteps(double scale, double step)
{
    const double magnitude = std::abs(scale);
    if (magnitude >= step)
        return std::copysign(std::round(magnitude / step) * step, scale);
    return magnitude < 1 ? scale : std::copysign(std::round(magnitude), scale);
}

double nearestStep(double value, double origin, double step)
{
    return origin + std::round((value - origin) / step) * step;
}

// The drawing's modules on the device's grid (whole pixels, or whole 1/300 inch steps of a
// finer printer). toDevice maps the drawing's modules to device pixels at the barcode's
// nominal size and keeps axes. Along the bars (the drawing's x) a module becomes its
// nominal size rounded to whole steps, and the cells of a 2-D code as many down as their
// own device axis gives; the heights of bars stay as they are. The corner of the bars (zint
// gives some quiet zones in fractions of a module) moves to the nearest grid point, so
// every bar edge, whole modules from it, lies on the grid: each bar and gap of n modules is
// exactly n modules of steps wide, wherever it stands, and stays so when the printer
// rasterises the page at 300 or 600 dpi. The symbol ends up at most half a step per module
// larger or smaller than nominal, growing or shrinking to the right and down. With fit
// FillTarget a symbol that would end up more than MaxScreenDrift pixels off its size
// keeps toDevice as it is.
QTransform pixelGrid(const BarcodeDrawing &drawing, const QTransform &toDevice, const DeviceGrid &grid,
                     BarcodeFit fit)
{
    // x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy: (m11, m12) is where a module
    // along the drawing's x goes, one of them 0 for a transform that keeps axes.
    const double m11 = wholeSteps(toDevice.m11(), grid.stepX);
    const double m12 = wholeSteps(toDevice.m12(), grid.stepY);
    const double m21 = drawing.squareModules ? wholeSteps(toDevice.m21(), grid.stepX) : toDevice.m21();
    const double m22 = drawing.squareModules ? wholeSteps(toDevice.m22(), grid.stepY) : toDevice.m22();
    const QTransform whole(m11, m12, m21, m22, 0, 0);
    QRectF bars;
    for (const QRectF &rect : drawing.rectangles)
        bars |= rect;
    if (bars.isEmpty())
        bars = QRectF(QPointF(0, 0), drawing.size);
    const QRectF nominalBars = toDevice.mapRect(bars);
    const QRectF wholeBars = whole.mapRect(bars);
    // On a screen the symbol keeps its size when whole pixels would change it visibly: its
    // edges fall on the nearest pixels as they are drawn.
    if (fit == BarcodeFit::FillTarget
        && (std::abs(wholeBars.width() - nominalBars.width()) > MaxScreenDrift
            || std::abs(wholeBars.height() - nominalBars.height()) > MaxScreenDrift))
        return toDevice;
    const QPointF nominal = nominalBars.topLeft();
    const QPointF placed = wholeBars.topLeft();
    return whole * QTransform::fromTranslate(nearestStep(nominal.x(), grid.origin.x(), grid.stepX) - placed.x(),
                                             nearestStep(nominal.y(), grid.origin.y(), grid.stepY) - placed.y());
}

// Makes the painter's coordinates map through toDevice onto device pixels, whatever view,
// window or device pixel ratio it has.
bool setDeviceTransform(QPainter &painter, const QTransform &toDevice)
{
    bool invertible = false;
    const QTransform fromDevice = painter.deviceTransform().inverted(&invertible);
    if (!invertible)
        return false;
    painter.setWorldTransform(toDevice * fromDevice * painter.worldTransform());
    return true;
}

// An edge pair rounded to whole pixels; a span that would round away keeps the pixel
// holding its middle.
std::pair<int, int> pixelSpan(double from, double to)
{
    const double low = std::min(from, to);
    const double high = std::max(from, to);
    const int first = static_cast<int>(std::lround(low));
    const int last = static_cast<int>(std::lround(high));
    if (last > first)
        return {first, last};
    const int middle = static_cast<int>(std::floor((low + high) / 2));
    return {middle, middle + 1};
}

// Bars and cells: on the device's grid (toDevice from pixelGrid) with their edges
// rounded there, so that no edge lands between pixels; without one (turned by an odd
// angle) as they come.
void paintRectangles(QPainter &painter, const BarcodeDrawing &drawing, const QTransform &toTarget,
                     const std::optional<QTransform> &toDevice, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!toDevice) {
        painter.setWorldTransform(toTarget, true);
        for (const QRectF &rect : drawing.rectangles)
            painter.fillRect(rect, colour);
    } else if (setDeviceTransform(painter, QTransform())) {
        for (const QRectF &rect : drawing.rectangles) {
            const QRectF device = toDevice->mapRect(rect);
            const auto [left, right] = pixelSpan(device.left(), device.right());
            const auto [top, bottom] = pixelSpan(device.top(), device.bottom());
            painter.fillRect(QRect(left, top, right - left, bottom - top), colour);
        }
    }
    painter.restore();
}

QPolygonF hexagonPolygon(const BarcodeDrawing::Hexagon &hexagon)
{
    QPolygonF polygon;
    const double radius = hexagon.diameter / 2;
    for (int corner = 0; corner < 6; ++corner) {
        const double angle = (-90.0 + 60.0 * corner + hexagon.rotation) * std::numbers::pi / 180.0;
        polygon << hexagon.centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return polygon;
}

void paintText(QPainter &painter, const BarcodeDrawing::Text &text, const QColor &colour)
{
    if (text.fontSize <= 0)
        return;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(TextPixelSize);
    const double natural = QFontMetricsF(font, painter.device()).horizontalAdvance(text.text);
    const double scale = text.fontSize / TextPixelSize;
    // A text wider than the room zint gives it is narrowed, never left to run past the bars.
    double squeeze = 1;
    if (text.width > 0 && natural * scale > text.width)
        squeeze = text.width / (natural * scale);
    double left = 0;
    switch (text.alignment) {
    case BarcodeDrawing::Text::Alignment::Left: break;
    case BarcodeDrawing::Text::Alignment::Centre: left = -natural / 2; break;
    case BarcodeDrawing::Text::Alignment::Right: left = -natural; break;
    }
    painter.save();
    painter.translate(text.position);
    painter.scale(scale * squeeze, scale);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(left, 0), text.text);
    painter.restore();
}

} // namespace

QSizeF rotatedSize(const BarcodeDrawing &drawing, BarcodeRotation rotation)
{
    const bool quarterTurn = rotation == BarcodeRotation::Clockwise90 || rotation == BarcodeRotation::Clockwise270;
    return quarterTurn ? drawing.size.transposed() : drawing.size;
}

void paintBarcode(QPainter &painter, const BarcodeDrawing &drawing, const QRectF &target,
                  BarcodeRotation rotation, const QColor &colour, BarcodeFit fit)
{
    if (drawing.size.isEmpty() || target.isEmpty())
        return;
    const QTransform toTarget = drawingTransform(drawing, target, rotation);
    // The grid is kept wherever the drawing lands on it square: scaled, mirrored or
    // turned by quarters.
    const QTransform nominal = toTarget * painter.deviceTransform();
    std::optional<QTransform> toDevice;
    if (keepsAxes(nominal))
        toDevice = pixelGrid(drawing, nominal, deviceGrid(painter.device()), fit);
    paintRectangles(painter, drawing, toTarget, toDevice, colour);
    if (drawing.hexagons.empty() && drawing.circles.empty() && drawing.texts.empty())
        return;
    painter.save();
    // The text and the round shapes go with the bars.
    if (!toDevice) {
        painter.setWorldTransform(toTarget, true);
    } else if (!setDeviceTransform(painter, *toDevice)) {
        painter.restore();
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (const BarcodeDrawing::Hexagon &hexagon : drawing.hexagons)
        painter.drawPolygon(hexagonPolygon(hexagon));
    for (const BarcodeDrawing::Circle &circle : drawing.circles) {
        const QColor circleColour = circle.background ? QColor(Qt::white) : colour;
        const double radius = circle.diameter / 2;
        if (circle.outlineWidth > 0) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(circleColour, circle.outlineWidth));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(circleColour);
        }
        painter.drawEllipse(circle.centre, radius, radius);
    }
    for (const BarcodeDrawing::Text &text : drawing.texts)
        paintText(painter, text, colour);
    painter.restore();
}
