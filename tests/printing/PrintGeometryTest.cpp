/*
 * Checks determinePrinterRectangles against hand-worked pixel rectangles for the thirty-label
 * layout. Each table case starts from thirtyLabelLayout, may alter it through change, and compares
 * one 1-based cell of the returned vector, whose size must be one more than the number of labels.
 * Further tests check the painted size of cell 1, and that a damaged layout gives either no cells
 * or coordinates that stay bounded.
 */
#include <gtest/gtest.h>

#include <functional>

#include "printing/PrintGeometry.h"
#include "PrintTestSupport.h"

namespace {

// One worked case. When change is empty, the layout is used as thirtyLabelLayout returns it; cell
// indexes the result, where index 0 is not a label.
struct GeometryCase
{
    const char *name;
    std::function<void(LabelLayout &)> change;
    PrinterNudges nudges;
    PrinterMetrics metrics;
    int cell;
    CellRect expected;
};

// 600 dpi both ways, with printable-area offsets of 100 pixels. The "no offsets" case shows that
// the offset is subtracted: the left edge of cell 1 moves from 171 to 71.
const PrinterMetrics k600{600, 600, 100, 100};

// Sets the number of labels across and the column gap for the gap cases.
void across(LabelLayout &l, int across, int gap)
{
    l.numberAcross = across;
    l.columnGap = gap;
}

// Hand-worked values: positions come from the converted pitches and margins, each
// conversion one pixel short when the exact product is whole.
const GeometryCase Cases[] = {
    {"first cell", nullptr, {}, k600, 1, {71, 228, 1556, 828}},
    {"cell to the right", nullptr, {}, k600, 2, {1720, 228, 3205, 828}},
    {"cell below", nullptr, {}, k600, 4, {71, 827, 1556, 1427}},
    {"top margin nudge 10", nullptr, {10, 0, 0, 0}, k600, 1, {71, 235, 1556, 835}},
    {"left margin nudge to the paper edge", nullptr, {0, -188, 0, 0}, k600, 1, {-41, 228, 1444, 828}},
    {"horizontal spacing 10", nullptr, {0, 0, 0, 10}, k600, 2, {1727, 228, 3212, 828}},
    {"vertical spacing -5", nullptr, {0, 0, -5, 0}, k600, 4, {71, 824, 1556, 1424}},
    {"300 x 600 dpi, offsets 50 and 25", nullptr, {}, {300, 600, 50, 25}, 2, {859, 303, 1602, 903}},
    {"no offsets", nullptr, {}, {600, 600, 0, 0}, 1, {171, 328, 1656, 928}},
    {"3 across, gap: column 1 stays", [](auto &l) { across(l, 3, 125); }, {}, k600, 1, {71, 228, 1556, 828}},
    {"3 across, gap: column 2 moves", [](auto &l) { across(l, 3, 125); }, {}, k600, 2, {1794, 228, 3279, 828}},
    {"3 across, gap: column 3 moves", [](auto &l) { across(l, 3, 125); }, {}, k600, 3, {3443, 228, 4928, 828}},
    {"4 across, gap: column 2 stays", [](auto &l) { across(l, 4, 125); }, {}, k600, 2, {1720, 228, 3205, 828}},
    {"4 across, gap: column 3 moves", [](auto &l) { across(l, 4, 125); }, {}, k600, 3, {3443, 228, 4928, 828}},
    {"negative gap shifts nothing", [](auto &l) { across(l, 3, -125); }, {}, k600, 3, {3369, 228, 4854, 828}},
    {"gap below one pixel shifts nothing", [](auto &l) { across(l, 3, 1); }, {}, k600, 2, {1720, 228, 3205, 828}},
    {"one column: the only column moves", [](auto &l) { across(l, 1, 125); }, {}, k600, 1, {145, 228, 1630, 828}},
    {"row gap: row 5 stays", [](auto &l) { l.rowGap = 250; }, {}, k600, 13, {71, 2624, 1556, 3224}},
    {"row gap: row 6 moves", [](auto &l) { l.rowGap = 250; }, {}, k600, 16, {71, 3372, 1556, 3972}},
};

TEST(PrinterRectangles, WorkedExamples)
{
    // The gap cases put the shift before column numberAcross / 2 + 1. With 3 across, columns 2 and
    // 3 both move by 74 pixels (1720 to 1794, 3369 to 3443); with 4 across only column 3 onward
    // moves. Rows work the same way: of 10 rows, the rows from the sixth move.
    for (const GeometryCase &c : Cases) {
        SCOPED_TRACE(c.name);
        LabelLayout layout = thirtyLabelLayout();
        if (c.change)
            c.change(layout);
        const std::vector<CellRect> rects = determinePrinterRectangles(layout, c.nudges, c.metrics);
        // Index 0 is unused, so thirty labels give 31 rectangles.
        ASSERT_EQ(rects.size(), std::size_t(layout.numberAcross * layout.numberDown + 1));
        EXPECT_EQ(rects[std::size_t(c.cell)], c.expected);
    }
}

TEST(PrinterRectangles, PaintedWidthAndHeightLimitOfTheFirstCell)
{
    const std::vector<CellRect> rects = determinePrinterRectangles(thirtyLabelLayout(), {}, k600);
    // Right and bottom are inclusive, so 1556 - 71 + 1 gives the 1486 pixel width and 828 - 228 +
    // 1 gives the 601 pixel height.
    EXPECT_EQ(rects[1].right - rects[1].left + 1, 1486);
    EXPECT_EQ(rects[1].bottom - rects[1].top + 1, 601);
}

TEST(PrinterRectangles, DamagedLayoutsGiveNoCellsOrStayInRange)
{
    LabelLayout tooMany = thirtyLabelLayout();
    tooMany.numberDown = 100;
    // A grid of 300 labels, more than the page is laid out for, gives only the unused entry 0.
    EXPECT_EQ(determinePrinterRectangles(tooMany, {}, k600).size(), 1u);

    LabelLayout extreme = thirtyLabelLayout();
    extreme.horizontalPitch = INT32_MAX;
    extreme.leftMargin = INT32_MAX;
    extreme.textRight = INT32_MIN;
    // An extreme pitch, margin and text edge, plus nudges of 500, must not overflow. The result
    // still has 31 entries, and the edges of cell 3 stay within plus or minus 2^30.
    const std::vector<CellRect> rects = determinePrinterRectangles(extreme, {500, 500, 500, 500}, k600);
    ASSERT_EQ(rects.size(), 31u);
    EXPECT_LE(rects[3].left, 1 << 30);
    EXPECT_GE(rects[3].right, -(1 << 30));
}

} // namespace
