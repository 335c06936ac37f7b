/*
 * Turns a layout's measurements, moved by the printer nudges, into printer-pixel places for every
 * cell on the page. Positions are built in 64 bits and clamped to plus or minus 2^30, so damaged
 * values cannot overflow. The result is indexed from 1, with a placeholder at 0.
 * determinePrinterRectangles keeps only each cell's text rectangle, in the same indexing.
 */
#include "printing/PrintGeometry.h"

#include "platform/LengthConversion.h"

#include <QtGlobal>

std::vector<PrinterCell> determinePrinterCells(const LabelLayout &layout, const PrinterNudges &nudges,
                                               const PrinterMetrics &metrics)
{
    // Element 0 is the placeholder that lets index n mean cell n. A layout past the cell limit
    // returns only this element, which means no cells.
    std::vector<PrinterCell> cells(1);
    if (!layout.withinCellLimit())
        return cells;
    const int dx = metrics.dpiX;
    const int dy = metrics.dpiY;
    // Damaged layouts and hand-edited nudges may hold any 32-bit value: positions are
    // formed in 64 bits and clamped rather than left to overflow.
    const auto clamp = [](qint64 v) { return int(qBound<qint64>(-(qint64(1) << 30), v, qint64(1) << 30)); };
    const auto sum = [&](int a, int b) { return clamp(qint64(a) + qint64(b)); };
    // Nudges are added in layout units before the conversion to pixels. Gaps and text offsets
    // below take no nudge.
    const int pitchX = printerPixels(sum(layout.horizontalPitch, nudges.horizontalSpacing), dx);
    const int pitchY = printerPixels(sum(layout.verticalPitch, nudges.verticalSpacing), dy);
    const int marginX = printerPixels(sum(layout.leftMargin, nudges.leftMarginNudge), dx);
    const int marginY = printerPixels(sum(layout.topMargin, nudges.topMarginNudge), dy);
    const int gapX = printerPixels(layout.columnGap, dx);
    const int gapY = printerPixels(layout.rowGap, dy);
    const int textLeft = printerPixels(layout.textLeft, dx);
    const int textRight = printerPixels(layout.textRight, dx);
    const int textTop = printerPixels(layout.textTop, dy);
    const int textBottom = printerPixels(layout.textBottom, dy);
    // Columns with c + 1 > halfAcross get the gap. For 3 across, halfAcross is 1, so columns 1 and
    // 2 move right by gapX. For 4 across, halfAcross is 2, so columns 2 and 3 move.
    const int halfAcross = layout.numberAcross / 2;
    const int halfDown = layout.numberDown / 2;

    cells.reserve(std::size_t(layout.cellCount()) + 1);
    for (int r = 0; r < layout.numberDown; ++r) {
        for (int c = 0; c < layout.numberAcross; ++c) {
            // The printable area's offset is subtracted because printer coordinates start at the
            // printable area, not at the paper edge.
            qint64 x = qint64(c) * pitchX + marginX - metrics.offsetX;
            if (c + 1 > halfAcross && gapX > 0)
                x += gapX;
            qint64 y = qint64(r) * pitchY + marginY - metrics.offsetY;
            if (r + 1 > halfDown && gapY > 0)
                y += gapY;
            const CellRect text{clamp(x + textLeft), clamp(y + textTop), clamp(x + textRight),
                                clamp(y + textBottom + dy / 10)};
            // Cells are pushed row by row, so cell n is r * numberAcross + c + 1. With 3 across,
            // row 1, column 0 is cell 4.
            cells.push_back(PrinterCell{clamp(x), clamp(y), text});
        }
    }
    return cells;
}

std::vector<CellRect> determinePrinterRectangles(const LabelLayout &layout,
                                                 const PrinterNudges &nudges,
                                                 const PrinterMetrics &metrics)
{
    const std::vector<PrinterCell> cells = determinePrinterCells(layout, nudges, metrics);
    std::vector<CellRect> rects;
    rects.reserve(cells.size());
    // Element 0 is copied too, so index n still means cell n.
    for (const PrinterCell &cell : cells)
        rects.push_back(cell.text);
    return rects;
}
