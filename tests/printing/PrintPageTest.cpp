/*
 * Drives paintPageCopies on a RecordingDevice with the thirty-label layout and a text "CellN" for
 * each label, then reads back which cells were drawn on which page. The fixture counts calls of
 * the new-page callback, which forwards to the device. With that count the tests check four
 * things: copies after the first each start a page; unselected, empty or out-of-range cells are
 * skipped; tall text is cut; and a refused page raises QuillaneError.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include <map>

#include "platform/QuillaneError.h"
#include "printing/PrintPage.h"
#include "richtext/RichText.h"
#include "PrintTestSupport.h"

namespace {

class PrintLoop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source.layout = thirtyLabelLayout();
        source.labelsPerPage = 30;
        for (int n = 1; n <= 30; ++n)
            texts[n] = RichText::fromPlainText(QStringLiteral("Cell%1").arg(n));
        // Returns null for any cell number without an entry, so cells outside 1 to 30 have no
        // text.
        source.cellText = [this](int n) -> const RichText * {
            auto it = texts.find(n);
            return it == texts.end() ? nullptr : &it->second;
        };
    }

    void print(int copies)
    {
        QPainter painter(&device);
        // The callback returns what the device returns, so a device set to refuse new pages makes
        // the loop see the refusal.
        paintPageCopies(painter, metrics, source, copies, [this] {
            ++newPages;
            return device.newPage();
        });
    }

    // Cell number of each text item on a page, in drawing order.
    std::vector<int> cellsOnPage(int page) const
    {
        std::vector<int> cells;
        for (const auto &item : device.items) {
            // Only items whose text starts with "Cell" count; the number after those four letters
            // is the cell.
            if (item.page == page && item.text.startsWith(QStringLiteral("Cell")))
                cells.push_back(item.text.mid(4).toInt());
        }
        return cells;
    }

    PrinterMetrics metrics{600, 600, 100, 100};
    RecordingDevice device{600, 600};
    PrintSource source;
    std::map<int, RichText> texts;
    int newPages = 0;
};

TEST_F(PrintLoop, PrintsOnlySelectedCellsThatHoldText)
{
    texts[2] = RichText();                 // selected but empty
    source.labelsToPrint[1] = true;
    source.labelsToPrint[2] = true;
    source.labelsToPrint[5] = true;
    source.labelsToPrint[31] = true;       // beyond the page: ignored
    print(1);
    EXPECT_EQ(cellsOnPage(1), (std::vector<int>{1, 5}));
    // A single copy never asks for a new page.
    EXPECT_EQ(newPages, 0);
}

TEST_F(PrintLoop, TextStartsAtItsRectangle)
{
    source.labelsToPrint[1] = true;
    source.labelsToPrint[5] = true;
    source.nudges.topMarginNudge = 10;
    print(1);
    const std::vector<CellRect> rects = determinePrinterRectangles(source.layout, source.nudges, metrics);
    ASSERT_EQ(device.items.size(), 2u);
    for (const auto &item : device.items) {
        const CellRect &r = rects[std::size_t(item.text.mid(4).toInt())];
        SCOPED_TRACE(item.text.toStdString());
        EXPECT_NEAR(item.origin.x(), r.left, 1.0);
        // The baseline of the first line lies below the top, within the first line.
        EXPECT_GT(item.origin.y(), r.top);
        // 600 * 14 / 72 is 116 pixels, that is 14 points at 600 dpi, which bounds the baseline of
        // the first line.
        EXPECT_LT(item.origin.y(), r.top + 600 * 14 / 72);
    }
}

TEST_F(PrintLoop, EachCopyIsAWholeSheetOnANewPage)
{
    source.labelsToPrint[3] = true;
    source.labelsToPrint[30] = true;
    print(3);
    // Three copies ask for two new pages; the first copy uses the page the painter opened.
    EXPECT_EQ(newPages, 2);
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(cellsOnPage(page), (std::vector<int>{3, 30})) << page;
}

TEST_F(PrintLoop, ZeroCopiesPrintNothing)
{
    source.labelsToPrint.fill(true);
    print(0);
    EXPECT_TRUE(device.items.empty());
    EXPECT_EQ(newPages, 0);
}

TEST_F(PrintLoop, TextTallerThanTheCellIsCutAtALine)
{
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral("Line%1").arg(i);
    texts[1] = RichText::fromPlainText(lines.join(QLatin1Char('\n')));
    source.labelsToPrint[1] = true;
    print(1);
    // A 10 pt line is about 1/6 inch: 1.1 inches of height limit hold six of them.
    std::vector<QString> printed;
    for (const auto &item : device.items)
        printed.push_back(item.text);
    // Between five and seven lines are allowed, since the exact line height depends on the font.
    ASSERT_GE(printed.size(), 5u);
    ASSERT_LE(printed.size(), 7u);
    EXPECT_EQ(printed.front(), QStringLiteral("Line1"));
}

TEST_F(PrintLoop, ARefusedNewPageEndsTheRunWithAnError)
{
    source.labelsToPrint[1] = true;
    device.acceptNewPage = false;
    EXPECT_THROW(print(2), QuillaneError);
    // The first copy is already drawn by the time the page for the second copy is refused.
    EXPECT_EQ(cellsOnPage(1), (std::vector<int>{1}));
}

} // namespace
