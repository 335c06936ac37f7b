/*
 * Checks that the page panel, which keeps each cell's picture between renders, draws exactly the
 * pixels a panel built from nothing draws after every kind of change. It also checks that only the
 * cells whose picture changed are drawn again. A list of steps changes cell texts, zoom, screen
 * resolution, device pixel ratio, layout and whole-page contents in order, each building on the
 * state left by the ones before. After each step the kept render is compared with freshRender,
 * with the previous image and with the panel's count of cells drawn.
 */
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <utility>

#include "richtext/RichText.h"
#include "page/LabelPageFile.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"
#include "SheetTestLayouts.h"

namespace {

// Builds a label in a single font from plain text; by default Liberation Sans at 10 points.
RichText label(const QString &text, const QString &face = QStringLiteral("Liberation Sans"), int size = 10)
{
    return RichText::fromPlainText(text, QFont(face, size));
}

// A panel of its own page in the same state drawn from nothing: same layout, zoom, resolution and
// selection, every cell holding a copy of the other panel's text, on a screen of the
// same device pixel ratio.
QImage freshRender(const PagePanel &shown, qreal devicePixelRatio)
{
    const LabelPage &shownPage = *shown.page();
    LabelPage freshPage;
    PagePanel fresh(&freshPage);
    fresh.setScreenPixelsPerInch(shown.screenPixelsPerInch());
    // The layout and page state travel through the page's own bytes; zoom, screen resolution and
    // selection are panel settings and are copied one by one.
    freshPage.readBytes(shownPage.writeBytes());
    fresh.setZoom(shown.zoom());
    // Each cell from 1 to labelsPerPage is then given a copy of the shown page's text, so the
    // fresh panel draws the same contents.
    for (int k = 1; k <= shownPage.labelsPerPage(); ++k)
        *freshPage.cellText(k) = *shownPage.cellText(k);
    fresh.setSelectedCell(shown.selectedCell());
    return fresh.renderPage(devicePixelRatio);
}

// The page panel keeps each cell's picture between renders. After every change the user
// (or a file) can make, the kept pictures must give exactly the page that drawing every
// cell afresh gives, and only the cells whose picture changed are drawn again.
TEST(CellPictureCache, RenderIsPixelIdenticalToAFreshRenderAfterEveryKindOfChange)
{
    LabelPage page;
    PagePanel panel(&page);
    panel.setScreenPixelsPerInch(96);
    const LayoutTable layouts = testLayoutTable();
    page.applyLayoutNamed(layouts, QStringLiteral("Test"), false);
    // Faces alternate between odd and even k and sizes run 8 + k % 5, so neighbouring cells
    // differ: k = 3 gives Sans at 11 points, k = 4 Serif at 12.
    for (int k = 1; k <= 30; ++k)
        *page.cellText(k) = label(QStringLiteral("Label %1\nMain Street %2\nSpringfield").arg(k).arg(k * 11),
                                   k % 2 ? QStringLiteral("Liberation Sans") : QStringLiteral("Liberation Serif"),
                                   8 + k % 5);
    // The selection is part of the state freshRender copies, so it is set before the first render.
    panel.setSelectedCell(4);

    LabelLayout otherLayout = thirtyUp(QStringLiteral("Other"));
    otherLayout.textLeft = 300;
    std::vector<RichText> otherCells;
    for (int k = 1; k <= 30; ++k)
        otherCells.push_back(label(QStringLiteral("Other page %1").arg(k), QStringLiteral("Liberation Mono"), 9));
    // The pointers go into otherCells, which is never resized afterwards, so they stay valid when
    // LabelPageFile::write reads them in a later step.
    std::vector<const RichText *> otherPointers;
    for (const RichText &cell : otherCells)
        otherPointers.push_back(&cell);
    LabelPage writerPage;
    // A copy of the page as first filled, read back in a later step as a file of the same layout.
    writerPage.readBytes(page.writeBytes());
    qreal ratio = 1.0; // device pixels per pixel of the screen the page is drawn for
    // Returns a cursor at the end of cell k's own document, so edits change the holder's text in
    // place instead of replacing it.
    const auto cursorAtEnd = [&page](int k) {
        QTextCursor cursor(&page.cellText(k)->document());
        cursor.movePosition(QTextCursor::End);
        return cursor;
    };

    struct Step
    {
        const char *what;
        std::function<void()> change;
        int cellsDrawn;   // -1: every cell of the page
        bool pageChanges; // false: the picture must stay exactly as it was
    };
    // The copy of its own text must redraw the cell yet give the same image. The hand-made undo
    // removes the nine characters of " and more", so the page changes back from the image that
    // showed them.
    const Step steps[] = {
        {"first render", [] {}, -1, true},
        {"nothing changed", [] {}, 0, false},
        {"the editor stores a new text in a holder", [&] { *page.cellText(2) = label(QStringLiteral("Typed")); }, 1, true},
        {"characters inserted into a holder's document",
         [&] { cursorAtEnd(3).insertText(QStringLiteral(" and more")); }, 1, true},
        {"a word made bold, characters unchanged",
         [&] {
             // Selects from the start of cell 5 to the end of its first word and makes only that
             // bold; the characters stay the same.
             QTextCursor cursor(&page.cellText(5)->document());
             cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
             QTextCharFormat bold;
             bold.setFontWeight(QFont::Bold);
             cursor.mergeCharFormat(bold);
         },
         1, true},
        {"a paragraph centred",
         [&] {
             QTextBlockFormat centred;
             centred.setAlignment(Qt::AlignHCenter);
             // A cursor at position 0 sets the format of the first block only.
             QTextCursor(&page.cellText(6)->document()).setBlockFormat(centred);
         },
         1, true},
        {"a holder cleared", [&] { page.cellText(7)->clear(); }, 1, true},
        {"a holder given a copy of its own text", [&] { *page.cellText(8) = RichText(*page.cellText(8)); }, 1, false},
        {"two holders swap their texts", [&] { std::swap(*page.cellText(9), *page.cellText(10)); }, 2, true},
        {"a change undone by hand",
         [&] {
             QTextCursor cursor = cursorAtEnd(3);
             // Nine characters to the left is exactly " and more", inserted two steps earlier.
             cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 9);
             cursor.removeSelectedText();
         },
         1, true},
        {"zoom 60%", [&] { panel.setZoom(60); }, -1, true},
        {"zoom 90%", [&] { panel.setZoom(90); }, -1, true},
        {"zoom back to 100%", [&] { panel.setZoom(100); }, -1, true},
        {"screen at 120 PPI", [&] { panel.setScreenPixelsPerInch(120); }, -1, true},
        {"screen back at 96 PPI", [&] { panel.setScreenPixelsPerInch(96); }, -1, true},
        {"a screen of 2 device pixels per pixel", [&] { ratio = 2.0; }, -1, true},
        {"nothing changed on that screen", [] {}, 0, false},
        {"a keystroke on that screen", [&] { cursorAtEnd(3).insertText(QStringLiteral("!")); }, 1, true},
        {"a screen of 1.5 device pixels per pixel", [&] { ratio = 1.5; }, -1, true},
        {"zoom 150% on that screen", [&] { panel.setZoom(150); }, -1, true},
        {"zoom back to 100% on that screen", [&] { panel.setZoom(100); }, -1, true},
        {"back on a screen of one device pixel per pixel", [&] { ratio = 1.0; }, -1, true},
        {"another layout keeping the contents", [&] { page.applyLayoutNamed(layouts, QStringLiteral("Ten"), true); }, -1, true},
        {"back to 30 labels keeping the contents", [&] { page.applyLayoutNamed(layouts, QStringLiteral("Test"), true); }, -1, true},
        {"a page of the same layout read from a file", [&] { page.readBytes(writerPage.writeBytes()); }, -1, true},
        {"a page with other text rectangles read from a file",
         [&] { page.readBytes(LabelPageFile::write(otherLayout, otherPointers)); },
         -1, true},
        {"every cell cleared (a new page)", [&] { page.resetAllCells(); }, -1, true},
    };

    // Starts as a null image, so the first render counts as a change.
    QImage previous;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const QImage kept = panel.renderPage(ratio);
        EXPECT_EQ(kept.devicePixelRatio(), ratio);
        // A cellsDrawn of -1 means every cell of the layout in use at that step, which changes
        // with the "Ten" layout.
        EXPECT_EQ(panel.cellsDrawnByLastRender(), step.cellsDrawn < 0 ? page.labelsPerPage() : step.cellsDrawn);
        // QImage equality compares every pixel, so any drift between the kept pictures and a fresh
        // draw fails here.
        EXPECT_TRUE(kept == freshRender(panel, ratio)) << "the kept pictures draw another page than a fresh render";
        // pageChanges must agree with whether this render differs from the one before.
        EXPECT_EQ(kept != previous, step.pageChanges);
        previous = kept;
    }
}

} // namespace
