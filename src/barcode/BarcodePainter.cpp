#include "barcode/BarcodePainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <cmath>
#include <numbers>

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

void paintRectangles(QPainter &painter, const BarcodeDrawing &drawing, const QTransform &toTarget,
                     const QColor &colour)
{
    const QTransform toDevice = toTarget * painter.deviceTransform();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (keepsAxes(toDevice)) {
        // Device pixels: edges rounded there, so a bar's edge never lands between pixels.
        // What the painter adds below the world and view (a widget's offset in its window,
        // the screen's pixel ratio) is undone, as toDevice holds it already.
        painter.setViewTransformEnabled(false);
        painter.setWorldTransform(QTransform());
        painter.setWorldTransform(painter.deviceTransform().inverted());
        for (const QRectF &rect : drawing.rectangles) {
            const QRectF device = toDevice.mapRect(rect);
            const auto [left, right] = pixelSpan(device.left(), device.right());
            const auto [top, bottom] = pixelSpan(device.top(), device.bottom());
            painter.fillRect(QRect(left, top, right - left, bottom - top), colour);
        }
    } else {
        painter.setWorldTransform(toTarget, true);
        for (const QRectF &rect : drawing.rectangles)
            painter.fillRect(rect, colour);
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
                  BarcodeRotation rotation, const QColor &colour)
{
    if (drawing.size.isEmpty() || target.isEmpty())
        return;
    const QTransform toTarget = drawingTransform(drawing, target, rotation);
    paintRectangles(painter, drawing, toTarget, colour);
    if (drawing.hexagons.empty() && drawing.circles.empty() && drawing.texts.empty())
        return;
    painter.save();
    painter.setWorldTransform(toTarget, true);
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
