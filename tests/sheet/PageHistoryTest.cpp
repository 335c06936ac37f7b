#include <gtest/gtest.h>

#include <QFont>
#include <QTextCursor>

#include <functional>
#include <vector>

#include "platform/QuillaneError.h"
#include "richtext/LabelPicture.h"
#include "richtext/RichText.h"
#include "richtext/RtfWriter.h"
#include "page/LabelPage.h"
#include "page/PageHistory.h"
#include "SheetTestLayouts.h"

namespace {

// What a page shows, to the byte: its layout, its number of cells and each cell's RTF.
struct PageSnapshot
{
    QString layout;
    int cells = 0;
    std::vector<QByteArray> rtf;
    bool operator==(const PageSnapshot &) const = default;
};

PageSnapshot snapshot(const LabelPage &page)
{
    PageSnapshot shot{page.layoutDescription(), page.labelsPerPage(), {}};
    for (int k = 1; k <= page.labelsPerPage(); ++k)
        shot.rtf.push_back(RtfWriter::write(*page.cellText(k)));
    return shot;
}

// Cell k in its own face, size and weight, so that formatting lost on the way shows.
RichText labelText(int k)
{
    QFont font(k % 2 ? QStringLiteral("Liberation Serif") : QStringLiteral("Liberation Mono"), 8 + k % 5);
    font.setBold(k % 3 == 0);
    return RichText::fromPlainText(QStringLiteral("Label %1\nline two").arg(k), font, k % 4 ? Qt::black : Qt::red);
}

// A text holding one picture of that many bytes (never decoded here).
RichText pictureText(qsizetype bytes, char fill)
{
    RichText text;
    LabelPicture picture;
    picture.bytes = QByteArray(bytes, fill);
    picture.pixelSize = QSize(10, 10);
    picture.widthTwips = 150;
    picture.heightTwips = 150;
    QTextCursor cursor(&text.document());
    LabelPictures::insert(cursor, picture);
    return text;
}

class PageHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        page.applyLayout(thirtyUp(), false);
        for (int k = 1; k <= page.labelsPerPage(); ++k)
            page.setCellText(k, labelText(k));
    }
    std::vector<CellText> texts(std::initializer_list<int> cells, const RichText &text)
    {
        std::vector<CellText> result;
        for (int cell : cells)
            result.push_back(CellText{cell, text});
        return result;
    }

    LabelPage page;
};

