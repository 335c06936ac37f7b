#include "richtexteditor/BarcodePreview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <cmath>

#include "barcode/BarcodePainter.h"
#include "richtext/BarcodePlaceholder.h"

namespace {

constexpr int Margin = 8;   // pixels around the barcode
const QColor ErrorColour(176, 0, 32);

// The largest rectangle of the proportions of size inside area, centred.
QRectF fitted(const QSizeF &size, const QRectF &area)
{
    if (size.isEmpty() || area.isEmpty())
        return {};
    const QSizeF scaled = size.scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
}

// The largest rectangle of the proportions of a drawing of `modules` inside area whose
// modules are whole device pixels, centred. paintBarcode makes each module whole pixels,
// the nearest number: fitted to the area alone, a module of 2.6 pixels would be drawn 3
// and a long barcode would run past the area's right end. Below a pixel a module is drawn
// in proportion and the plain fit stands.
QRectF fittedInWholePixels(const QSizeF &modules, const QRectF &area, qreal devicePixelRatio)
{
    const QRectF plain = fitted(modules, area);
    if (plain.isEmpty())
        return plain;
    const qreal devicePixels = plain.width() / modules.width() * devicePixelRatio;
    if (devicePixels < 1)
        return plain;
    const QSizeF scaled = modules * (std::floor(devicePixels) / devicePixelRatio);
    return QRectF(area.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
}

} // namespace

BarcodePreview::BarcodePreview(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

BarcodePreview::~BarcodePreview() = default;

void BarcodePreview::showBarcode(const Barcode &barcode, const BarcodeDrawing &drawing)
{
    m_barcode = barcode;
    m_drawing = drawing;
    m_placeholderSize = {};
    m_message.clear();
    m_error = false;
    update();
}

void BarcodePreview::showPlaceholder(const Barcode &barcode, QSize twips)
{
    m_barcode = barcode;
    m_drawing.reset();
    m_placeholderSize = QSizeF(twips);
    m_message.clear();
    m_error = false;
    update();
}

void BarcodePreview::showMessage(const QString &message, bool error)
{
    m_drawing.reset();
    m_placeholderSize = {};
    m_message = message;
    m_error = error;
    update();
}

QSize BarcodePreview::sizeHint() const
{
    return {360, 160};
}

QSize BarcodePreview::minimumSizeHint() const
{
    return {200, 100};
}

void BarcodePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF area = QRectF(rect()).adjusted(Margin, Margin, -Margin, -Margin);
    if (m_drawing) {
        const QRectF target =
            fittedInWholePixels(rotatedSize(*m_drawing, m_barcode.rotation), area, devicePixelRatioF());
        if (!target.isEmpty())
            paintBarcode(painter, *m_drawing, target, m_barcode.rotation);
        return;
    }
    if (!m_placeholderSize.isEmpty()) {
        // Not larger than a barcode of that size would be: a placeholder blown up to the
        // whole area would show letters far larger than the label's.
        const QRectF target = fitted(m_placeholderSize, area);
        const qreal shrink = qMin(1.0, 2.0 * logicalDpiX() * m_placeholderSize.width() / 1440.0 / target.width());
        paintBarcodePlaceholder(painter, QRectF(target.center(), QSizeF()).adjusted(
                                             -target.width() * shrink / 2, -target.height() * shrink / 2,
                                             target.width() * shrink / 2, target.height() * shrink / 2),
                                m_barcode);
        return;
    }
    painter.setPen(m_error ? ErrorColour : palette().color(QPalette::PlaceholderText));
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, m_message);
}
