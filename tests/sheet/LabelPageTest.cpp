/*
 * Checks how a label page takes on layouts by name from a layout table, which cells it keeps, and
 * which signals each change raises. applyLayoutNamed either keeps the cells that both layouts
 * share or empties them all. It matches names in any letter case, takes the last match, and
 * refuses a layout of over 200 cells without touching the page. fill and textOf give each cell a
 * text naming its number, so kept cells can be told apart.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>

#include "platform/QuillaneError.h"
#include "richtext/RichText.h"
#include "page/LabelPage.h"
#include "page/LabelPageFile.h"
#include "page/LayoutTable.h"
#include "SheetTestLayouts.h"

namespace {

class LabelPageTest : public ::testing::Test
{
protected:
    // Cells are numbered from 1, so fill(30) writes "cell 1" to "cell 30" into cells 1 to 30.
    void fill(int count)
    {
        for (int k = 1; k <= count; ++k)
            *page.cellText(k) = RichText::fromPlainText(QStringLiteral("cell %1").arg(k));
    }

    QString textOf(int k) const { return page.cellText(k)->plainText(); }

    LabelPage page;
    LayoutTable layouts = testLayoutTable();
};

TEST_F(LabelPageTest, ApplyLayoutKeepingContentsKeepsTheCommonCells)
{
    page.applyLayoutNamed(layouts, QStringLiteral("Test"), false);
    ASSERT_EQ(page.labelsPerPage(), 30);
    fill(30);
    page.applyLayoutNamed(layouts, QStringLiteral("Ten"), true);
    EXPECT_EQ(page.labelsPerPage(), 10);
    EXPECT_EQ(page.layoutDescription(), QStringLiteral("Ten"));
    // The move to 10 cells kept cells 1 to 10; coming back to 30 brings cells 11 to 30 in empty,
    // so their old texts are gone.
    page.applyLayoutNamed(layouts, QStringLiteral("Test"), true);
    ASSERT_EQ(page.labelsPerPage(), 30);
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(textOf(k), QStringLiteral("cell %1").arg(k));
    for (int k = 11; k <= 30; ++k)
        EXPECT_TRUE(page.cellText(k)->isEmpty()) << k;
}

TEST_F(LabelPageTest, ApplyLayoutWithoutKeepingEmptiesEveryCell)
{
    page.applyLayoutNamed(layouts, QStringLiteral("Test"), false);
    fill(30);
    // Without keeping, even cells 1 to 10, which both layouts have, come out empty.
    page.applyLayoutNamed(layouts, QStringLiteral("Ten"), false);
    for (int k = 1; k <= 10; ++k)
        EXPECT_TRUE(page.cellText(k)->isEmpty()) << k;
}

TEST_F(LabelPageTest, ApplyLayoutFindsTheLastMatchInAnyCaseAndIgnoresUnknownNames)
{
    // reserved21 of 2 shows that the later "dup" in the table was the one applied.
    page.applyLayoutNamed(layouts, QStringLiteral("dup"), false);
    EXPECT_EQ(page.layout().reserved21, 2);
    EXPECT_EQ(page.labelsPerPage(), 30);
    page.applyLayoutNamed(layouts, QStringLiteral("ten"), false);
    EXPECT_EQ(page.layoutDescription(), QStringLiteral("Ten"));
    // An unknown name changes nothing: the layout and its 10 cells stay.
    page.applyLayoutNamed(layouts, QStringLiteral("no such layout"), false);
    EXPECT_EQ(page.layoutDescription(), QStringLiteral("Ten"));
    EXPECT_EQ(page.labelsPerPage(), 10);
}

TEST_F(LabelPageTest, ALayoutOfMoreThan200CellsIsRefusedAndNothingIsLost)
{
    page.applyLayoutNamed(layouts, QStringLiteral("Test"), false);
    fill(30);
    // Tried both with and without keeping. Either way the refusal names the layout and its 210
    // cells, and all 30 filled cells stay.
    for (bool keep : {false, true}) {
        try {
            page.applyLayoutNamed(layouts, QStringLiteral("Big"), keep);
            ADD_FAILURE() << "no error";
        } catch (const QuillaneError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("\"Big\""))) << error.what();
            EXPECT_TRUE(error.message().contains(QStringLiteral("210"))) << error.what();
        }
        EXPECT_EQ(page.layoutDescription(), QStringLiteral("Test"));
        ASSERT_EQ(page.labelsPerPage(), 30);
        EXPECT_EQ(textOf(30), QStringLiteral("cell 30"));
    }
}

TEST_F(LabelPageTest, CellTextOnlyInsideThePage)
{
    page.applyLayoutNamed(layouts, QStringLiteral("Ten"), false);
    // Valid numbers run from 1 to labelsPerPage; outside that range cellText gives null.
    EXPECT_EQ(page.cellText(0), nullptr);
    EXPECT_EQ(page.cellText(11), nullptr);
    EXPECT_NE(page.cellText(10), nullptr);
}

// Views follow the page through its signals: each change raises its own, and a page file
// that cannot be read raises none (the page is as it was).
TEST_F(LabelPageTest, EveryChangeRaisesItsSignalAndAFailedReadNone)
{
    page.applyLayoutNamed(layouts, QStringLiteral("Test"), false);
    fill(30);
    const QByteArray valid = page.writeBytes();
    // The cases run in order on one page, so each sees what the one before left. Cell 31 lies
    // outside the 30-cell page, and the unknown name, which comes after the switch to Ten, is
    // still expected to raise layoutChanged once.
    const struct
    {
        const char *what;
        std::function<void()> change;
        QList<int> cellsChanged;
        int layoutsChanged;
        int clears;
    } cases[] = {
        {"a cell's text set", [&] { page.setCellText(3, RichText::fromPlainText(QStringLiteral("new"))); }, {3}, 0, 0},
        {"a cell the page lacks", [&] { page.setCellText(31, RichText()); }, {}, 0, 0},
        {"another layout keeping the contents", [&] { page.applyLayoutNamed(layouts, QStringLiteral("Ten"), true); }, {}, 1, 0},
        {"an unknown layout name", [&] { page.applyLayoutNamed(layouts, QStringLiteral("none"), true); }, {}, 1, 0},
        {"a page read", [&] { page.readBytes(valid); }, {}, 1, 0},
        {"a damaged page read", [&] { EXPECT_THROW(page.readBytes(valid.left(40)), QuillaneError); }, {}, 0, 0},
        {"a layout too large", [&] { EXPECT_THROW(page.applyLayoutNamed(layouts, QStringLiteral("Big"), true), QuillaneError); }, {}, 0, 0},
        {"every cell cleared", [&] { page.resetAllCells(); }, {}, 0, 1},
        {"the cells from 5 cleared", [&] { page.resetCellsFrom(5); }, {}, 0, 1},
    };
    for (const auto &c : cases) {
        // Spies made fresh for each case count only that case's signals; cellChanged carries the
        // cell number as its first argument.
        QSignalSpy cells(&page, &LabelPage::cellChanged);
        QSignalSpy layoutSpy(&page, &LabelPage::layoutChanged);
        QSignalSpy cleared(&page, &LabelPage::cellsCleared);
        c.change();
        QList<int> changed;
        for (const QList<QVariant> &arguments : cells)
            changed.push_back(arguments.at(0).toInt());
        EXPECT_EQ(changed, c.cellsChanged) << c.what;
        EXPECT_EQ(layoutSpy.count(), c.layoutsChanged) << c.what;
        EXPECT_EQ(cleared.count(), c.clears) << c.what;
    }
    EXPECT_EQ(page.layoutDescription(), QStringLiteral("Test")); // the damaged read left the page read before it
}

} // namespace
