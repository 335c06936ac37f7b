/*
 * Checks PageGeometry, which turns a label layout's thousandths of an inch into screen pixels for
 * a given screen PPI and zoom percentage. The tests cover single lengths, each cell's outline and
 * text rectangle, the shift that column and row gaps add, the tab and bar decorations drawn from a
 * given origin, the decoration read from a stored number, and the page size of layouts with
 * out-of-range values. The expected pixels sit at or just under the exact product: 2.625 inches at
 * 96 PPI is exactly 252, but the test expects 251.
 */
#include <gtest/gtest.h>

#include "page/PageGeometry.h"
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
        EXPECT_EQ(PageGeometry(c.ppi, c.zoom).length(c.thousandths), c.pixels)
            << c.ppi << " PPI " << c.zoom << "% " << c.thousandths;
    // 100 design pixels at 60% are 59, not 60.
    EXPECT_EQ(PageGeometry(96, 60).design(100), 59);
    // Design pixels scale by zoom alone: at 120 PPI and 100% a length of 2 stays 2, while at 90%
    // it drops to 1.
    EXPECT_EQ(PageGeometry(96, 90).design(2), 1);
    EXPECT_EQ(PageGeometry(120, 100).design(2), 2);
}

TEST(PageGeometry, CellsLieAtMarginPlusPitchRowByRow)
{
    const LabelLayout l = thirtyUp();
    const auto cells = PageGeometry(96, 100).cells(l);
    ASSERT_EQ(cells.size(), 30u);
    EXPECT_EQ(cells[0].outline, (CellRect{47, 47, 47 + 251, 47 + 95}));
    // cell 5: row 1, column 1; each pitch converted once, then multiplied
    EXPECT_EQ(cells[4].number, 5);
    // 263 and 95 are the 2750- and 1000-thousandth pitches at 96 PPI, and 47 is the 500-thousandth
    // margin.
    EXPECT_EQ(cells[4].x, 47 + 1 * 263);
    EXPECT_EQ(cells[4].y, 47 + 1 * 95);
    EXPECT_EQ(cells[29].number, 30);
    EXPECT_EQ(cells[29].x, 47 + 2 * 263);
}

TEST(PageGeometry, TextRectangleBottomAtEachZoom)
{
    const LabelLayout l = thirtyUp();
    const struct {
        int ppi, zoom, less;
    } cases[] = {{96, 100, 2}, {96, 90, 2}, {120, 100, 2}, {96, 60, 2}, {120, 80, 2}};
    for (const auto &c : cases) {
        const PageGeometry g(c.ppi, c.zoom);
        const auto cell = g.cells(l)[0];
        // At every resolution and zoom the text rectangle's bottom sits two pixels above the
        // converted text bottom, while its other three edges match their converted offsets
        // exactly.
        EXPECT_EQ(cell.textRect.bottom, cell.y + g.length(l.textBottom) - c.less) << c.ppi << " " << c.zoom;
        EXPECT_EQ(cell.textRect.left, cell.x + g.length(l.textLeft));
        EXPECT_EQ(cell.textRect.top, cell.y + g.length(l.textTop));
        EXPECT_EQ(cell.textRect.right, cell.x + g.length(l.textRight));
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
        LabelLayout l = thirtyUp();
        l.numberAcross = c.across;
        l.numberDown = c.across;
        l.columnGap = c.gap;
        l.rowGap = c.gap;
        const auto cells = g.cells(l);
        for (int i = 0; i < c.across; ++i) {
            // Only indices from across / 2 onward move, by the converted gap: with 3 that is
            // indices 1 and 2, with 4 indices 2 and 3, and with one column index 0; a negative gap
            // moves nothing.
            const int shift = c.shifted[i] ? g.length(c.gap) : 0;
            // column i in row 0; row i in column 0
            EXPECT_EQ(cells[i].x, g.length(500) + i * g.length(2750) + shift) << c.across << " col " << i;
            EXPECT_EQ(cells[i * c.across].y, g.length(500) + i * g.length(1000) + shift)
                << c.across << " row " << i;
        }
    }
}

TEST(PageGeometry, DecorationBars)
{
    const PageGeometry at96(96, 100);
    const auto tabs = at96.decorations(LabelLayout::Decoration::Tabs, 10, 20);
    ASSERT_EQ(tabs.size(), 6u);
    // Tabs are placed from the origin (10, 20): the first spans x 11 to 26 and y 25 to 36, and the
    // one at index 4 is a one-pixel-high strip at y 58.
    EXPECT_EQ(tabs[0], (CellRect{11, 25, 26, 36}));
    EXPECT_EQ(tabs[3], (CellRect{10 + 311, 25, 10 + 329, 36}));
    EXPECT_EQ(tabs[4], (CellRect{10, 58, 26, 59}));
    const auto bar = at96.decorations(LabelLayout::Decoration::Bar, 10, 20);
    ASSERT_EQ(bar.size(), 1u);
    // The single bar runs from the first tab's left edge to the right edge of the tab at index 3,
    // at the same height.
    EXPECT_EQ(bar[0], (CellRect{11, 25, 10 + 329, 36}));
    // At 120 PPI that shared right edge moves to 411 for both kinds.
    EXPECT_EQ(PageGeometry(120, 100).decorations(LabelLayout::Decoration::Tabs, 0, 0)[3].right, 411);
    EXPECT_EQ(PageGeometry(120, 100).decorations(LabelLayout::Decoration::Bar, 0, 0)[0].right, 411);
    EXPECT_TRUE(at96.decorations(LabelLayout::Decoration::None, 0, 0).empty());
}

// The file's number for the decoration: 1 tabs, 2 a bar, anything else nothing at all.
TEST(PageGeometry, DecorationOfAStoredKind)
{
    const struct
    {
        std::int32_t stored;
        LabelLayout::Decoration decoration;
    } cases[] = {{0, LabelLayout::Decoration::None}, {1, LabelLayout::Decoration::Tabs},
                 {2, LabelLayout::Decoration::Bar},  {3, LabelLayout::Decoration::None},
                 {-1, LabelLayout::Decoration::None}};
    for (const auto &c : cases) {
        LabelLayout layout;
        layout.decorationKind = c.stored;
        EXPECT_EQ(layout.decoration(), c.decoration) << c.stored;
    }
}

TEST(PageGeometry, PageSizeAndAbsurdLayoutsStaySafe)
{
    const PageGeometry g(96, 100);
    EXPECT_EQ(g.pageSize(thirtyUp()), QSize(816, 1055));
    LabelLayout l = thirtyUp();
    l.pageWidth = -5000;
    l.leftMargin = 2147483647;
    l.horizontalPitch = 2147483647;
    l.numberAcross = 200;
    l.numberDown = 1000;
    // A negative page width yields width 0, margin and pitch at the int maximum must not push the
    // last right edge past a billion, and 200 across by 1000 down yields only 200 cells.
    EXPECT_EQ(g.pageSize(l).width(), 0);
    const auto cells = g.cells(l);
    EXPECT_EQ(cells.size(), 200u);
    EXPECT_LE(cells.back().outline.right, 1'000'000'000);
}

} // namespace
