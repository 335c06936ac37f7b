#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <utility>

#include "richtext/RichText.h"
#include "sheet/LabelPageFile.h"
#include "sheet/TQLNPagePanel.h"
#include "SheetTestLayouts.h"

namespace {

RichText Label(const QString &text, const QString &face = QStringLiteral("Liberation Sans"), int size = 10)
{
    return RichText::FromPlainText(text, QFont(face, size));
}

// A panel in the same state drawn from nothing: same layout, zoom, resolution and
// selection, every cell holding a copy of the other panel's text, on a screen of the
// same device pixel ratio.
QImage FreshRender(const TQLNPagePanel &shown, qreal devicePixelRatio)
{
    TQLNPagePanel fresh;
    fresh.SetScreenPixelsPerInch(shown.ScreenPixelsPerInch());
    fresh.ReadLabelPage(shown.WriteLabelPage());
    fresh.SetMagnification(shown.Magnification());
    for (int k = 1; k <= shown.LabelsPerPage(); ++k)
        *fresh.CellText(k) = *shown.CellText(k);
    fresh.SetSelectedCell(shown.SelectedCell());
    return fresh.RenderPage(devicePixelRatio);
}

// The page panel keeps each cell's picture between renders. After every change the user
// (or a file) can make, the kept pictures must give exactly the page that drawing every
// cell afresh gives, and only the cells whose picture changed are drawn again.
TEST(CellPictureCache, RenderIsPixelIdenticalToAFreshRenderAfterEveryKindOfChange)
{
    TQLNPagePanel panel;
    panel.SetScreenPixelsPerInch(96);
    panel.SetLayoutTable(TestLayoutTable());
    panel.ApplyLayout(QStringLiteral("Test"), false);
    for (int k = 1; k <= 30; ++k)
        *panel.CellText(k) = Label(QStringLiteral("Label %1\nMain Street %2\nSpringfield").arg(k).arg(k * 11),
                                   k % 2 ? QStringLiteral("Liberation Sans") : QStringLiteral("Liberation Serif"),
                                   8 + k % 5);
    panel.SetSelectedCell(4);

    TLabelLayoutRecord otherLayout = ThirtyUp(QStringLiteral("Other"));
    otherLayout.TextLeft = 300;
    std::vector<RichText> otherCells;
    for (int k = 1; k <= 30; ++k)
        otherCells.push_back(Label(QStringLiteral("Other page %1").arg(k), QStringLiteral("Liberation Mono"), 9));
    std::vector<const RichText *> otherPointers;
    for (const RichText &cell : otherCells)
        otherPointers.push_back(&cell);
    TQLNPagePanel writer;
    writer.ReadLabelPage(panel.WriteLabelPage());
    qreal ratio = 1.0; // device pixels per pixel of the screen the page is drawn for
    const auto cursorAtEnd = [&panel](int k) {
        QTextCursor cursor(&panel.CellText(k)->Document());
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
    const Step steps[] = {
        {"first render", [] {}, -1, true},
        {"nothing changed", [] {}, 0, false},
        {"the editor stores a new text in a holder", [&] { *panel.CellText(2) = Label(QStringLiteral("Typed")); }, 1, true},
        {"characters inserted into a holder's document",
         [&] { cursorAtEnd(3).insertText(QStringLiteral(" and more")); }, 1, true},
        {"a word made bold, characters unchanged",
         [&] {
             QTextCursor cursor(&panel.CellText(5)->Document());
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
             QTextCursor(&panel.CellText(6)->Document()).setBlockFormat(centred);
         },
         1, true},
        {"a holder cleared", [&] { panel.CellText(7)->Clear(); }, 1, true},
        {"a holder given a copy of its own text", [&] { *panel.CellText(8) = RichText(*panel.CellText(8)); }, 1, false},
        {"two holders swap their texts", [&] { std::swap(*panel.CellText(9), *panel.CellText(10)); }, 2, true},
        {"a change undone by hand",
         [&] {
             QTextCursor cursor = cursorAtEnd(3);
             cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 9);
             cursor.removeSelectedText();
         },
         1, true},
        {"zoom 60%", [&] { panel.SetMagnification(60); }, -1, true},
        {"zoom 90%", [&] { panel.SetMagnification(90); }, -1, true},
        {"zoom back to 100%", [&] { panel.SetMagnification(100); }, -1, true},
        {"screen at 120 PPI", [&] { panel.SetScreenPixelsPerInch(120); }, -1, true},
        {"screen back at 96 PPI", [&] { panel.SetScreenPixelsPerInch(96); }, -1, true},
        {"a screen of 2 device pixels per pixel", [&] { ratio = 2.0; }, -1, true},
        {"nothing changed on that screen", [] {}, 0, false},
        {"a keystroke on that screen", [&] { cursorAtEnd(3).insertText(QStringLiteral("!")); }, 1, true},
        {"a screen of 1.5 device pixels per pixel", [&] { ratio = 1.5; }, -1, true},
        {"zoom 150% on that screen", [&] { panel.SetMagnification(150); }, -1, true},
        {"zoom back to 100% on that screen", [&] { panel.SetMagnification(100); }, -1, true},
        {"back on a screen of one device pixel per pixel", [&] { ratio = 1.0; }, -1, true},
        {"another layout keeping the contents", [&] { panel.ApplyLayout(QStringLiteral("Ten"), true); }, -1, true},
        {"back to 30 labels keeping the contents", [&] { panel.ApplyLayout(QStringLiteral("Test"), true); }, -1, true},
        {"a page of the same layout read from a file", [&] { panel.ReadLabelPage(writer.WriteLabelPage()); }, -1, true},
        {"a page with other text rectangles read from a file",
         [&] { panel.ReadLabelPage(LabelPageFile::Write(otherLayout, otherPointers)); },
         -1, true},
        {"every cell cleared (a new page)", [&] { panel.ResetAllCells(); }, -1, true},
    };

    QImage previous;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const QImage kept = panel.RenderPage(ratio);
        EXPECT_EQ(kept.devicePixelRatio(), ratio);
        EXPECT_EQ(panel.CellsDrawnByLastRender(), step.cellsDrawn < 0 ? panel.LabelsPerPage() : step.cellsDrawn);
        EXPECT_TRUE(kept == FreshRender(panel, ratio)) << "the kept pictures draw another page than a fresh render";
        EXPECT_EQ(kept != previous, step.pageChanges);
        previous = kept;
    }
}

} // namespace
