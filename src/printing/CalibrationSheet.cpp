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
constexpr int kMostTicks = 100000;

double Inches(double inches, int dpi)
{
    return std::round(inches * dpi);
}

QFont SheetFont(double points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

QPen Line(const QColor &color, double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(color, width, style, Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

// The ticks of a ruler from the edge inwards: numbered ones, tenths of the numbered
// step (fifths for millimetres), halves of those, the rest.
double TickLength(int index, int numbered, int major, int minor)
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

    void Paint()
    {
        const double start = Inches(RulerDepth, m_dpiAlong);
        const double depth = Across(RulerDepth);
        if (MostlyClear(start, 0, Across(0.135))) {
            for (int k = 0; k < kMostTicks; ++k) {
                const double at = PrinterPixels(10 * k, m_dpiAlong) - m_offsetAlong;
                if (at >= m_length)
                    break;
                if (at < start)
                    continue;
                Tick(at, 0, Across(TickLength(k, 50, 10, 5)));
                if (k % 50 == 0 && k > 0)
                    Number(at, Across(0.065), Across(0.135), k);
            }
        }
        if (MostlyClear(start, Across(0.14), depth)) {
            m_painter.drawLine(Line(start, depth, m_length, depth));
            for (int mm = 0; mm < kMostTicks; ++mm) {
                const double at = std::trunc(mm / 25.4 * m_dpiAlong) - m_offsetAlong;
                if (at >= m_length)
                    break;
                if (at < start)
                    continue;
                Tick(at, depth - Across(TickLength(mm, 10, 10, 5)), depth);
                if (mm % 10 == 0 && mm > 0)
                    Number(at, Across(0.14), Across(0.205), mm);
            }
        }
    }

private:
    double Across(double inches) const { return Inches(inches, m_dpiAcross); }
    QPointF Point(double along, double across) const
    {
        return m_vertical ? QPointF(across, along) : QPointF(along, across);
    }
    QLineF Line(double along1, double across1, double along2, double across2) const
    {
        return QLineF(Point(along1, across1), Point(along2, across2));
    }
    QRect Box(double along1, double across1, double along2, double across2) const
    {
        return QRectF(Point(along1, across1), Point(along2, across2)).normalized().toAlignedRect();
    }
    void Tick(double at, double from, double to) { m_painter.drawLine(Line(at, from, at, to)); }

    // True when at least half of the band between from and to across the ruler is free
    // of the labels' marks.
    bool MostlyClear(double start, double from, double to) const
    {
        const QRect band = Box(start, from, m_length, to);
        if (band.isEmpty())
            return false;
        qint64 covered = 0;
        for (const QRect &r : QRegion(band).intersected(m_avoid))
            covered += qint64(r.width()) * r.height();
        return covered * 2 <= qint64(band.width()) * band.height();
    }

    // Centred on the tick, between from and to across the band; along the left edge the
    // number reads upwards like a ruler's.
    void Number(double at, double from, double to, int value)
    {
        const QString text = QString::number(value);
        const QFontMetricsF metrics(m_painter.font(), m_painter.device());
        const double length = metrics.horizontalAdvance(text);
        const QRect box = Box(at - length / 2, from, at + length / 2, to);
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

void PaintRulerLegend(QPainter &painter, const PrinterMetrics &m)
{
    const double margin = Inches(0.02, m.dpiX);
    const QRectF corner(margin, margin, Inches(RulerDepth, m.dpiX) - 2 * margin,
                        Inches(RulerDepth, m.dpiY) - 2 * margin);
    painter.drawText(corner, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("in/100"));
    painter.drawText(corner, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("mm"));
}

// Where the labels' marks lie, with a little room around them: each outline and the
// arms of each cross.
QRegion LabelMarks(const std::vector<PrinterCell> &cells, const PrinterMetrics &m, double width, double height)
{
    const double roomX = Inches(0.02, m.dpiX);
    const double roomY = Inches(0.02, m.dpiY);
    const double arm = Inches(CrossArm, m.dpiX);
    const double armY = Inches(CrossArm, m.dpiY);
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

void PaintLabels(QPainter &painter, const std::vector<PrinterCell> &cells, const PrinterMetrics &m,
                 double width, double height, double thin)
{
    const double arm = Inches(CrossArm, m.dpiX);
    const double armY = Inches(CrossArm, m.dpiY);
    const double numberGap = Inches(0.03, m.dpiX);
    const double numberGapY = Inches(0.03, m.dpiY);
    const QPen outline = Line(Qt::black, thin);
    const QPen textFrame = Line(QColor(0x70, 0x70, 0x70), thin, Qt::DashLine);
    painter.setFont(SheetFont(7));
    for (std::size_t n = 1; n < cells.size(); ++n) {
        const PrinterCell &cell = cells[n];
        const double x = cell.x;
        const double y = cell.y;
        painter.setPen(outline);
        painter.drawPolygon(QPolygonF({QPointF(x, y), QPointF(x + width, y), QPointF(x + width, y + height),
                                       QPointF(x, y + height)}));
        painter.drawLine(QLineF(x - arm, y, x + arm, y));
        painter.drawLine(QLineF(x, y - armY, x, y + armY));
        painter.drawText(QRectF(x + numberGap, y + numberGapY, Inches(0.5, m.dpiX), Inches(0.15, m.dpiY)),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::number(n));
        // The print run lets the last line reach a tenth of an inch below the text
        // rectangle; the sheet shows the rectangle as the layout gives it.
        const CellRect &t = cell.text;
        const double bottom = double(t.Bottom) - m.dpiY / 10;
        painter.setPen(textFrame);
        painter.drawPolygon(QPolygonF({QPointF(t.Left, t.Top), QPointF(t.Right, t.Top), QPointF(t.Right, bottom),
                                       QPointF(t.Left, bottom)}));
    }
}

void PaintLegend(QPainter &painter, const PrinterMetrics &m, const TLabelLayoutRecord &layout,
                 const PrinterNudges &nudges, double width, double height)
{
    const QString text = QStringLiteral("Calibration sheet for ") + layout.LayoutName
                         + QStringLiteral("\nNudges in 1/1000 inch: top %1, left %2, vertical spacing %3, "
                                          "horizontal spacing %4. Each cross marks where a label's top-left "
                                          "corner is printed; measure how far it lies from the real label's "
                                          "corner, right and down positive.")
                               .arg(nudges.TopMarginNudge)
                               .arg(nudges.LeftMarginNudge)
                               .arg(nudges.VerticalSpacing)
                               .arg(nudges.HorizontalSpacing);
    const double side = Inches(RulerDepth, m.dpiX);
    const QRectF area(side, height - Inches(0.6, m.dpiY), width - 2 * side, Inches(0.5, m.dpiY));
    painter.setFont(SheetFont(7));
    painter.setPen(Line(Qt::black, 1));
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, text);
}

} // namespace

void Paint(QPainter &painter, const PrinterMetrics &metrics, const TLabelLayoutRecord &layout,
           const PrinterNudges &nudges)
{
    if (metrics.dpiX <= 0 || metrics.dpiY <= 0)
        return;
    const QPaintDevice *device = painter.device();
    const double pageWidth = device ? device->width() : 0;
    const double pageHeight = device ? device->height() : 0;
    // About a third of a millimetre: visible on any printer, thin enough to measure by.
    const double thin = std::max(1.0, std::round(metrics.dpiX / 300.0));
    const std::vector<PrinterCell> cells = DeterminePrinterCells(layout, nudges, metrics);
    const double labelWidth = PrinterPixels(layout.LabelWidth, metrics.dpiX);
    const double labelHeight = PrinterPixels(layout.LabelHeight, metrics.dpiY);
    const QRegion marks = LabelMarks(cells, metrics, labelWidth, labelHeight);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // The rulers give way to the labels wherever the margins are narrow.
    painter.setClipRegion(QRegion(QRectF(0, 0, pageWidth, pageHeight).toAlignedRect()) - marks);
    painter.setPen(Line(QColor(0x40, 0x40, 0x40), thin));
    painter.setFont(SheetFont(5));
    Ruler(painter, false, metrics.dpiX, metrics.dpiY, metrics.offsetX, pageWidth, marks).Paint();
    Ruler(painter, true, metrics.dpiY, metrics.dpiX, metrics.offsetY, pageHeight, marks).Paint();
    PaintRulerLegend(painter, metrics);
    painter.setClipping(false);
    PaintLabels(painter, cells, metrics, labelWidth, labelHeight, thin);
    PaintLegend(painter, metrics, layout, nudges, pageWidth, pageHeight);
    painter.restore();
}

void PrintOn(QPrinter &printer, const TLabelLayoutRecord &layout, const PrinterNudges &nudges)
{
    PrintDocumentOn(printer, layout, [&](QPainter &painter, const PrinterMetrics &metrics, const std::function<bool()> &) {
        Paint(painter, metrics, layout, nudges);
    });
}

} // namespace CalibrationSheet
