#include <gtest/gtest.h>

#include <QTest>

#include "platform/QuillaneError.h"
#include "richtext/RichText.h"
#include "sheet/TQLNPagePanel.h"
#include "SheetTestLayouts.h"

namespace {

class PagePanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel.SetScreenPixelsPerInch(96);
        panel.SetLayoutTable(TestLayoutTable());
        QObject::connect(&panel, &TQLNPagePanel::ClickedInCellEvent,
                         [this](CellRect, CellRect, int k, RichText *holder) {
                             events.push_back(k);
                             holders.push_back(holder);
                         });
        QObject::connect(&panel, &TQLNPagePanel::OnClick, [this] { events.push_back(0); });
    }

    void Fill(int count)
    {
        for (int k = 1; k <= count; ++k)
            *panel.CellText(k) = RichText::FromPlainText(QStringLiteral("cell %1").arg(k));
    }

    QString Text(int k) const { return panel.CellText(k)->PlainText(); }

    TQLNPagePanel panel;
    std::vector<int> events; // cell numbers; 0 for OnClick
    std::vector<RichText *> holders;
};

TEST_F(PagePanel, ApplyLayoutKeepingContentsKeepsTheCommonCells)
{
    panel.ApplyLayout(QStringLiteral("Test"), false);
    ASSERT_EQ(panel.LabelsPerPage(), 30);
    Fill(30);
    panel.ApplyLayout(QStringLiteral("Ten"), true);
    EXPECT_EQ(panel.LabelsPerPage(), 10);
    EXPECT_EQ(panel.LayoutDescription(), QStringLiteral("Ten"));
    panel.ApplyLayout(QStringLiteral("Test"), true);
    ASSERT_EQ(panel.LabelsPerPage(), 30);
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(Text(k), QStringLiteral("cell %1").arg(k));
    for (int k = 11; k <= 30; ++k)
        EXPECT_TRUE(panel.CellText(k)->IsEmpty()) << k;
}

TEST_F(PagePanel, ApplyLayoutWithoutKeepingEmptiesEveryCell)
{
    panel.ApplyLayout(QStringLiteral("Test"), false);
    Fill(30);
    panel.ApplyLayout(QStringLiteral("Ten"), false);
    for (int k = 1; k <= 10; ++k)
        EXPECT_TRUE(panel.CellText(k)->IsEmpty()) << k;
}

TEST_F(PagePanel, ApplyLayoutFindsTheLastMatchInAnyCaseAndIgnoresUnknownNames)
{
    panel.ApplyLayout(QStringLiteral("dup"), false);
    EXPECT_EQ(panel.CurrentLayout().Reserved16, 2);
    EXPECT_EQ(panel.LabelsPerPage(), 30);
    panel.ApplyLayout(QStringLiteral("ten"), false);
    EXPECT_EQ(panel.LayoutDescription(), QStringLiteral("Ten"));
    panel.ApplyLayout(QStringLiteral("no such layout"), false);
    EXPECT_EQ(panel.LayoutDescription(), QStringLiteral("Ten"));
    EXPECT_EQ(panel.LabelsPerPage(), 10);
}

TEST_F(PagePanel, ALayoutOfMoreThan200CellsIsRefusedAndNothingIsLost)
{
    panel.ApplyLayout(QStringLiteral("Test"), false);
    Fill(30);
    for (bool keep : {false, true}) {
        try {
            panel.ApplyLayout(QStringLiteral("Big"), keep);
            ADD_FAILURE() << "no error";
        } catch (const QuillaneError &error) {
            EXPECT_TRUE(error.Message().contains(QStringLiteral("\"Big\""))) << error.what();
            EXPECT_TRUE(error.Message().contains(QStringLiteral("210"))) << error.what();
        }
        EXPECT_EQ(panel.LayoutDescription(), QStringLiteral("Test"));
        ASSERT_EQ(panel.LabelsPerPage(), 30);
        EXPECT_EQ(Text(30), QStringLiteral("cell 30"));
    }
}

TEST_F(PagePanel, CellTextOnlyInsideThePage)
{
    panel.ApplyLayout(QStringLiteral("Ten"), false);
    EXPECT_EQ(panel.CellText(0), nullptr);
    EXPECT_EQ(panel.CellText(11), nullptr);
    EXPECT_NE(panel.CellText(10), nullptr);
}

TEST_F(PagePanel, ResetAllCellsEmptiesTheCellsAndForgetsTheirRectangles)
{
    panel.ApplyLayout(QStringLiteral("Test"), false);
    Fill(30);
    panel.RenderPage();
    EXPECT_FALSE(panel.FreeRect(2).IsZero());
    panel.ResetAllCells();
    EXPECT_TRUE(panel.CellText(1)->IsEmpty());
    EXPECT_TRUE(panel.FreeRect(2).IsZero());
    panel.NextCell(1); // no layout since the reset: nothing
    EXPECT_TRUE(events.empty());
    panel.RenderPage();
    panel.NextCell(1);
    EXPECT_EQ(events, std::vector<int>{2});
}