TEST_F(PageHistoryTest, EveryStepUndoesAndRedoesToTheExactPage)
{
    struct Case
    {
        const char *what;
        std::function<void(PageHistory &)> step;
        std::function<void(const LabelPage &)> checkAfter;
    };
    const RichText copied = labelText(7);
    const Case cases[] = {
        {"labels' texts replaced",
         [&](PageHistory &history) {
             history.replaceCellTexts(QStringLiteral("Copy"), texts({2, 5, 30}, copied), {4, true}, {4, true});
         },
         [&](const LabelPage &page) {
             EXPECT_EQ(RtfWriter::write(*page.cellText(30)), RtfWriter::write(copied));
             EXPECT_EQ(page.cellText(4)->plainText(), QStringLiteral("Label 4\nline two"));
         }},
        {"a smaller layout, contents kept",
         [](PageHistory &history) { history.applyLayout(QStringLiteral("Layout"), tenUp(), true, {4, true}, {4, false}); },
         [](const LabelPage &page) {
             EXPECT_EQ(page.labelsPerPage(), 10);
             EXPECT_EQ(page.cellText(10)->plainText(), QStringLiteral("Label 10\nline two"));
         }},
        {"a smaller layout, contents dropped",
         [](PageHistory &history) { history.applyLayout(QStringLiteral("Layout"), tenUp(), false, {4, true}, {4, false}); },
         [](const LabelPage &page) {
             EXPECT_EQ(page.labelsPerPage(), 10);
             EXPECT_TRUE(page.cellText(1)->isEmpty());
         }},
        {"the same layout again",
         [](PageHistory &history) { history.applyLayout(QStringLiteral("Layout"), thirtyUp(), true, {4, true}, {4, false}); },
         [](const LabelPage &page) { EXPECT_EQ(page.labelsPerPage(), 30); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        PageHistory history(page);
        const PageSnapshot before = snapshot(page);
        c.step(history);
        c.checkAfter(page);
        const PageSnapshot after = snapshot(page);
        ASSERT_TRUE(history.canUndo());
        EXPECT_FALSE(history.canRedo());
        const PagePlace place = history.undo();
        EXPECT_EQ(place.cell, 4);
        EXPECT_TRUE(place.editing);
        EXPECT_EQ(snapshot(page), before);
        EXPECT_TRUE(history.canRedo());
        history.redo();
        EXPECT_EQ(snapshot(page), after);
        history.undo();
        EXPECT_EQ(snapshot(page), before);
    }
}

// Growing again after a smaller layout: the cells the page did not show come back empty,
// and undo brings back the smaller page exactly.
TEST_F(PageHistoryTest, ALargerLayoutStartsItsNewLabelsEmpty)
{
    PageHistory history(page);
    history.applyLayout(QStringLiteral("Layout"), tenUp(), true, {}, {});
    const PageSnapshot ten = snapshot(page);
    history.applyLayout(QStringLiteral("Layout"), thirtyUp(), true, {}, {});
    EXPECT_EQ(page.cellText(10)->plainText(), QStringLiteral("Label 10\nline two"));
    for (int k = 11; k <= 30; ++k)
        EXPECT_TRUE(page.cellText(k)->isEmpty()) << k;
    history.undo();
    EXPECT_EQ(snapshot(page), ten);
}

TEST_F(PageHistoryTest, ALayoutThePageCannotHoldChangesNothing)
{
    PageHistory history(page);
    const PageSnapshot before = snapshot(page);
    LabelLayout big = thirtyUp(QStringLiteral("Big"));
    big.numberAcross = 15;
    big.numberDown = 14;
    EXPECT_THROW(history.applyLayout(QStringLiteral("Layout"), big, true, {}, {}), QuillaneError);
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(snapshot(page), before);
}

// The editor's visit to a label: changes after the first belong to the open step; undone
// as a whole after the editor stepped back, the step keeps the newest text for Redo, while
// a step left behind keeps the text the label had when the editor left.
TEST_F(PageHistoryTest, TheOpenEditOfALabelIsOneStep)
{
    PageHistory history(page);
    const RichText original = *page.cellText(1);
    page.setCellText(1, RichText::fromPlainText(QStringLiteral("J")));
    history.beginLabelEdit(1, original, {1, true});
    EXPECT_TRUE(history.isEditingLabel(1));
    EXPECT_FALSE(history.isEditingLabel(2));
    page.setCellText(1, RichText::fromPlainText(QStringLiteral("Jane")));
    EXPECT_EQ(history.undoSteps(), 1);
    EXPECT_EQ(history.undoText(), QStringLiteral("Edit of Label 1"));

    history.keepLabelEditTip();
    page.setCellText(1, RichText::fromPlainText(QStringLiteral("Ja"))); // the editor stepped back
    history.undo();
    EXPECT_FALSE(history.isEditingLabel(1));
    EXPECT_EQ(RtfWriter::write(*page.cellText(1)), RtfWriter::write(original));
    history.redo();
    EXPECT_EQ(page.cellText(1)->plainText(), QStringLiteral("Jane"));

    // Left after stepping back: the step is what the label showed then.
    page.setCellText(2, RichText::fromPlainText(QStringLiteral("E")));
    history.beginLabelEdit(2, labelText(2), {2, true});
    page.setCellText(2, RichText::fromPlainText(QStringLiteral("Elm")));
    history.keepLabelEditTip();
    page.setCellText(2, RichText::fromPlainText(QStringLiteral("El")));
    history.endLabelEdit();
    EXPECT_FALSE(history.isEditingLabel(2));
    history.undo();
    EXPECT_EQ(page.cellText(2)->plainText(), QStringLiteral("Label 2\nline two"));
    history.redo();
    EXPECT_EQ(page.cellText(2)->plainText(), QStringLiteral("El"));
    EXPECT_EQ(history.undoSteps(), 2);
}

TEST_F(PageHistoryTest, TheCleanStateIsTheSavedStep)
{
    PageHistory history(page);
    EXPECT_TRUE(history.isClean());
    history.replaceCellTexts(QStringLiteral("Copy"), texts({2}, labelText(9)), {}, {});
    EXPECT_FALSE(history.isClean());
    history.setClean();
    history.replaceCellTexts(QStringLiteral("Copy"), texts({3}, labelText(9)), {}, {});
    EXPECT_FALSE(history.isClean());
    history.undo();
    EXPECT_TRUE(history.isClean());
    history.undo();
    EXPECT_FALSE(history.isClean());
    history.redo();
    EXPECT_TRUE(history.isClean());

    // An edit open when the page is saved ends there: later changes are a step of their own.
    page.setCellText(1, RichText::fromPlainText(QStringLiteral("a")));
    history.beginLabelEdit(1, labelText(1), {1, true});
    history.setClean();
    EXPECT_FALSE(history.isEditingLabel(1));
    page.setCellText(1, RichText::fromPlainText(QStringLiteral("ab")));
    history.beginLabelEdit(1, RichText::fromPlainText(QStringLiteral("a")), {1, true});
    EXPECT_FALSE(history.isClean());
    history.undo();
    EXPECT_TRUE(history.isClean());
    EXPECT_EQ(page.cellText(1)->plainText(), QStringLiteral("a"));

    history.clear();
    EXPECT_TRUE(history.isClean());
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
}

TEST_F(PageHistoryTest, TheStepLimitDropsTheOldestSteps)
{
    PageHistory history(page, nullptr, 3);
    for (int n = 1; n <= 5; ++n)
        history.replaceCellTexts(QStringLiteral("Step %1").arg(n), texts({n}, RichText()), {}, {});
    EXPECT_EQ(history.undoSteps(), 3);
    while (history.canUndo())
        history.undo();
    EXPECT_TRUE(page.cellText(1)->isEmpty());
    EXPECT_TRUE(page.cellText(2)->isEmpty());
    EXPECT_EQ(page.cellText(3)->plainText(), QStringLiteral("Label 3\nline two"));
    EXPECT_EQ(history.redoText(), QStringLiteral("Step 3"));
}

// Steps that hold more than the byte limit together lose the oldest; the newest stays even
// alone over the limit. Copies of a text share its picture's bytes, counted once. (A limit
// of 5 MB here; the window's is 50 MB.)
TEST_F(PageHistoryTest, TheByteLimitDropsOlderStepsButKeepsTheNewest)
{
    constexpr qint64 Limit = 5'000'000;
    constexpr qsizetype Huge = 3'000'000;
    PageHistory history(page, nullptr, PageHistory::StepLimit, Limit);
    page.setCellText(1, pictureText(Huge, 'a'));
    history.replaceCellTexts(QStringLiteral("Clear 1"), texts({1}, RichText()), {}, {});
    EXPECT_GT(history.byteCount(), Huge);
    page.setCellText(2, pictureText(Huge, 'b'));
    history.replaceCellTexts(QStringLiteral("Clear 2"), texts({2}, RichText()), {}, {});
    EXPECT_EQ(history.undoSteps(), 1);
    EXPECT_LE(history.byteCount(), Huge + 100'000);
    history.undo();
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(page.cellText(2)->plainText(), QString(QChar::ObjectReplacementCharacter));
    EXPECT_TRUE(page.cellText(1)->isEmpty());

    // Alone over the limit, the newest step still undoes.
    history.clear();
    page.setCellText(3, pictureText(2 * Huge, 'c'));
    history.replaceCellTexts(QStringLiteral("Clear 3"), texts({3}, RichText()), {}, {});
    EXPECT_EQ(history.undoSteps(), 1);

    // Thirty labels showing one picture: a step holding all of them counts it once.
    history.clear();
    const RichText shared = pictureText(Huge, 'd');
    for (int k = 1; k <= 30; ++k)
        page.setCellText(k, shared);
    history.replaceCellTexts(QStringLiteral("Clear all"), texts({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                                                 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30},
                                                                RichText()),
                             {}, {});
    history.replaceCellTexts(QStringLiteral("Copy"), texts({1}, labelText(1)), {}, {});
    EXPECT_EQ(history.undoSteps(), 2);
    EXPECT_LT(history.byteCount(), Limit);
}

} // namespace
