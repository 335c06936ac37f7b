#include <gtest/gtest.h>

#include "sheet/PageGeometry.h"
#include "SheetTestLayouts.h"

namespace {

TEST(PageGeometry, LengthsConvertAtTheScreenResolutionAndZoom)
{
    const struct {
        int ppi, zoom, thousandths, pixels;
    } cases[] = {
        {96, 100, 2625, 251}, {96, 100, 500, 47}, {120, 100, 2625, 314}, {120, 100, 500, 59},
        {96, 100, 1000, 95},  {96, 90, 2625, 225}, {96, 60, 0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PageGeometry(c.ppi, c.zoom).Length(c.thousandths), c.pixels)
            << c.ppi << " PPI " << c.zoom << "% " << c.thousandths;
    // 100 design pixels at 60% are 59, not 60.
    EXPECT_EQ(PageGeometry(96, 60).Design(100), 59);
    EXPECT_EQ(PageGeometry(96, 90).Design(2), 1);
    EXPECT_EQ(PageGeometry(120, 100).Design(2), 2);
}

TEST(PageGeometry, CellsLieAtMarginPlusPitchRowByRow)
{
    const TLabelLayoutRecord l = ThirtyUp();
    const auto cells = PageGeometry(96, 100).Cells(l);
    ASSERT_EQ(cells.size(), 30u);
    EXPECT_EQ(cells[0].rTotal, (CellRect{47, 47, 47 + 251, 47 + 95}));
    // cell 5: row 1, column 1; each pitch converted once, then multiplied
    EXPECT_EQ(cells[4].number, 5);
    EXPECT_EQ(cells[4].x, 47 + 1 * 263);
    EXPECT_EQ(cells[4].y, 47 + 1 * 95);
    EXPECT_EQ(cells[29].number, 30);
    EXPECT_EQ(cells[29].x, 47 + 2 * 263);
}

TEST(PageGeometry, TextRectangleBottomAtEachZoom)
{
    const TLabelLayoutRecord l = ThirtyUp();
    const struct {
        int ppi, zoom, less;
    } cases[] = {{96, 100, 2}, {96, 90, 2}, {120, 100, 2}, {96, 60, 2}, {120, 80, 2}};
    for (const auto &c : cases) {
        const PageGeometry g(c.ppi, c.zoom);
        const auto cell = g.Cells(l)[0];
        EXPECT_EQ(cell.rFree.Bottom, cell.y + g.Length(l.TextBottom) - c.less) << c.ppi << " " << c.zoom;
        EXPECT_EQ(cell.rFree.Left, cell.x + g.Length(l.TextLeft));
        EXPECT_EQ(cell.rFree.Top, cell.y + g.Length(l.TextTop));
        EXPECT_EQ(cell.rFree.Right, cell.x + g.Length(l.TextRight));
    }
}

TEST(PageGeometry, GapsShiftTheRightAndLowerHalvesOnlyWhenPositive)
{
    const struct {
        int across, gap;
        std::vector<bool> shifted;
    } cases[] = {
        {3, 500, {false, true, true}},
        {4, 500, {false, false, true, true}},
        {1, 500, {true}},
        {4, -500, {false, false, false, false}},
        {2, 5, {false, false}}, // converts to 0 pixels
    };
    const PageGeometry g(96, 100);
    for (const auto &c : cases) {
        TLabelLayoutRecord l = ThirtyUp();
        l.NumberAcross = c.across;
        l.NumberDown = c.across;
        l.ColumnGap = c.gap;
        l.RowGap = c.gap;
        const auto cells = g.Cells(l);
        for (int i = 0; i < c.across; ++i) {
            const int shift = c.shifted[i] ? g.Length(c.gap) : 0;
            // column i in row 0; row i in column 0
            EXPECT_EQ(cells[i].x, g.Length(500) + i * g.Length(2750) + shift) << c.across << " col " << i;
            EXPECT_EQ(cells[i * c.across].y, g.Length(500) + i * g.Length(1000) + shift)
                << c.across << " row " << i;
        }
    }
}

TEST(PageGeometry, DecorationBars)
{
    const PageGeometry at96(96, 100);
    const auto tabs = at96.Decorations(1, 10, 20);
    ASSERT_EQ(tabs.size(), 6u);
    EXPECT_EQ(tabs[0], (CellRect{11, 25, 26, 36}));
    EXPECT_EQ(tabs[3], (CellRect{10 + 311, 25, 10 + 329, 36}));
    EXPECT_EQ(tabs[4], (CellRect{10, 58, 26, 59}));
    const auto bar = at96.Decorations(2, 10, 20);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0], (CellRect{11, 25, 10 + 329, 36}));
    EXPECT_EQ(PageGeometry(120, 100).Decorations(1, 0, 0)[3].Right, 411);
    EXPECT_EQ(PageGeometry(120, 100).Decorations(2, 0, 0)[0].Right, 411);
    EXPECT_TRUE(at96.Decorations(0, 0, 0).empty());
    EXPECT_TRUE(at96.Decorations(3, 0, 0).empty());
}

TEST(PageGeometry, PageSizeAndAbsurdLayoutsStaySafe)
{
    const PageGeometry g(96, 100);
    EXPECT_EQ(g.PageSize(ThirtyUp()), QSize(816, 1055));
    TLabelLayoutRecord l = ThirtyUp();
    l.PageWidth = -5000;
    l.LeftMargin = 2147483647;
    l.HorizontalPitch = 2147483647;
    l.NumberAcross = 200;
    l.NumberDown = 1000;
    EXPECT_EQ(g.PageSize(l).width(), 0);
    const auto cells = g.Cells(l);
    EXPECT_EQ(cells.size(), 200u);
    EXPECT_LE(cells.back().rTotal.Right, 1'000'000'000);
}

} // namespace
