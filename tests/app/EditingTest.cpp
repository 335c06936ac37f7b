/*
 * Exercises label editing in the main window: typing into the editor over a label, moving between
 * labels, copying and clearing, the context menu, symbols and the default font. It also checks how
 * the editor and the drawn page line up on screen. Tests use the MainWindowWithPageTest fixture's
 * page, send real key, mouse and wheel events, and read results back from the page's cell texts,
 * the editor and grabbed images. Prompt answers are queued in m_prompts. RealDialogs puts real
 * dialogs in their place for the one test that inspects them and restores the scripted prompts
 * when it goes out of scope.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontDialog>
#include <QFontInfo>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTest>

#include <functional>

#include "MainWindowTestFixture.h"
#include "accessories/SymbolPicker.h"
#include "platform/Identity.h"
#include "platform/ProfileFile.h"
#include "widgetbase/Prompts.h"
#include "richtexteditor/FormattingToolBar.h"
#include "platform/ProgramMode.h"
#include "widgetbase/Prompts.h"
#include "richtexteditor/FormattingToolBar.h"
#include "common/TextPictures.h"
#include "richtext/CharAttributes.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"

namespace {

// Short paths to the page panel, the page and a label's plain text, plus characterAt for one
// character's face, symbol flag and size.
class Editing : public MainWindowWithPageTest
{
protected:
    PagePanel &panel() { return *m_window->pagePanel(); }
    const LabelPage &page() { return m_window->page(); }
    QString plainTextOf(int k) { return page().cellText(k)->plainText(); }
    // Face, symbol flag and size of the character at a position of a label's text.
    static std::tuple<QString, bool, int> characterAt(const RichText &text, int position)
    {
        // QTextCursor needs a non-const document although it only reads. Its charFormat is the
        // format of the character before its position, so position 6 in "Call " plus a symbol
        // reads the symbol at index 5.
        QTextCursor cursor(const_cast<QTextDocument *>(&text.document()));
        cursor.setPosition(position);
        const CharAttributes attributes = text.attributes(cursor.charFormat());
        return {text.fontName(attributes.fontNumber), text.isSymbolFont(attributes.fontNumber), attributes.pointSize};
    }
};

// Puts the real dialogs in place of the scripted answers for one test.
class RealDialogs
{
public:
    // Installing the dialog prompts replaces the scripted ones for everything that asks. The
    // destructor puts the scripted instance back, so the swap lasts exactly as long as this
    // object.
    RealDialogs() { Prompts::install(&m_dialogs); }
    ~RealDialogs() { Prompts::install(&ScriptedPrompts::instance()); }
    // Not copyable: a copy's destructor would restore the scripted prompts while the original
    // still meant to keep the dialogs.
    RealDialogs(const RealDialogs &) = delete;
    RealDialogs &operator=(const RealDialogs &) = delete;

private:
    // Owned here; Prompts is given only its address.
    DialogPrompts m_dialogs;
};

TEST_F(Editing, EveryAcceptedChangeIsKeptInTheCellAtOnce)
{
    QTest::keyClicks(m_window->editor(), QStringLiteral("Jane Doe"));
    EXPECT_EQ(plainTextOf(1), QStringLiteral("Jane Doe"));
    EXPECT_TRUE(m_window->isModified());
    // 8 is the length of the typed text: the caret position is kept with each accepted change.
    EXPECT_EQ(m_window->savedCaretPosition(), 8);
}

TEST_F(Editing, TextTallerThanTheLabelIsRefused)
{
    for (int line = 0; line < 40; ++line) {
        QTest::keyClicks(m_window->editor(), QStringLiteral("Line %1").arg(line));
        QTest::keyClick(m_window->editor(), Qt::Key_Return);
    }
    const QString kept = plainTextOf(1);
    // Fewer than 39 newlines survive: text or a Return that would overflow the label is refused,
    // and the formatted height stays within the editor.
    EXPECT_LT(kept.count(QLatin1Char('\n')), 39);
    EXPECT_LE(m_window->editor()->formattedTextHeight(), m_window->editor()->height());
    // After the refusals, the editor and the page hold the same text.
    EXPECT_EQ(m_window->editor()->text().plainText(), kept);
}

TEST_F(Editing, TabAndShiftTabMoveBetweenLabels)
{
    // Shift+Tab on label 1 stays there, as no label comes before it.
    QTest::keyClick(m_window->editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(m_window->currentCell(), 1);
    QTest::keyClicks(m_window->editor(), QStringLiteral("one"));
    QTest::keyClick(m_window->editor(), Qt::Key_Tab);
    EXPECT_EQ(m_window->currentCell(), 2);
    // The page panel's selection follows the editor's cell.
    EXPECT_EQ(panel().selectedCell(), 2);
    QTest::keyClicks(m_window->editor(), QStringLiteral("two"));
    EXPECT_EQ(plainTextOf(1), QStringLiteral("one"));
    EXPECT_EQ(plainTextOf(2), QStringLiteral("two"));
    QTest::keyClick(m_window->editor(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(m_window->currentCell(), 1);
}

TEST_F(Editing, CopyToNextAndToAllLabels)
{
    QTest::keyClick(m_window->editor(), Qt::Key_Tab);
    QTest::keyClicks(m_window->editor(), QStringLiteral("two"));
    // Copies the open label into the next one and leaves the editor on its own label.
    m_window->copyToNextLabel();
    EXPECT_EQ(plainTextOf(3), QStringLiteral("two"));
    EXPECT_EQ(m_window->currentCell(), 2);
    m_window->copyToAllLabels();
    for (int k = 1; k <= page().labelsPerPage(); ++k)
        EXPECT_EQ(plainTextOf(k), QStringLiteral("two")) << k;

    panel().activateCell(page().labelsPerPage());
    QTest::keyClicks(m_window->editor(), QStringLiteral("!"));
    m_window->copyToNextLabel(); // the last label has no next one
    EXPECT_EQ(plainTextOf(page().labelsPerPage()), QStringLiteral("!two")); // the caret starts at the beginning
    // Label 1 keeps its text, so copying from the last label does not wrap round.
    EXPECT_EQ(plainTextOf(1), QStringLiteral("two"));
}

// A right-click in the label opens its menu with Cut, Copy and Paste first: the Edit
// menu's own commands, enabled as those are.
TEST_F(Editing, TheLabelsContextMenuCutsCopiesAndPastes)
{
    auto &context = *control<QMenu>(*m_window, "editorMenu");
    const QList<QAction *> editCommands = control<QMenu>(*m_window, "editMenu")->actions();
    RichTextEditor &editor = *m_window->editor();
    QTest::keyClicks(&editor, QStringLiteral("Ann Archer"));
    const QPoint inLabel(5, 5);
    // A mouse right-click sent to the editor's viewport, at a point inside the label.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, inLabel, editor.viewport()->mapToGlobal(inLabel));
    QApplication::sendEvent(editor.viewport(), &rightClick);
    ASSERT_TRUE(context.isVisible());
    const QList<QAction *> items = context.actions();
    ASSERT_GE(items.size(), 4);
    QStringList texts;
    for (QAction *item : items.mid(0, 3)) {
        texts.append(item->text());
        // The first three items are the Edit menu's own QAction objects, so they are enabled and
        // disabled with them.
        EXPECT_TRUE(editCommands.contains(item)) << item->text().toStdString();
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    }
    // The fourth item is a separator after them.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Cu&t"), QStringLiteral("&Copy"), QStringLiteral("&Paste")}));
    EXPECT_TRUE(items[3]->isSeparator());
    context.hide();

    QAction *cut = items[0];
    QAction *copy = items[1];
    QAction *paste = items[2];
    editor.selectAll();
    cut->trigger();
    EXPECT_EQ(plainTextOf(1), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Ann Archer"));
    paste->trigger();
    EXPECT_EQ(plainTextOf(1), QStringLiteral("Ann Archer"));
    editor.selectAll();
    copy->trigger();
    editor.setCaretPosition(1000); // the end
    paste->trigger();
    EXPECT_EQ(plainTextOf(1), QStringLiteral("Ann ArcherAnn Archer"));

    // No label open: nothing to cut, copy or paste into, as in the Edit menu.
    m_window->closeEditor();
    for (QAction *item : {cut, copy, paste})
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
}

TEST_F(Editing, ClearOneAndClearAll)
{
    QTest::keyClicks(m_window->editor(), QStringLiteral("abc"));
    m_window->copyToAllLabels();
    // Clear affects only the open label; label 2 keeps its copy.
    m_window->clearLabel();
    EXPECT_TRUE(page().cellText(1)->isEmpty());
    EXPECT_EQ(plainTextOf(2), QStringLiteral("abc"));

    m_window->clearAllLabels(); // answered No
    EXPECT_EQ(plainTextOf(2), QStringLiteral("abc"));
    m_prompts.confirmAnswers = {true};
    m_window->clearAllLabels();
    EXPECT_EQ(m_prompts.log.constLast(), QStringLiteral("Confirm: CANCEL: Clear all contents?"));
    for (int k = 1; k <= page().labelsPerPage(); ++k)
        EXPECT_TRUE(page().cellText(k)->isEmpty()) << k;
    // After Clear All the editor is closed, and the current cell goes back to 1.
    EXPECT_FALSE(m_window->isEditorShown());
    EXPECT_EQ(m_window->currentCell(), 1);
}

TEST_F(Editing, EmptyLabelsStartInTheDefaultEditorFont)
{
    DefaultFont font = m_window->defaultFont();
    font.name = QStringLiteral("Courier New");
    font.size = 14;
    font.bold = true;
    font.color = QColor(255, 0, 0);
    m_window->setDefaultFont(font);
    // Tab opens the next, empty label, where the new default font applies to the insertion point.
    QTest::keyClick(m_window->editor(), Qt::Key_Tab);
    const CharAttributes attributes = m_window->editor()->insertionAttributes();
    EXPECT_EQ(m_window->editor()->currentText().fontName(attributes.fontNumber), QStringLiteral("Courier New"));
    EXPECT_EQ(attributes.pointSize, 14);
    EXPECT_TRUE(attributes.styles & CharAttributes::Bold);
    // Text colour is stored as a palette index, and the editor maps it back to a colour.
    EXPECT_EQ(m_window->editor()->paletteColour(attributes.textColor), QColor(255, 0, 0));
}

// The page has no border: the editor's corner is the text rectangle's corner on the page,
// and it takes the rectangle and its right and bottom edges.
TEST_F(Editing, EditorLiesExactlyOverTheTextRectangle)
{
    const CellRect free = panel().freeRect(1);
    const QRect editor = m_window->editor()->geometry();
    EXPECT_EQ(editor.left(), free.left + panel().x());
    EXPECT_EQ(editor.top(), free.top + panel().y());
    // Inclusive CellRect edges give a width of right - left + 1.
    EXPECT_EQ(editor.width(), free.right - free.left + 1);
    EXPECT_EQ(editor.height(), free.bottom - free.top + 1);
}

// The whole label being edited, with its frame, is in the scroll box's view after every way
// of getting to it, also when the page had been scrolled elsewhere: typing never goes into
// a label out of sight.
TEST_F(Editing, TheEditedLabelIsAlwaysInView)
{
    MainWindow &form = *m_window;
    form.showNormal();
    // A small window makes the page scroll both ways; the asserts below require both scroll bars
    // to have range.
    form.resize(520, 380); // the page is far larger than the view
    QApplication::processEvents();
    QScrollBar *down = control<QScrollArea>(form, "scrollArea")->verticalScrollBar();
    QScrollBar *across = control<QScrollArea>(form, "scrollArea")->horizontalScrollBar();
    ASSERT_GT(down->maximum(), 0);
    ASSERT_GT(across->maximum(), 0);
    QWidget *view = control<QScrollArea>(form, "scrollArea")->viewport();
    // Where a rectangle of the page lies in the view.
    const auto inView = [&](const CellRect &r) {
        // Offsets the cell by the panel's place in the scroll contents, then maps to view
        // coordinates.
        const QRect onPage(r.left + panel().x(), r.top + panel().y(), r.right - r.left, r.bottom - r.top);
        return QRect(control<QWidget>(form, "scrollContents")->mapTo(view, onPage.topLeft()), onPage.size());
    };
    const auto wholeLabelInView = [&] {
        if (!form.isEditorShown())
            return false;
        const QRect label = form.editor()->geometry().adjusted(-1, -1, 1, 1); // with its frame
        // True only when the label and its frame lie wholly inside the view rectangle.
        return view->rect().contains(QRect(control<QWidget>(form, "scrollContents")->mapTo(view, label.topLeft()), label.size()));
    };
    const auto scrollTo = [&](int x, int y) {
        across->setValue(x);
        down->setValue(y);
        QApplication::processEvents();
    };
    const int last = page().labelsPerPage();
    // Scrolls home, then clicks the first label that the chosen edge of the view cuts, 2 pixels
    // inside that edge, so the click lands on a visible part of a partly hidden label.
    const auto clickFirstLabelCutBy = [&](bool bottomEdge) {
        scrollTo(0, 0);
        for (int k = 1; k <= last; ++k) {
            const QRect shown = inView(panel().totalRect(k));
            // A label counts as cut when it starts at least 4 pixels inside the view and runs past
            // the edge, leaving a strip to click.
            const bool cut = bottomEdge ? shown.top() < view->height() - 4 && shown.bottom() >= view->height()
                                        : shown.left() < view->width() - 4 && shown.right() >= view->width();
            if (!cut)
                continue;
            const QPoint inside = bottomEdge ? QPoint(shown.center().x(), view->height() - 2)
                                             : QPoint(view->width() - 2, shown.center().y());
            QTest::mouseClick(&panel(), Qt::LeftButton, Qt::NoModifier, panel().mapFrom(view, inside));
            EXPECT_EQ(form.currentCell(), k);
            return;
        }
        // Fails when no label at this window size is cut by that edge.
        ADD_FAILURE() << "no label is cut by the view's edge";
    };

    // The ways run in order on the same window, and after each one the whole label being edited
    // must be visible.
    const struct {
        const char *how;
        std::function<void()> act;
    } ways[] = {
        {"Tab down to the last label",
         [&] {
             panel().activateCell(1);
             for (int k = 2; k <= last; ++k) {
                 QTest::keyClick(form.editor(), Qt::Key_Tab);
                 ASSERT_EQ(form.currentCell(), k);
                 EXPECT_TRUE(wholeLabelInView()) << "label " << k;
             }
         }},
        {"Shift+Tab back up to the first",
         [&] {
             for (int k = last - 1; k >= 1; --k) {
                 QTest::keyClick(form.editor(), Qt::Key_Backtab, Qt::ShiftModifier);
                 ASSERT_EQ(form.currentCell(), k);
                 EXPECT_TRUE(wholeLabelInView()) << "label " << k;
             }
         }},
        {"copy to the next label with the page scrolled away",
         [&] {
             panel().activateCell(2);
             scrollTo(across->maximum(), down->maximum());
             form.copyToNextLabel();
         }},
        {"copy to all labels with the page scrolled away",
         [&] {
             panel().activateCell(last);
             scrollTo(0, 0);
             form.copyToAllLabels();
         }},
        {"typing with the page scrolled away",
         [&] {
             // Label 14 is out of view with the page scrolled to the top left, which the assert
             // confirms before typing.
             panel().activateCell(14);
             scrollTo(0, 0);
             ASSERT_FALSE(wholeLabelInView());
             QTest::keyClick(form.editor(), Qt::Key_X);
             // The typed x is at the start because a newly opened label puts the caret at the
             // beginning.
             EXPECT_TRUE(plainTextOf(14).startsWith(QLatin1Char('x')));
         }},
        {"a click on a label cut by the view's bottom edge", [&] { clickFirstLabelCutBy(true); }},
        {"a click on a label cut by the view's right edge", [&] { clickFirstLabelCutBy(false); }},
        {"zoom to the largest over the last label",
         [&] {
             panel().activateCell(last);
             // Calls zoomIn once for each zoom from 110 up to the largest; with steps of 10 from
             // 100 to 200 that is ten calls.
             for (int zoom = 110; zoom <= MainWindow::LargestZoom; zoom += MainWindow::ZoomStep)
                 form.zoomIn();
         }},
        {"zoom back to the smallest over the last label",
         [&] {
             // Calls zoomOut once for each zoom from a step below the largest down to the
             // smallest: 190 to 60 is fourteen calls.
             for (int zoom = MainWindow::LargestZoom - 10; zoom >= MainWindow::SmallestZoom; zoom -= MainWindow::ZoomStep)
                 form.zoomOut();
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        way.act();
        EXPECT_TRUE(wholeLabelInView()) << "label " << form.currentCell();
    }
}

// The dotted grey frame around the label being edited shows all four of its edges beside
// the editor, at every zoom, for labels anywhere on the page.
TEST_F(Editing, TheEditedLabelsFrameShowsAllFourEdges)
{
    // The frame's grey.
    const QColor grey(0x80, 0x80, 0x80);
    for (int zoom : {100, 60, 200}) {
        panel().setZoom(zoom);
        for (int k : {1, 5, 30}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", label " << k);
            panel().activateCell(k);
            ASSERT_TRUE(m_window->isEditorShown());
            const QImage contents = control<QWidget>(*m_window, "scrollContents")->grab().toImage();
            // grab gives an image in device pixels, and the ratio maps one logical pixel to a
            // block of them.
            const qreal ratio = contents.devicePixelRatio();
            // Any device pixel of a pixel of the scroll box's contents.
            const auto isGrey = [&](int x, int y) {
                // Scales the logical pixel by the ratio and rounds out to whole device pixels; at
                // 1.5, logical x 1 spans 1.5 to 3.0 and becomes device pixels 1 and 2.
                const QRect pixels = QRectF(QPointF(x, y) * ratio, QSizeF(ratio, ratio)).toAlignedRect();
                for (int dy = pixels.top(); dy <= pixels.bottom(); ++dy) {
                    for (int dx = pixels.left(); dx <= pixels.right(); ++dx) {
                        if (contents.pixelColor(dx, dy) == grey)
                            return true;
                    }
                }
                return false;
            };
            const CellRect f = panel().freeRect(k);
            const int dx = panel().x();
            const int dy = panel().y();
            // Each edge is the line one pixel outside the text rectangle, walked along its full
            // length.
            const struct {
                const char *edge;
                QPoint from;
                QPoint step;
                int length;
            } edges[] = {
                {"left", {dx + f.left - 1, dy + f.top}, {0, 1}, f.bottom - f.top + 1},
                {"right", {dx + f.right + 1, dy + f.top}, {0, 1}, f.bottom - f.top + 1},
                {"top", {dx + f.left, dy + f.top - 1}, {1, 0}, f.right - f.left + 1},
                {"bottom", {dx + f.left, dy + f.bottom + 1}, {1, 0}, f.right - f.left + 1},
            };
            for (const auto &e : edges) {
                int dots = 0;
                for (int i = 0; i < e.length; ++i) {
                    const QPoint at = e.from + i * e.step;
                    dots += isGrey(at.x(), at.y()) ? 1 : 0;
                }
                // The frame is dotted, so only a quarter of an edge's pixels need be grey: 25 of
                // 100 pass.
                EXPECT_GE(dots, e.length / 4) << e.edge << " edge: " << dots << " of " << e.length << " pixels grey";
            }
        }
    }
}

// A label looks the same on the page as in the editor open over it: leaving a label
// changes nothing a reader could see, at every zoom, on a screen of any device pixel
// ratio (ctest runs this once more at 1.5 and 2).
TEST_F(Editing, ALabelLooksTheSameWhetherEditedOrNot)
{
    // Zooms 60 to 200 in steps of 20: eight zooms.
    for (int zoom = 60; zoom <= 200; zoom += 20) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        panel().setZoom(zoom);
        panel().activateCell(1);
        // selectAll makes the typing replace the text of the previous pass.
        m_window->editor()->selectAll();
        QTest::keyClicks(m_window->editor(), QStringLiteral("Jane Q. Public"));
        QTest::keyClick(m_window->editor(), Qt::Key_Return);
        QTest::keyClicks(m_window->editor(), QStringLiteral("1234 Portland Avenue West"));
        QTest::keyClick(m_window->editor(), Qt::Key_Return);
        QTest::keyClicks(m_window->editor(), QStringLiteral("Portland, OR 97205"));
        ASSERT_EQ(plainTextOf(1).count(QLatin1Char('\n')), 2);
        m_window->editor()->clearFocus(); // no caret in the picture
        const QRect label = m_window->editor()->geometry();
        // Both images are grabbed over the same rectangle of the scroll contents, so they show the
        // same place with the editor open and closed.
        const QImage edited = control<QWidget>(*m_window, "scrollContents")->grab(label).toImage();
        m_window->closeEditor();
        ASSERT_FALSE(m_window->isEditorShown());
        const QImage shown = control<QWidget>(*m_window, "scrollContents")->grab(label).toImage();
        ASSERT_EQ(edited.size(), shown.size());
        // The outermost pixel row and column on each side are left out of the comparison.
        const QRect inner = edited.rect().adjusted(1, 1, -1, -1);
        const QImage fromEditor = TextPictures::grey(edited.copy(inner));
        const QImage fromPage = TextPictures::grey(shown.copy(inner));
        const std::vector<std::pair<int, int>> rows = TextPictures::textRows(fromEditor);
        ASSERT_GE(rows.size(), 3u);
        // The text rows must match exactly, and the grey pictures may differ only by less than the
        // allowed amount.
        EXPECT_EQ(TextPictures::textRows(fromPage), rows);
        EXPECT_LT(TextPictures::difference(fromPage, fromEditor), TextPictures::MostDifference)
            << "device pixel ratio " << edited.devicePixelRatio();
    }
}

// The cell picture of an edited label is the picture of the same page read back from its
// file: editing leaves nothing behind in the label's text that changes how it is drawn.
TEST_F(Editing, EditedLabelsAreDrawnAsTheyWillBeReadBack)
{
    for (int zoom : {100, 60}) {
        // Steps down from the current zoom to the case's zoom.
        while (panel().zoom() > zoom)
            m_window->zoomOut();
        QTest::keyClicks(m_window->editor(), QStringLiteral("Jane Doe"));
        QTest::keyClick(m_window->editor(), Qt::Key_Return);
        QTest::keyClicks(m_window->editor(), QStringLiteral("12 Elm Street"));
        QTest::keyClick(m_window->editor(), Qt::Key_Tab); // leaves label 1
        ASSERT_EQ(m_window->currentCell(), 2);
        m_window->editor()->hide();

        // A separate page and panel read the written bytes and copy the pixels per inch, zoom,
        // selection and size, so the two grabs can differ only through the text.
        LabelPage freshPage;
        PagePanel fresh(&freshPage);
        fresh.setScreenPixelsPerInch(panel().screenPixelsPerInch());
        freshPage.readBytes(page().writeBytes());
        fresh.setZoom(panel().zoom());
        fresh.setSelectedCell(panel().selectedCell());
        fresh.resize(panel().size());
        const QImage edited = panel().grab().toImage();
        const QImage readBack = fresh.grab().toImage();
        EXPECT_EQ(edited.size(), readBack.size()) << zoom;
        // The images are compared pixel for pixel.
        EXPECT_TRUE(edited == readBack) << "zoom " << zoom;
        m_prompts.yesNoCancelAnswers = {0}; // a new page, dropping this one
        newPage();
    }
}

// The symbol button pastes the chosen symbol at the caret through the change handler: a
// label with room takes it and the page is modified; a full label refuses it.
TEST_F(Editing, SymbolButtonPastesAtTheCaretOrIsRefusedWhenTheLabelIsFull)
{
    // Drives the symbol picker as a queued dialog answer: it picks the set, the J row, the size
    // and the copy button, then returns the dialog's result. List rows start at character 32, so J
    // (74) is row 42.
    const auto chooseWingdingsJ = [](QDialog &dialog) {
        auto *sets = dialog.findChild<QComboBox *>(QStringLiteral("symbolSets"));
        sets->setCurrentIndex(sets->findText(QStringLiteral("Wingdings")));
        static_cast<SymbolPicker &>(dialog).onFontChosen();
        dialog.findChild<QListWidget *>(QStringLiteral("symbolList"))->setCurrentRow('J' - 32);
        dialog.findChild<QToolButton *>(QStringLiteral("sizeButton"))->click(); // 20 points
        dialog.findChild<QToolButton *>(QStringLiteral("copyCharButton"))->click();
        return dialog.result();
    };
    QTest::keyClicks(m_window->editor(), QStringLiteral("Call "));
    m_prompts.reset();
    m_prompts.dialogAnswers.push_back(chooseWingdingsJ);
    m_window->insertSymbol();
    // Only the symbol dialog was shown.
    ASSERT_EQ(m_prompts.log, QStringList(QStringLiteral("Dialog: Symbol Selector")));
    EXPECT_EQ(plainTextOf(1), QStringLiteral("Call J"));
    EXPECT_TRUE(m_window->isModified());
    QTextCursor cursor(const_cast<QTextDocument *>(&page().cellText(1)->document()));
    // Position 6 reads the symbol just inserted after "Call ".
    cursor.setPosition(6);
    const CharAttributes symbol = page().cellText(1)->attributes(cursor.charFormat());
    EXPECT_EQ(page().cellText(1)->fontName(symbol.fontNumber), QStringLiteral("Wingdings"));
    EXPECT_EQ(symbol.pointSize, 20);

    // Fill label 2 to its last line, then ask for a 20-point symbol on a new line.
    QTest::keyClick(m_window->editor(), Qt::Key_Tab);
    // Forty lines more than fill the label; the lines past its last one are refused.
    for (int line = 0; line < 40; ++line) {
        QTest::keyClicks(m_window->editor(), QStringLiteral("x"));
        QTest::keyClick(m_window->editor(), Qt::Key_Return);
    }
    const QString full = plainTextOf(2);
    m_prompts.dialogAnswers.push_back(chooseWingdingsJ);
    m_window->insertSymbol();
    // The full label refuses the 20-point symbol, and the editor and the page still agree.
    EXPECT_EQ(plainTextOf(2), full);
    EXPECT_EQ(m_window->editor()->text().plainText(), full);
}

// A symbol from a Unicode font goes into the label as its own character in that font,
// typing goes on in the label's font, and the page file keeps the symbol.
TEST_F(Editing, UnicodeSymbolIsStoredAsItsCharacterAndSurvivesThePageFile)
{
    for (const QString &face : {QStringLiteral("Symbola"), QStringLiteral("DejaVu Sans")}) {
        SCOPED_TRACE(face.toStdString());
        QTest::keyClicks(m_window->editor(), QStringLiteral("Call "));
        m_prompts.reset();
        m_prompts.dialogAnswers.push_back([face](QDialog &dialog) {
            auto *sets = dialog.findChild<QComboBox *>(QStringLiteral("symbolSets"));
            sets->setCurrentIndex(sets->findText(face));
            static_cast<SymbolPicker &>(dialog).onFontChosen();
            auto *list = dialog.findChild<QListWidget *>(QStringLiteral("symbolList"));
            // If the face is not among the sets or lacks the envelope character, the answer
            // rejects the dialog, and the assert below fails.
            const QList<QListWidgetItem *> envelope = list->findItems(QStringLiteral("\u2709"), Qt::MatchExactly);
            if (sets->currentText() != face || envelope.isEmpty())
                return int(QDialog::Rejected);
            list->setCurrentItem(envelope.first());
            dialog.findChild<QToolButton *>(QStringLiteral("copyCharButton"))->click();
            return dialog.result();
        });
        m_window->insertSymbol();
        ASSERT_EQ(plainTextOf(1), QStringLiteral("Call \u2709"));
        // Face as chosen, not a symbol font, 12 points.
        EXPECT_EQ(characterAt(*page().cellText(1), 6), std::make_tuple(face, false, 12));

        // The caret is after the symbol; what is typed there is in the label's font, and
        // the toolbar says so.
        EXPECT_EQ(m_window->formattingToolBar()->fontNameList()->currentText(), QStringLiteral("Arial"));
        // The toolbar shows the label's font at 10 points for the caret after the symbol.
        EXPECT_EQ(m_window->formattingToolBar()->fontSizeList()->currentText(), QStringLiteral("10"));
        QTest::keyClicks(m_window->editor(), QStringLiteral(" 555"));
        // Position 8 reads the space typed after the symbol, in the label's font at 10 points.
        EXPECT_EQ(characterAt(*page().cellText(1), 8), std::make_tuple(QStringLiteral("Arial"), false, 10));

        const QString file = m_folder->file(QStringLiteral("SYMBOLS.QLN"));
        m_prompts.saveAnswers = {file};
        m_window->savePageAs();
        EXPECT_TRUE(readFileBytes(file).contains("\\u9993?")) << "the character, with a stand-in for old readers";
        m_window->openPageFile(file);
        EXPECT_EQ(plainTextOf(1), QStringLiteral("Call \u2709 555"));
        EXPECT_EQ(characterAt(*page().cellText(1), 6), std::make_tuple(face, false, 12));
        // Clearing the label lets the next face start from an empty label.
        m_window->clearLabel();
    }
}

// At the window's first size every control of the formatting toolbar is on the toolbar,
// each button a picture with its hint; nothing is pushed into an overflow menu.
TEST_F(Editing, FormattingToolBarFitsTheFirstWindowSize)
{
    m_window->showNormal();
    // A fixed first geometry, 620 pixels wide, checked by the assert that follows.
    m_window->setGeometry(163, 128, 620, 450);
    QApplication::processEvents();
    ASSERT_EQ(m_window->width(), 620);
    FormattingToolBar &bar = *m_window->formattingToolBar();
    ASSERT_TRUE(bar.isEnabled());

    const auto *overflow = bar.findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    // Qt names a toolbar's overflow button qt_toolbar_ext_button, and it must be absent or hidden.
    EXPECT_TRUE(overflow == nullptr || !overflow->isVisible());
    for (QAction *action : bar.actions()) {
        QWidget *widget = bar.widgetForAction(action);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->isVisible()) << action->objectName().toStdString() << " " << widget->objectName().toStdString();
        // Each widget lies wholly inside the bar.
        EXPECT_TRUE(bar.rect().contains(widget->geometry())) << action->objectName().toStdString();
    }

    const std::pair<QAction *, const char *> buttons[] = {
        {bar.boldAction(), "Bold Font"},          {bar.italicAction(), "Italic Font"},
        {bar.underlineAction(), "Underlined Font"}, {bar.leftAction(), "Left Justify Text"},
        {bar.rightAction(), "Right Justify Text"}, {bar.centerAction(), "Center Text "},
        {bar.copyAction(), "Copy Text"},           {bar.cutAction(), "Cut Text"},
        {bar.pasteAction(), "Paste Text"},         {bar.selectAllAction(), "Select All"},
    };
    for (const auto &[action, hint] : buttons) {
        // Tooltips are compared exactly, including the trailing space after "Center Text".
        EXPECT_EQ(action->toolTip(), QString::fromLatin1(hint));
        auto *button = qobject_cast<QToolButton *>(bar.widgetForAction(action));
        ASSERT_NE(button, nullptr) << hint;
        EXPECT_FALSE(button->icon().pixmap(16, 16).isNull()) << hint;
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << hint;
    }
}

// The Default Editor Font dialog opens on the stored font, colour included; confirmed
// unchanged, it stores the same font again.
TEST_F(Editing, DefaultEditorFontDialogOpensOnTheStoredFont)
{
    struct Case
    {
        const char *name;
        int size;
        bool bold, italic, underline;
        QColor colour;
    };
    const Case cases[] = {
        {"Arial", 14, true, true, true, QColor(255, 0, 0)},  // drawn by a substitute
        {"Courier New", 9, false, false, false, QColor(0, 0, 128)},
        {"DejaVu Serif", 12, false, true, false, QColor(0, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Writes the preferences in stored form. The colour is one integer with red in the low
        // byte, green next and blue above, so (0, 0, 128) is stored as 8388608.
        const QByteArray stored = "[Default Font]\nName=" + QByteArray(c.name) + "\nSize=" + QByteArray::number(c.size)
                                  + "\nBold=" + QByteArray::number(int(c.bold)) + "\nItalic="
                                  + QByteArray::number(int(c.italic)) + "\nUnderline="
                                  + QByteArray::number(int(c.underline)) + "\nColor="
                                  + QByteArray::number(c.colour.red() | (c.colour.green() << 8) | (c.colour.blue() << 16))
                                  + "\n";
        writeFileBytes(iniFileName(), stored);
        QFont shown;
        QColor shownColour;
        // The first pass rejects the dialog and the second accepts it. Both must open on the
        // stored font, and the checks after the loop show that accepting it unchanged stores the
        // same values.
        for (const bool confirm : {false, true}) {
            RealDialogs dialogs;
            // A zero-delay timer fires once the modal dialog's event loop runs; it reads the font
            // and colour shown and closes the dialog.
            QTimer::singleShot(0, [&shown, &shownColour, confirm] {
                auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                auto *fonts = qobject_cast<QFontDialog *>(dialog);
                // The font dialog may be the modal dialog itself or sit inside it.
                if (!fonts)
                    fonts = dialog->findChild<QFontDialog *>();
                shown = fonts ? fonts->currentFont() : QFont();
                const auto *colours = dialog->findChild<QComboBox *>(QStringLiteral("colours"));
                // The colour comes from the combo named "colours", when there is one.
                shownColour = colours ? colours->currentData().value<QColor>() : QColor();
                confirm ? dialog->accept() : dialog->reject();
            });
            m_window->chooseDefaultFont();
            // The family is compared with what the font system resolves for the name, because a
            // face that is not installed is drawn by a substitute.
            EXPECT_EQ(shown.family(), QFontInfo(QFont(QString::fromLatin1(c.name))).family());
            EXPECT_EQ(shown.pointSize(), c.size);
            EXPECT_EQ(shown.bold(), c.bold);
            EXPECT_EQ(shown.italic(), c.italic);
            EXPECT_EQ(shown.underline(), c.underline);
            EXPECT_EQ(shownColour, c.colour);
        }
        const ProfileFile file(iniFileName());
        const QString section = QStringLiteral("Default Font");
        EXPECT_EQ(file.readString(section, QStringLiteral("Name"), QString()), QString::fromLatin1(c.name));
        EXPECT_EQ(file.readInteger(section, QStringLiteral("Size"), 0), c.size);
        // Each default is the opposite of the expected value, so a missing key fails.
        EXPECT_EQ(file.readBool(section, QStringLiteral("Bold"), !c.bold), c.bold);
        EXPECT_EQ(file.readBool(section, QStringLiteral("Italic"), !c.italic), c.italic);
        EXPECT_EQ(file.readInteger(section, QStringLiteral("Color"), -1),
                  c.colour.red() | (c.colour.green() << 8) | (c.colour.blue() << 16));
    }
}

} // namespace