TEST_F(PagePanel, NextAndPreviousStopAtTheEnds)
{
    panel.ApplyLayout(QStringLiteral("Ten"), false);
    panel.RenderPage();
    panel.NextCell(10);
    panel.PreviousCell(1);
    EXPECT_TRUE(events.empty());
    panel.NextCell(3);
    panel.PreviousCell(3);
    EXPECT_EQ(events, (std::vector<int>{4, 2}));
    EXPECT_EQ(holders[0], panel.CellText(4));
}

TEST_F(PagePanel, ClicksHitTheOutlineWithRightAndBottomEdgesOutside)
{
    panel.ApplyLayout(QStringLiteral("Test"), false);
    panel.show();
    panel.RenderPage();
    const CellRect r = panel.TotalRect(1);
    ASSERT_EQ(r, (CellRect{47, 47, 298, 142}));
    const struct {
        QPoint at;
        int cell;
    } cases[] = {
        {{r.Left, r.Top}, 1},         {{r.Right - 1, r.Bottom - 1}, 1}, {{r.Right, r.Top}, 0},
        {{r.Left, r.Bottom}, 4},      {{r.Left - 1, r.Top}, 0},         {{5, 5}, 0},
        {{panel.TotalRect(30).Left, panel.TotalRect(30).Top}, 30},
    };
    for (const auto &c : cases) {
        events.clear();
        QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, c.at);
        EXPECT_EQ(events, std::vector<int>{c.cell}) << c.at.x() << "," << c.at.y();
    }
    // Right button: no click.
    events.clear();
    QTest::mouseClick(&panel, Qt::RightButton, Qt::NoModifier, QPoint(r.Left, r.Top));
    EXPECT_TRUE(events.empty());
}

TEST_F(PagePanel, ADoubleClickFiresOnlyTheFirstClick)
{
    panel.ApplyLayout(QStringLiteral("Test"), false);
    panel.show();
    panel.RenderPage();
    // What the window system delivers: press, release, press, double-click, release.
    QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    QTest::mouseDClick(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    EXPECT_EQ(events, std::vector<int>{1});
}

TEST_F(PagePanel, MagnificationResizesThePageAndMovesTheCells)
{
    panel.ApplyLayout(QStringLiteral("Test"), false);
    EXPECT_EQ(panel.size(), QSize(816, 1055));
    panel.SetMagnification(60);
    EXPECT_EQ(panel.size(), QSize(panel.Geometry().Length(8500), panel.Geometry().Length(11000)));
    EXPECT_EQ(panel.TotalRect(1).Right - panel.TotalRect(1).Left, panel.Geometry().Length(2625));
    panel.SetScreenPixelsPerInch(120);
    panel.SetMagnification(100);
    EXPECT_EQ(panel.TotalRect(1), (CellRect{59, 59, 59 + 314, 59 + panel.Geometry().Length(1000)}));
}

TEST_F(PagePanel, SelectionFrameIsDrawnAndRemovedInPlace)
{
    panel.ApplyLayout(QStringLiteral("Test"), false);
    const QImage plain = panel.RenderPage();
    panel.SetSelectedCell(2);
    const QImage selected = panel.RenderPage();
    const CellRect f = panel.FreeRect(2);
    // The dotted grey frame runs one pixel outside the text rectangle's left and top and
    // two beyond its right and bottom.
    EXPECT_EQ(selected.pixelColor(f.Left - 1, f.Top - 1), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(plain.pixelColor(f.Left - 1, f.Top - 1), QColor(Qt::white));
    bool greyOnRight = false;
    for (int y = f.Top - 1; y <= f.Bottom + 1; ++y)
        greyOnRight = greyOnRight || selected.pixelColor(f.Right + 1, y) == QColor(0x80, 0x80, 0x80);
    EXPECT_TRUE(greyOnRight);
    panel.SetSelectedCell(0);
    EXPECT_EQ(panel.RenderPage(), plain);
}

TEST_F(PagePanel, PaintShowsOutlinesDecorationsAndText)
{
    TLabelLayoutTable table;
    TLabelLayoutRecord folder = TenUp(QStringLiteral("Folder"));
    folder.DecorationKind = 2;
    folder.TextTop = 400; // the bar lies above the text rectangle
    table.AddLayout(folder);
    panel.SetLayoutTable(table);
    panel.ApplyLayout(QStringLiteral("Folder"), false);
    const QImage empty = panel.RenderPage();
    const CellRect t = panel.TotalRect(1);
    const QColor silver(0xC0, 0xC0, 0xC0);
    EXPECT_EQ(empty.pixelColor(t.Left + 20, t.Top + 10), silver); // the bar
    EXPECT_EQ(empty.pixelColor(t.Left + 100, t.Top), silver);     // the outline's top edge
    EXPECT_EQ(empty.pixelColor(t.Left, t.Top), QColor(Qt::white)); // rounded corner
    EXPECT_EQ(empty.pixelColor(0, 0), QColor(Qt::white));

    *panel.CellText(1) = RichText::FromPlainText(QStringLiteral("WWWW Address line"));
    const QImage withText = panel.RenderPage();
    const QRect free = panel.FreeRect(1).Pixels();
    EXPECT_NE(withText.copy(free), empty.copy(free));
    EXPECT_EQ(withText.copy(panel.FreeRect(2).Pixels()), empty.copy(panel.FreeRect(2).Pixels()));
}

} // namespace
