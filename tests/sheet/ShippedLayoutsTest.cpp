#include <gtest/gtest.h>

#include "sheet/TLabelLayoutTable.h"

namespace {

// The layout file the build generates from data/layouts.tsv.
TEST(ShippedLayouts, EveryLayoutFitsOnItsPage)
{
    const TLabelLayoutTable table = LoadLLOFile(QStringLiteral(SHIPPED_LAYOUT_FILE));
    ASSERT_GT(table.LayoutCount(), 0);
    for (int n = 1; n <= table.LayoutCount(); ++n) {
        const TLabelLayoutRecord &l = table.Layout(n);
        SCOPED_TRACE(l.LayoutName.toStdString());
        EXPECT_FALSE(l.LayoutName.isEmpty());
        EXPECT_TRUE(l.NumberAcross >= 1 && l.NumberDown >= 1 && l.FitsOnPanel());
        const bool portrait = l.PaperSize == 0 || l.PaperSize == 1;
        const int letterShort = 8500, letterLong = 11000, a4Short = 8268, a4Long = 11693;
        switch (l.PaperSize) {
        case 0: case 2:
            EXPECT_EQ(l.PageWidth, portrait ? letterShort : letterLong);
            EXPECT_EQ(l.PageHeight, portrait ? letterLong : letterShort);
            break;
        case 1: case 3:
            EXPECT_EQ(l.PageWidth, portrait ? a4Short : a4Long);
            EXPECT_EQ(l.PageHeight, portrait ? a4Long : a4Short);
            break;
        default:
            ADD_FAILURE() << "paper size " << l.PaperSize;
        }
        const int columnGap = l.ColumnGap > 0 ? l.ColumnGap : 0;
        const int rowGap = l.RowGap > 0 ? l.RowGap : 0;
        EXPECT_GE(l.LeftMargin, 0);
        EXPECT_GE(l.TopMargin, 0);
        EXPECT_GE(l.HorizontalPitch, l.NumberAcross > 1 ? l.LabelWidth : 0);
        EXPECT_GE(l.VerticalPitch, l.NumberDown > 1 ? l.LabelHeight : 0);
        EXPECT_LE(l.LeftMargin + (l.NumberAcross - 1) * l.HorizontalPitch + columnGap + l.LabelWidth, l.PageWidth);
        EXPECT_LE(l.TopMargin + (l.NumberDown - 1) * l.VerticalPitch + rowGap + l.LabelHeight, l.PageHeight);
        EXPECT_TRUE(0 < l.TextLeft && l.TextLeft < l.TextRight && l.TextRight < l.LabelWidth);
        EXPECT_TRUE(0 < l.TextTop && l.TextTop < l.TextBottom && l.TextBottom < l.LabelHeight);
    }
}

} // namespace
