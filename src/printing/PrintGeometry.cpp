#include "printing/PrintGeometry.h"

#include "platform/LengthConversion.h"

#include <QtGlobal>

std::vector<PrinterCell> DeterminePrinterCells(const TLabelLayoutRecord &layout, const PrinterNudges &nudges,
                                               const PrinterMetrics &metrics)
{
    std::vector<PrinterCell> cells(1);
    if (!layout.FitsOnPanel())
        return cells;
    const int dx = metrics.dpiX;
    const int dy = metrics.dpiY;
    // Damaged layouts and hand-edited nudges may hold any 32-bit value: positions are
    // formed in 64 bits and clamped rather than left to overflow.
    const auto clamp = [](qint64 v) { return int(qBound<qint64>(-(qint64(1) << 30), v, qint64(1) << 30)); };
    const auto sum = [&](int a, int b) { return clamp(qint64(a) + qint64(b)); };
    const int pitchX = PrinterPixels(sum(layout.HorizontalPitch, nudges.HorizontalSpacing), dx);
    const int pitchY = PrinterPixels(sum(layout.VerticalPitch, nudges.VerticalSpacing), dy);
    const int marginX = PrinterPixels(sum(layout.LeftMargin, nudges.LeftMarginNudge), dx);
    const int marginY = PrinterPixels(sum(layout.TopMargin, nudges.TopMarginNudge), dy);
    const int gapX = PrinterPixels(layout.ColumnGap, dx);
    const int gapY = PrinterPixels(layout.RowGap, dy);
    const int textLeft = PrinterPixels(layout.TextLeft, dx);
    const int textRight = PrinterPixels(layout.TextRight, dx);
    const int textTop = PrinterPixels(layout.TextTop, dy);
    const int textBottom = PrinterPixels(layout.TextBottom, dy);
    const int halfAcross = layout.NumberAcross / 2;
    const int halfDown = layout.NumberDown / 2;

    cells.reserve(std::size_t(layout.CellCount()) + 1);
    for (int r = 0; r < layout.NumberDown; ++r) {
        for (int c = 0; c < layout.NumberAcross; ++c) {
            qint64 x = qint64(c) * pitchX + marginX - metrics.offsetX;
            if (c + 1 > halfAcross && gapX > 0)
                x += gapX;
            qint64 y = qint64(r) * pitchY + marginY - metrics.offsetY;
            if (r + 1 > halfDown && gapY > 0)
                y += gapY;
            const CellRect text{clamp(x + textLeft), clamp(y + textTop), clamp(x + textRight),
                                clamp(y + textBottom + dy / 10)};
            cells.push_back(PrinterCell{clamp(x), clamp(y), text});
        }
    }
    return cells;
}

std::vector<CellRect> DeterminePrinterRectangles(const TLabelLayoutRecord &layout,
                                                 const PrinterNudges &nudges,
                                                 const PrinterMetrics &metrics)
{
    const std::vector<PrinterCell> cells = DeterminePrinterCells(layout, nudges, metrics);
    std::vector<CellRect> rects;
    rects.reserve(cells.size());
    for (const PrinterCell &cell : cells)
        rects.push_back(cell.text);
    return rects;
}
