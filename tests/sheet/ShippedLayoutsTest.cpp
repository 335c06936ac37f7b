/*
 * Loads the layout file the build made and checks each record on its own. Each record needs a
 * name, 1 or more labels across and down within the cell limit, and a page size that matches its
 * paper code. Its grid of labels must fit on the page, and its text rectangle must lie strictly
 * inside the label.
 */
#include <gtest/gtest.h>

#include "page/LayoutTable.h"

namespace {

// The layout file the build generates from data/layouts.tsv.
TEST(shippedLayouts, EveryLayoutFitsOnItsPage)
{
    const LayoutTable table = loadLayoutFile(QStringLiteral(SHIPPED_LAYOUT_FILE));
    ASSERT_GT(table.layoutCount(), 0);
    // Layouts are numbered from 1 to layoutCount.
    for (int n = 1; n <= table.layoutCount(); ++n) {
        const LabelLayout &l = table.layout(n);
        SCOPED_TRACE(l.name.toStdString());
        EXPECT_FALSE(l.name.isEmpty());
        EXPECT_TRUE(l.numberAcross >= 1 && l.numberDown >= 1 && l.withinCellLimit());
        // Codes 0 and 1 are portrait; 2 and 3 swap width and height, so code 2 expects 11000 by
        // 8500.
        const bool portrait = l.paperSize == 0 || l.paperSize == 1;
        const int letterShort = 8500, letterLong = 11000, a4Short = 8268, a4Long = 11693;
        switch (l.paperSize) {
        case 0: case 2:
            EXPECT_EQ(l.pageWidth, portrait ? letterShort : letterLong);
            EXPECT_EQ(l.pageHeight, portrait ? letterLong : letterShort);
            break;
        case 1: case 3:
            EXPECT_EQ(l.pageWidth, portrait ? a4Short : a4Long);
            EXPECT_EQ(l.pageHeight, portrait ? a4Long : a4Short);
            break;
        default:
            ADD_FAILURE() << "paper size " << l.paperSize;
        }
        // Negative gaps count as 0, so they cannot shrink the span checked below.
        const int columnGap = l.columnGap > 0 ? l.columnGap : 0;
        const int rowGap = l.rowGap > 0 ? l.rowGap : 0;
        EXPECT_GE(l.leftMargin, 0);
        EXPECT_GE(l.topMargin, 0);
        // Pitch must be at least the label size only when there is more than one label in that
        // direction; a single column's pitch never places a second label.
        EXPECT_GE(l.horizontalPitch, l.numberAcross > 1 ? l.labelWidth : 0);
        EXPECT_GE(l.verticalPitch, l.numberDown > 1 ? l.labelHeight : 0);
        // The sum is the far edge of the last column: margin, then the pitches before the last
        // label, the gap, and the label itself.
        EXPECT_LE(l.leftMargin + (l.numberAcross - 1) * l.horizontalPitch + columnGap + l.labelWidth, l.pageWidth);
        EXPECT_LE(l.topMargin + (l.numberDown - 1) * l.verticalPitch + rowGap + l.labelHeight, l.pageHeight);
        EXPECT_TRUE(0 < l.textLeft && l.textLeft < l.textRight && l.textRight < l.labelWidth);
        EXPECT_TRUE(0 < l.textTop && l.textTop < l.textBottom && l.textBottom < l.labelHeight);
    }
}

} // namespace
