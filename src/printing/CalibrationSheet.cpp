#include "printing/CalibrationSheet.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRegion>

#include <cmath>

#include "platform/LengthConversion.h"
#include "printing/PrintPage.h"

namespace CalibrationSheet {

namespace {

// Guards the tick loops against a device that reports no sensible size.
constexpr int MostTicks = 100000;

double inchesToPixels(double inches, int dpi)
{
    return std::round(inches * dpi);
}

QFont sheetFont(double points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

QPen linePen(const QColor &color, double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(color, width, style, Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

// The ticks of a ruler from the edge inwards: numbered ones, tenths of the numbered
// step (fifths for millimetres), halves of those, the rest.
double tickLength(int index, int numbered, int major, int minor)
{
    if (index % numbered == 0)
        return 0.06;
    if (index % major == 0)
        return 0.045;
    if (index % minor == 0)
        return 0.03;
    return 0.02;
}

// A ruler along one paper edge, in inches across it from the printable area's edge:
// hundredths of an inch hang from the edge with their numbers (every half inch) below
// them, millimetres rise from a line at the band's inner edge with their numbers (every
// centimetre) above them. Positions along it are measured from the paper's corner; the
// hundredths use the labels' own conversion, so a label at a whole number of hundredths
// sits on its tick. Nothing in the corner square, where the other ruler runs. The labels'
// marks come first: a band that would lose most of its length to them is left out, and
// a number is drawn only clear of them (the caller clips the ticks).
class Ruler
{
public:
    Ruler(QPainter &painter, bool vertical, int dpiAlong, int dpiAcross, int offsetAlong, double length,
          const QRegion &avoid)
        : m_painter(painter)
        , m_vertical(vertical)
        , m_dpiAlong(dpiAlong)
        , m_dpiAcross(dpiAcross)
        , m_offsetAlong(offsetAlong)
        , m_length(length)
        , m_avoid(avoid)
    {
    }

    void paint()
    {
        const double start = inchesToPixels(RulerDepth, m_dpiAlong);
        const double depth = across(RulerDepth);
        if (mostlyClear(start, 0, across(0.135))) {
            for (int k = 0; k < MostTicks; ++k) {
                const double at = printerPixels(10 * k, m_dpiAlong) - m_offsetAlong;
                if (at >= m_length)
                    break;
                if (at < start)
                    continue;
                tick(at, 0, across(tickLength(k, 50, 10, 5)));
                if (k % 50 == 0 && k > 0)
                    number(at, across(0.065), across(0.135), k);
            }
        }
        if (mostlyClear(start, across(0.14), depth)) {
            m_painter.drawLine(line(start, depth, m_length, depth));
            for (int mm = 0; mm < MostTicks; ++mm) {
                const double at = std::trunc(mm / 25.4 * m_dpiAlong) - m_offsetAlong;
                if (at >= m_length)
                    break;
                if (at < start)
                    continue;
                tick(at, depth - across(tickLength(mm, 10, 10, 5)), depth);
                if (mm % 10 == 0 && mm > 0)
                    number(at, across(0.14), across(0.205), mm);
            }
        }
    }

private:
    double across(double inches) const { return inchesToPixels(inches, m_dpiAcross); }
    QPointF point(double along, double across) const
    {
        return m_vertical ? QPointF(across, along) : QPointF(along, across);
    }
    QLineF line(double along1, double across1, double along2, double across2) const
    {
        return QLineF(point(along1, across1), point(along2, across2));
    }
    QRect makeBox(double along1, double across1, double along2, double across2) const
    {
        return QRectF(point(along1, across1), point(along2, across2)).normalized().toAlignedRect();
    }
    void tick(double at, double from, double to) { m_painter.drawLine(line(at, from, at, to)); }

    // True when at least half of the band between from and to across the ruler is free
    // of the labels' marks.
    bool mostlyClear(double start, double from, double to) const
    {
        const QRect band = makeBox(start, from, m_length, to);
        if (band.isEmpty())
            return false;
        qint64 covered = 0;
        for (const QRect &r : QRegion(band).intersected(m_avoid))
            covered += qint64(r.width()) * r.height();
        return covered * 2 <= qint64(band.width()) * band.height();
    }

    // Centred on the tick, between from and to across the band; along the left edge the
    // number reads upwards like a ruler's.
    void number(double at, double from, double to, int value)
    {
        const QString text = QString::number(value);
        const QFontMetricsF metrics(m_painter.font(), m_painter.device());
        const double length = metrics.horizontalAdvance(text);
        const QRect box = makeBox(at - length / 2, from, at + length / 2, to);
        if (at - length / 2 < 0 || at + length / 2 > m_length || m_avoid.intersects(box))
            return;
        const double thickness = to - from;
        m_painter.save();
        if (m_vertical) {
            m_painter.translate(QRectF(box).center());
            m_painter.rotate(-90);
            m_painter.drawText(QRectF(-length, -thickness / 2, 2 * length, thickness), Qt::AlignCenter, text);
        } else {
            m_painter.drawText(QRectF(at - length, from, 2 * length, thickness), Qt::AlignCenter, text);
        }
        m_painter.restore();
    }

    QPainter &m_painter;
    bool m_vertical;
    int m_dpiAlong;
    int m_dpiAcross;
    int m_offsetAlong;
    double m_length;
    const QRegion &m_avoid;
};

void paintRulerLegend(QPainter &painter, const PrinterMetrics &m)
{
    const double margin = inchesToPixels(0.02, m.dpiX);
    const QRectF corner(margin, margin, inchesToPixels(RulerDepth, m.dpiX) - 2 * margin,
                        inchesToPixels(RulerDepth, m.dpiY) - 2 * margin);
    painter.drawText(corner, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("in/100"));
    painter.drawText(corner, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("mm"));
}

// Where the labels' marks lie, with a little room around them: each outline and the
// arms of each cross.
QRegion labelMarks(const std::vector<PrinterCell> &cells, const PrinterMetrics &m, double width, double height)
{
    const double roomX = inchesToPixels(0.02, m.dpiX);
    const double roomY = inchesToPixels(0.02, m.dpiY);
    const double arm = inchesToPixels(CrossArm, m.dpiX);
    const double armY = inchesToPixels(CrossArm, m.dpiY);
    QRegion marks;
    for (std::size_t n = 1; n < cells.size(); ++n) {
        const double x = cells[n].x;
        const double y = cells[n].y;
        marks += QRectF(x - roomX, y - roomY, width + 2 * roomX, height + 2 * roomY).toAlignedRect();
        marks += QRectF(x - arm - roomX, y - roomY, 2 * (arm + roomX), 2 * roomY).toAlignedRect();
        marks += QRectF(x - roomX, y - armY - roomY, 2 * roomX, 2 * (armY + roomY)).toAlignedRect();
    }
    return marks;
}

void paintLabels(QPainter &painter, const std::vector<PrinterCell> &cells, const PrinterMetrics &m,
                 const LabelLayout &layout, double width, double height, double thin)
{
    const double arm = inchesToPixels(CrossArm, m.dpiX);
    const double armY = inchesToPixels(CrossArm, m.dpiY);
    const double numberGap = inchesToPixels(0.03, m.dpiX);
    const double numberGapY = inchesToPixels(0.03, m.dpiY);
    const QPen outline = linePen(Qt::black, thin);
    const QPen textFrame = linePen(QColor(0x70, 0x70, 0x70), thin, Qt::DashLine);
    painter.setFont(sheetFont(7));
    for (std::size_t n = 1; n < cells.size(); ++n) {
        const PrinterCell &cell = cells[n];
        const double x = cell.x;
        const double y = cell.y;
        painter.setPen(outline);
        if (layout.isEllipse()) {
            painter.drawEllipse(QRectF(x, y, width, height));
        } else if (layout.cornerRadius > 0) {
            painter.drawRoundedRect(QRectF(x, y, width, height), printerPixels(layout.cornerRadius, m.dpiX),
                                    printerPixels(layout.cornerRadius, m.dpiY));
        } else {
            painter.drawPolygon(QPolygonF({QPointF(x, y), QPointF(x + width, y), QPointF(x + width, y + height),
                                           QPointF(x, y + height)}));
        }
        painter.drawLine(QLineF(x - arm, y, x + arm, y));
        painter.drawLine(QLineF(x, y - armY, x, y + armY));
        painter.drawText(QRectF(x + numberGap, y + numberGapY, inchesToPixels(0.5, m.dpiX), inchesToPixels(0.15, m.dpiY)),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::number(n));
        // The print run lets the last line reach a tenth of an inch below the text
        // rectangle; the sheet shows the rectangle as the layout gives it.
        const CellRect &t = cell.text;
        const double bottom = double(t.bottom) - m.dpiY / 10;
        painter.setPen(textFrame);
        painter.drawPolygon(QPolygonF({QPointF(t.left, t.top), QPointF(t.right, t.top), QPointF(t.right, bottom),
                                       QPointF(t.left, bottom)}));
    }
}

void paintLegend(QPainter &painter, const PrinterMetrics &m, const LabelLayout &layout,
                 const PrinterNudges &nudges, double width, double height)
{
    const QString text = QStringLiteral("Calibration sheet for ") + layout.name
                         + QStringLiteral("\nNudges in 1/1000 inch: top %1, left %2, vertical spacing %3, "
                                          "horizontal spacing %4. Each cross marks where a label's top-left "
                                          "corner is printed; measure how far it lies from the real label's "
                                          "corner, right and down positive.")
                               .arg(nudges.topMarginNudge)
                               .arg(nudges.leftMarginNudge)
                               .arg(nudges.verticalSpacing)
                               .arg(nudges.horizontalSpacing);
    const double side = inchesToPixels(RulerDepth, m.dpiX);
    const QRectF area(side, height - inchesToPixels(0.6, m.dpiY), width - 2 * side, inchesToPixels(0.5, m.dpiY));
    painter.setFont(sheetFont(7));
    painter.setPen(linePen(Qt::black, 1));
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, text);
}

} // namespace

void paint(QPainter &painter, const PrinterMetrics &metrics, const LabelLayout &layout,
           const PrinterNudges &nudges)
{
    if (metrics.dpiX <= 0 || metrics.dpiY <= 0)
        return;
    const QPaintDevice *device = painter.device();
    const double pageWidth = metrics.width > 0 ? metrics.width : device ? device->width() : 0;
    const double pageHeight = metrics.height > 0 ? metrics.height : device ? device->height() : 0;
    // About a third of a millimetre: visible on any printer, thin enough to measure by.
    const double thin = std::max(1.0, std::round(metrics.dpiX / 300.0));
    const std::vector<PrinterCell> cells = determinePrinterCells(layout, nudges, metrics);
    const double labelWidth = printerPixels(layout.labelWidth, metrics.dpiX);
    const double labelHeight = printerPixels(layout.labelHeight, metrics.dpiY);
    const QRegion marks = labelMarks(cells, metrics, labelWidth, labelHeight);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // The rulers give way to the labels wherever the margins are narrow.
    painter.setClipRegion(QRegion(QRectF(0, 0, pageWidth, pageHeight).toAlignedRect()) - marks);
    painter.setPen(linePen(QColor(0x40, 0x40, 0x40), thin));
    painter.setFont(sheetFont(5));
    Ruler(painter, false, metrics.dpiX, metrics.dpiY, metrics.offsetX, pageWidth, marks).paint();
    Ruler(painter, true, metrics.dpiY, metrics.dpiX, metrics.offsetY, pageHeight, marks).paint();
    paintRulerLegend(painter, metrics);
    painter.setClipping(false);
    paintLabels(painter, cells, metrics, layout, labelWidth, labelHeight, thin);
    paintLegend(painter, metrics, layout, nudges, pageWidth, pageHeight);
    painter.restore();
}

PrintDocument document(const LabelLayout &layout, const PrinterNudges &nudges)
{
    PrintDocument sheet;
    sheet.paper = layout;
    sheet.sheets = 1;
    sheet.paint = [layout, nudges](QPainter &painter, const PrinterMetrics &metrics, const std::function<bool()> &) {
        paint(painter, metrics, layout, nudges);
    };
    return sheet;
}

void printOn(QPrinter &printer, const LabelLayout &layout, const PrinterNudges &nudges)
{
    printDocumentOn(printer, document(layout, nudges));
}

} // namespace CalibrationSheet
