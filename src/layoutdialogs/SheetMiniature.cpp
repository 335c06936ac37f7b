/*
 * Draws a label sheet scaled to fit the widget: setSheet stores the layout and schedules a
 * repaint, and clear stops it from being drawn. paintEvent maps thousandths of an inch onto the
 * widget with one scale, draws the page, outlines each label in its shape and shades the first
 * label's text area.
 */
#include "layoutdialogs/SheetMiniature.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

SheetMiniature::SheetMiniature(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sheetMiniature"));
}

void SheetMiniature::setSheet(const LabelLayout &layout)
{
    m_layout = layout;
    m_hasSheet = true;
    update();
}

void SheetMiniature::clear()
{
    m_hasSheet = false;
    update();
}

namespace {

// Left or top edge of a column or row, with the gap of the second half.
double labelEdge(int index, int count, std::int32_t margin, std::int32_t pitch, std::int32_t gap)
{
    double edge = double(margin) + double(index) * double(pitch);
    // Columns or rows past the first half are pushed out by the gap: with 4 columns, indexes 2 and
    // 3 move; with 3, indexes 1 and 2 do, since 3 / 2 is 1.
    if (gap > 0 && index + 1 > count / 2)
        edge += gap;
    return edge;
}

} // namespace

void SheetMiniature::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4);
    if (!m_hasSheet || m_layout.pageWidth <= 0 || m_layout.pageHeight <= 0 || area.isEmpty())
        return;
    // The smaller ratio makes the whole page fit: an 8500 by 11000 page in 232 by 292 pixels
    // scales by 292 / 11000, about 0.0265, giving 225.6 by 292, centred across the width.
    const double scale = std::min(area.width() / m_layout.pageWidth, area.height() / m_layout.pageHeight);
    const QSizeF pageSize(m_layout.pageWidth * scale, m_layout.pageHeight * scale);
    const QPointF origin(area.center().x() - pageSize.width() / 2, area.center().y() - pageSize.height() / 2);
    painter.translate(origin);
    painter.scale(scale, scale);

    // A pen width of 0 is cosmetic, one pixel wide, so outlines stay thin after the painter is
    // scaled down.
    painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(0, 0, m_layout.pageWidth, m_layout.pageHeight));

    // Clamping to MaxCells bounds the loops however large the counts are.
    const int across = std::clamp(m_layout.numberAcross, 0, LabelLayout::MaxCells);
    const int down = std::clamp(m_layout.numberDown, 0, LabelLayout::MaxCells);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 0));
    for (int row = 0; row < down; ++row) {
        for (int column = 0; column < across; ++column) {
            const QRectF label(labelEdge(column, across, m_layout.leftMargin, m_layout.horizontalPitch, m_layout.columnGap),
                               labelEdge(row, down, m_layout.topMargin, m_layout.verticalPitch, m_layout.rowGap),
                               m_layout.labelWidth, m_layout.labelHeight);
            if (row == 0 && column == 0) {
                // The text area's edges are offsets within the label, so its size is the
                // difference of the opposite edges.
                const QRectF text(label.left() + m_layout.textLeft, label.top() + m_layout.textTop,
                                  m_layout.textRight - m_layout.textLeft, m_layout.textBottom - m_layout.textTop);
                painter.fillRect(text, palette().color(QPalette::Highlight).lighter(160));
            }
            if (m_layout.isEllipse())
                painter.drawEllipse(label);
            else if (m_layout.cornerRadius > 0)
                painter.drawRoundedRect(label, m_layout.cornerRadius, m_layout.cornerRadius);
            else
                painter.drawRect(label);
        }
    }
}
