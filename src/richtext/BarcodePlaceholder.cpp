/*
 * Paints the placeholder in three steps. First the filled frame, in the target's own orientation.
 * Then a rotation about the centre into an upright, padded box. Then an optional warning mark and
 * one or two elided lines of text, sized from that box. Painter state is saved and restored around
 * all of it.
 */
#include "richtext/BarcodePlaceholder.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "richtext/BarcodeHints.h"

namespace {

const QColor Fill(236, 241, 247);
const QColor Frame(120, 140, 165);
const QColor Ink(60, 72, 88);
const QColor WarningFill(245, 194, 17);
const QColor WarningInk(40, 32, 0);

// A triangle with an exclamation mark, side long, its top left at topLeft.
void paintWarningMark(QPainter &painter, const QPointF &topLeft, qreal side)
{
    QPainterPath triangle;
    triangle.moveTo(topLeft + QPointF(side / 2, 0));
    triangle.lineTo(topLeft + QPointF(side, side * 0.9));
    triangle.lineTo(topLeft + QPointF(0, side * 0.9));
    triangle.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(WarningFill);
    painter.drawPath(triangle);
    painter.setBrush(WarningInk);
    const qreal bar = side * 0.11;
    const qreal centre = topLeft.x() + side / 2;
    painter.drawRect(QRectF(centre - bar / 2, topLeft.y() + side * 0.3, bar, side * 0.33));
    painter.drawRect(QRectF(centre - bar / 2, topLeft.y() + side * 0.7, bar, bar));
}

} // namespace

void paintBarcodePlaceholder(QPainter &painter, const QRectF &target, const Barcode &barcode)
{
    // An empty target paints nothing and returns before save, so no restore is needed.
    if (target.width() <= 0 || target.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(target, Fill);
    QPen frame(Frame);
    frame.setCosmetic(true);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(target);

    // Upright from here: the box as the text reads it.
    const bool quarterTurn = barcode.rotation == BarcodeRotation::Clockwise90
                             || barcode.rotation == BarcodeRotation::Clockwise270;
    // For a quarter turn the box becomes upright once its sides are swapped: a 60 by 300 target
    // becomes a 300 by 60 box.
    const QSizeF size = quarterTurn ? target.size().transposed() : target.size();
    painter.translate(target.center());
    // A half turn rotates by 0 and leaves the text upright; only the two quarter turns rotate it.
    painter.rotate(rotationDegrees(barcode.rotation) == 270 ? -90 : (quarterTurn ? 90 : 0));
    // The pad is 12 percent of the shorter side on every edge: a 300 by 60 box is padded by 7.2,
    // giving 285.6 by 45.6.
    const qreal pad = qMin(size.width(), size.height()) * 0.12;
    const QRectF box = QRectF(QPointF(-size.width() / 2, -size.height() / 2), size).adjusted(pad, pad, -pad, -pad);
    if (box.isEmpty()) {
        painter.restore();
        return;
    }

    const bool fields = barcodeDataHasFields(barcode.data);
    // Two lines when the box is tall enough, else one.
    const qreal lineHeight = qMin(box.height() / (box.height() > box.width() / 3 ? 2.2 : 1.1), box.width() / 6);
    const int pixels = qMax(1, int(std::floor(lineHeight / 1.25)));
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(pixels);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    qreal textLeft = box.left();
    if (!fields) {
        // The mark is as tall as a text line, or as the box if that is smaller, and is centred
        // vertically; the text starts 1.3 mark widths to its right.
        const qreal side = qMin(metrics.height(), box.height());
        paintWarningMark(painter, QPointF(box.left(), box.center().y() - side / 2), side);
        textLeft += side * 1.3;
    }
    const QRectF textBox(QPointF(textLeft, box.top()), box.bottomRight());
    const QString name = QString::fromUtf8(barcodeKindInfo(barcode.kind).name);
    QString text = name;
    // simplified folds any line breaks in the data into single spaces, so the data never take more
    // than one line.
    if (!barcode.data.trimmed().isEmpty())
        text += QLatin1Char('\n') + barcode.data.simplified();
    const bool twoLines = metrics.height() * 2 <= box.height();
    // Without room for two lines, the kind and the data share one line, as "name: data".
    if (!twoLines)
        text.replace(QLatin1Char('\n'), QStringLiteral(": "));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, textBox.width());
    painter.setPen(Ink);
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, lines.join(QLatin1Char('\n')));
    painter.restore();
}
