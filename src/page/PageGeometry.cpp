/*
 * Converts a layout's lengths, held in thousandths of an inch, into zoomed screen pixels, and
 * places each cell's corner, outline and text rectangle and any decoration bars from them. Each
 * length goes through screenPixels or designPixels and then applyZoom on its own, so a sum of
 * converted lengths can differ from a converted sum. Positions are summed in qint64 and clamped
 * before narrowing to int.
 */
#include "page/PageGeometry.h"

#include <algorithm>

#include "platform/LengthConversion.h"

namespace {

// Sums stay well inside int even for absurd layouts, so nothing overflows.
constexpr qint64 CoordinateLimit = 1'000'000'000;

int clamped(qint64 value)
{
    // A sum of 3,000,000,000 becomes 1,000,000,000; negative sums are held at the same limit below
    // zero.
    return static_cast<int>(std::clamp(value, -CoordinateLimit, CoordinateLimit));
}

} // namespace

PageGeometry::PageGeometry(int pixelsPerInch, int zoom)
    : m_ppi(pixelsPerInch)
    , m_zoom(zoom)
{
}

int PageGeometry::length(int thousandths) const
{
    return applyZoom(screenPixels(thousandths, m_ppi), m_zoom);
}

int PageGeometry::design(int n) const
{
    return applyZoom(designPixels(n, m_ppi), m_zoom);
}

QSize PageGeometry::pageSize(const LabelLayout &layout) const
{
    // A negative page width or height gives a size of 0, not a negative one.
    return QSize(std::max(0, length(layout.pageWidth)), std::max(0, length(layout.pageHeight)));
}

std::vector<PageGeometry::Cell> PageGeometry::cells(const LabelLayout &layout) const
{
    const qint64 w = length(layout.labelWidth);
    const qint64 h = length(layout.labelHeight);
    const qint64 hp = length(layout.horizontalPitch);
    const qint64 vp = length(layout.verticalPitch);
    const qint64 lm = length(layout.leftMargin);
    const qint64 tm = length(layout.topMargin);
    const qint64 cg = length(layout.columnGap);
    const qint64 rg = length(layout.rowGap);
    // The gaps apply from the middle on: with numberAcross 5, halfAcross is 2, so columns c = 2, 3
    // and 4 are moved right by the column gap.
    const int halfAcross = layout.numberAcross / 2;
    const int halfDown = layout.numberDown / 2;
    const qint64 textLeft = length(layout.textLeft);
    const qint64 textTop = length(layout.textTop);
    const qint64 textRight = length(layout.textRight);
    // The text area's bottom is raised by two design pixels, and by one more pixel below 100%
    // zoom.
    const qint64 textBottom = length(layout.textBottom) - design(2) - (m_zoom < 100 ? 1 : 0);

    std::vector<Cell> cells;
    for (int r = 0; r < layout.numberDown; ++r) {
        for (int c = 0; c < layout.numberAcross; ++c) {
            // The limit can end the layout partway through a row.
            if (cells.size() >= std::size_t(LabelLayout::MaxCells))
                return cells;
            // hp is qint64, so c * hp is computed in 64 bits.
            qint64 x = lm + c * hp;
            if (c + 1 > halfAcross && cg > 0)
                x += cg;
            qint64 y = tm + r * vp;
            if (r + 1 > halfDown && rg > 0)
                y += rg;
            Cell cell;
            // Row by row: with numberAcross 3, the cell at r = 1, c = 0 is number 4.
            cell.number = r * layout.numberAcross + c + 1;
            cell.x = clamped(x);
            cell.y = clamped(y);
            cell.outline = {clamped(x), clamped(y), clamped(x + w), clamped(y + h)};
            cell.textRect = {clamped(x + textLeft), clamped(y + textTop), clamped(x + textRight),
                          clamped(y + textBottom)};
            cells.push_back(cell);
        }
    }
    return cells;
}

std::vector<CellRect> PageGeometry::decorations(LabelLayout::Decoration decoration, int x, int y) const
{
    // A bar in pixels of the 96-per-inch design, relative to the cell's corner.
    struct DesignRect
    {
        int left, top, right, bottom;
    };
    static constexpr DesignRect TabBars[] = {{1, 5, 16, 16},   {19, 5, 161, 16}, {167, 5, 306, 16},
                                        {311, 5, 329, 16}, {0, 38, 16, 39},  {311, 38, 329, 39}};
    static constexpr DesignRect TopBar[] = {{1, 5, 329, 16}};

    std::vector<CellRect> bars;
    // Each edge is converted with design() separately and offset by the cell's corner.
    auto add = [&](const DesignRect &d) {
        bars.push_back({x + design(d.left), y + design(d.top), x + design(d.right), y + design(d.bottom)});
    };
    // Any other decoration gives an empty list.
    if (decoration == LabelLayout::Decoration::Tabs) {
        for (const DesignRect &d : TabBars)
            add(d);
    } else if (decoration == LabelLayout::Decoration::Bar) {
        for (const DesignRect &d : TopBar)
            add(d);
    }
    return bars;
}

CellRect PageGeometry::selectionFrame(const CellRect &textRect)
{
    return {textRect.left - 1, textRect.top - 1, textRect.right + 2, textRect.bottom + 2};
}
