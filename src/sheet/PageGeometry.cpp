/*
 * Converts a layout record's lengths, given in thousandths, into screen pixels at the given pixels
 * per inch and magnification. From them it lays out each label cell's outer and text rectangles
 * row by row. Positions are summed in qint64 and clamped to ±1e9 before narrowing to int.
 * Decorations places fixed design-unit rectangles relative to a point, and SelectionFrame widens a
 * text rectangle into its highlight frame.
 */
#include "sheet/PageGeometry.h"

#include <algorithm>

#include "platform/LengthConversion.h"

namespace {

// Sums stay well inside int even for absurd layouts, so nothing overflows.
constexpr qint64 kCoordinateLimit = 1'000'000'000;

int Clamped(qint64 value)
{
    // The ±1e9 bound lies well inside int's range, so the narrowing cast cannot wrap.
    return static_cast<int>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

} // namespace

PageGeometry::PageGeometry(int pixelsPerInch, int magnification)
    : m_ppi(pixelsPerInch)
    , m_magnification(magnification)
{
}

int PageGeometry::Length(int thousandths) const
{
    return Magnify(ScreenPixels(thousandths, m_ppi), m_magnification);
}

int PageGeometry::Design(int n) const
{
    return Magnify(DesignPixels(n, m_ppi), m_magnification);
}

QSize PageGeometry::PageSize(const TLabelLayoutRecord &layout) const
{
    // A negative page length yields a zero dimension.
    return QSize(std::max(0, Length(layout.PageWidth)), std::max(0, Length(layout.PageHeight)));
}

std::vector<PageGeometry::Cell> PageGeometry::Cells(const TLabelLayoutRecord &layout) const
{
    const qint64 w = Length(layout.LabelWidth);
    const qint64 h = Length(layout.LabelHeight);
    const qint64 hp = Length(layout.HorizontalPitch);
    const qint64 vp = Length(layout.VerticalPitch);
    const qint64 lm = Length(layout.LeftMargin);
    const qint64 tm = Length(layout.TopMargin);
    const qint64 cg = Length(layout.ColumnGap);
    const qint64 rg = Length(layout.RowGap);
    // Columns past the first half get the column gap: with 3 across, half is 1 and columns 2 and 3
    // shift; with 4 across, columns 3 and 4 shift. Rows work the same way.
    const int halfAcross = layout.NumberAcross / 2;
    const int halfDown = layout.NumberDown / 2;
    const qint64 textLeft = Length(layout.TextLeft);
    const qint64 textTop = Length(layout.TextTop);
    const qint64 textRight = Length(layout.TextRight);
    // The text bottom is pulled in by two design units, plus one more pixel below 100%
    // magnification.
    const qint64 textBottom = Length(layout.TextBottom) - Design(2) - (m_magnification < 100 ? 1 : 0);

    std::vector<Cell> cells;
    for (int r = 0; r < layout.NumberDown; ++r) {
        for (int c = 0; c < layout.NumberAcross; ++c) {
            // Stops at MaxCells even when rows times columns is larger.
            if (cells.size() >= std::size_t(TLabelLayoutRecord::MaxCells))
                return cells;
            qint64 x = lm + c * hp;
            if (c + 1 > halfAcross && cg > 0)
                x += cg;
            qint64 y = tm + r * vp;
            if (r + 1 > halfDown && rg > 0)
                y += rg;
            Cell cell;
            // Numbering is 1-based and row-major: with 3 across, row 1 column 0 is cell 4.
            cell.number = r * layout.NumberAcross + c + 1;
            cell.x = Clamped(x);
            cell.y = Clamped(y);
            cell.rTotal = {Clamped(x), Clamped(y), Clamped(x + w), Clamped(y + h)};
            cell.rFree = {Clamped(x + textLeft), Clamped(y + textTop), Clamped(x + textRight),
                          Clamped(y + textBottom)};
            cells.push_back(cell);
        }
    }
    return cells;
}

std::vector<CellRect> PageGeometry::Decorations(int decorationKind, int x, int y) const
{
    struct Design4
    {
        int left, top, right, bottom;
    };
    static constexpr Design4 kTabs[] = {{1, 5, 16, 16},   {19, 5, 161, 16}, {167, 5, 306, 16},
                                        {311, 5, 329, 16}, {0, 38, 16, 39},  {311, 38, 329, 39}};
    static constexpr Design4 kBar[] = {{1, 5, 329, 16}};

    std::vector<CellRect> bars;
    auto add = [&](const Design4 &d) {
        // Each design coordinate is scaled on its own, then offset by x and y.
        bars.push_back({x + Design(d.left), y + Design(d.top), x + Design(d.right), y + Design(d.bottom)});
    };
    // Kind 1 gives the six tab rectangles, kind 2 the single bar, and any other kind an empty
    // list.
    if (decorationKind == 1) {
        for (const Design4 &d : kTabs)
            add(d);
    } else if (decorationKind == 2) {
        for (const Design4 &d : kBar)
            add(d);
    }
    return bars;
}

CellRect PageGeometry::SelectionFrame(const CellRect &rFree)
{
    // The frame lies one pixel outside the text rectangle on the left and top, and two pixels
    // outside on the right and bottom.
    return {rFree.Left - 1, rFree.Top - 1, rFree.Right + 2, rFree.Bottom + 2};
}
