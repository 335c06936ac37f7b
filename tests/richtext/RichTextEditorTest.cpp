/*
 * Drives RichTextEditor and FormattingToolBar through their public calls, through mouse and key
 * events sent with QTest, and through the application-wide clipboard, then checks the outcome as
 * plain text or as a describe string. EditorFixture gives most tests a shown editor over a two by
 * one inch page at 96 pixels an inch, so layout and click points can be worked out in pixels. The
 * clipboard outlives each test, so the tests here that check what a copy or paste produced fill it
 * themselves first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QComboBox>
#include <QAction>
#include <QTextDocument>
#include <QTextLayout>

#include "RichTextDescription.h"
#include "richtext/CellPainter.h"
#include "richtexteditor/FormattingToolBar.h"
#include "richtexteditor/RichTextEditor.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

namespace {

// An editor as the main window lays it over a label's text rectangle.
struct EditorFixture
{
    explicit EditorFixture(int zoom = 100)
    {
        editor.setScreenPpi(96);
        editor.setPageSizeAndMargins(0, 0, 0, 0, 2 * 1440, 1440);
        editor.setZoom(zoom);
        // At 60 percent zoom the integer arithmetic gives 115 x 57 pixels, the page of 2880 x 1440
        // twips scaled to the screen; show() is needed before the click and key tests can wait for
        // the window.
        editor.resize(2 * 96 * zoom / 100, 96 * zoom / 100);
        editor.show();
    }
    RichTextEditor editor;
};

} // namespace

TEST(RichTextEditor, EditingOperationsFireChangeAndRespectReadOnly)
{
    EditorFixture f;
    QSignalSpy changed(&f.editor, &RichTextEditor::textChanged);
    // The expected text shows the bytes read as Windows-1252: 0xE9 becomes é and 0x80 the euro
    // sign.
    f.editor.insertTextAtCaret(QByteArray("caf\xe9 \x80"));
    EXPECT_EQ(f.editor.text().plainText(), QStringLiteral("caf\u00E9 \u20AC"));
    EXPECT_GE(changed.count(), 1);

    f.editor.setReadOnly(true);
    // Cleared so only signals sent after going read-only are counted; each call below must then
    // change neither text nor insertion styles.
    changed.clear();
    f.editor.insertTextAtCaret(QByteArray("x"));
    f.editor.selectAll();
    f.editor.setInsertionAttributes(CharAttributes{0, 0, 0, CharAttributes::Bold, 20});
    f.editor.setParagraphIndents(100, 100, 100);
    f.editor.pasteFromClipboard();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(f.editor.text().plainText(), QStringLiteral("caf\u00E9 \u20AC"));
    EXPECT_EQ(f.editor.insertionAttributes().styles, 0);
}

TEST(RichTextEditor, CaretPositionCountsParagraphEnds)
{
    EditorFixture f;
    f.editor.setText(RichText::fromPlainText(QStringLiteral("ab\ncd")));
    struct Case { int set; int expected; };
    // Positions count the paragraph break as one character, so "ab\ncd" runs from 0 to 5; anything
    // outside is clamped, -5 to 0 and 99 to 5.
    const Case cases[] = {{-5, 0}, {0, 0}, {2, 2}, {3, 3}, {5, 5}, {99, 5}};
    for (const Case &c : cases) {
        f.editor.setCaretPosition(c.set);
        EXPECT_EQ(f.editor.caretPosition(), c.expected) << c.set;
    }
    // Position 3 is the start of the second paragraph, so the X lands before "cd".
    f.editor.setCaretPosition(3);
    f.editor.insertTextAtCaret(QByteArray("X"));
    EXPECT_EQ(f.editor.text().plainText(), QStringLiteral("ab\nXcd"));
    f.editor.selectAll();
    f.editor.caretToStart();
    EXPECT_EQ(f.editor.caretPosition(), 0);
    // caretToStart dropped the selection, so this selects the two characters from 0, "ab".
    f.editor.setSelectionLength(2);
    f.editor.copySelectionToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ab"));
}

TEST(RichTextEditor, InsertionAttributesAndClear)
{
    EditorFixture f;
    const int courier = f.editor.fontNumberForName(QStringLiteral("Courier New"));
    // The expected description shows 12 picked up as a palette text colour and 14 as the point
    // size.
    const CharAttributes bold{courier, 12, 0, CharAttributes::Bold | CharAttributes::Italic, 14};
    f.editor.setInsertionAttributes(bold);
    EXPECT_EQ(f.editor.insertionAttributes(), bold);
    f.editor.insertTextAtCaret(QByteArray("typed"));
    EXPECT_EQ(describe(f.editor.text()), QStringLiteral("<l>[Courier New 14 bi c#ff0000]typed"));
    f.editor.clearText();
    EXPECT_TRUE(f.editor.isEmpty());
    // Clearing also resets the insertion attributes, which is why the next words come out in the
    // default Arial 10.
    EXPECT_EQ(f.editor.insertionAttributes(), CharAttributes{});
    f.editor.insertTextAtCaret(QByteArray("plain"));
    EXPECT_EQ(describe(f.editor.text()), QStringLiteral("<l>[Arial 10]plain"));
    // the symbol font takes bytes as its own codes
    f.editor.clearText();
    f.editor.setInsertionAttributes(CharAttributes{f.editor.fontNumberForName(QStringLiteral("Wingdings")), 0, 0, 0, 20});
    f.editor.insertTextAtCaret(QByteArray("\x4a\xf0"));
    EXPECT_EQ(f.editor.text().plainText(), QStringLiteral("J\u00F0"));
}

TEST(RichTextEditor, FormattedHeightScalesWithZoomAndPageSizeKeepsValues)
{
    EditorFixture f;
    EXPECT_EQ(f.editor.formattedTextHeight(), 0);
    f.editor.setText(RichText::fromPlainText(QStringLiteral("a long line of label text that has to wrap over several lines")));
    const int at100 = f.editor.formattedTextHeight();
    f.editor.setZoom(60);
    const int at60 = f.editor.formattedTextHeight();
    EXPECT_NEAR(at60, at100 * 0.6, 1.0);
    // Negative values leave every setting as it was, so the width stays 2880; the next call
    // changes only the width.
    f.editor.setPageSizeAndMargins(-1000, -1000, -1000, -1000, -1000, -1000);
    EXPECT_EQ(f.editor.pageWidthTwips(), 2 * 1440);
    f.editor.setPageSizeAndMargins(-1000, -1000, -1000, -1000, 1440, -1000);
    EXPECT_EQ(f.editor.pageWidthTwips(), 1440);
    EXPECT_GT(f.editor.formattedTextHeight(), at60) << "narrower page, more lines";
}

TEST(RichTextEditor, ClickInAWordPutsTheCaretAtTheSameCharacterAtEveryZoom)
{
    for (const int zoom : {60, 100}) {
        SCOPED_TRACE(zoom);
        EditorFixture f(zoom);
        f.editor.setText(RichText::fromPlainText(QStringLiteral("Hello wonderful world\nsecond paragraph here")));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.editor));
        for (const int target : {8, 12, 25}) {
            const QTextBlock block = f.editor.currentText().document().findBlock(target);
            const QTextLine line = block.layout()->lineForTextPosition(target - block.position());
            const qreal left = line.cursorToX(target - block.position());
            const qreal right = line.cursorToX(target - block.position() + 1);
            // The click lands 30 percent into the target character and halfway down its line,
            // nearer its left edge, so the caret should sit just before that character. Layout
            // coordinates are taken as scene coordinates and then mapped into the view.
            const QPointF scenePoint(left + (right - left) * 0.3,
                                     block.layout()->position().y() + line.y() + line.height() / 2);
            const QPoint viewPoint = f.editor.mapFromScene(scenePoint);
            QTest::mouseClick(f.editor.viewport(), Qt::LeftButton, {}, viewPoint);
            EXPECT_EQ(f.editor.caretPosition(), target);
        }
    }
}

TEST(RichTextEditor, ClickBelowTheTextMovesTheCaretToTheEnd)
{
    EditorFixture f(60);
    f.editor.setText(RichText::fromPlainText(QStringLiteral("one\ntwo")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.editor));
    // Three pixels above the bottom is below both lines at 60 percent, so the caret goes to 7, the
    // end of "one\ntwo".
    QTest::mouseClick(f.editor.viewport(), Qt::LeftButton, {}, QPoint(2, f.editor.height() - 3));
    EXPECT_EQ(f.editor.caretPosition(), 7);
}

TEST(RichTextEditor, DraggingInsideTheSelectionMovesNoText)
{
    EditorFixture f;
    f.editor.setText(RichText::fromPlainText(QStringLiteral("drag me not")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.editor));
    f.editor.selectAll();
    const QPoint start = f.editor.mapFromScene(QPointF(40, 50));
    QTest::mousePress(f.editor.viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(f.editor.viewport(), start + QPoint(60, 40));
    QTest::mouseRelease(f.editor.viewport(), Qt::LeftButton, {}, start + QPoint(60, 40));
    EXPECT_EQ(f.editor.text().plainText(), QStringLiteral("drag me not"));
}

TEST(RichTextEditor, KeysTabAndCtrlA)
{
    EditorFixture f;
    f.editor.setText(RichText::fromPlainText(QStringLiteral("abc")));
    // Key events reach the editor only once its window is active and it has focus, hence the wait
    // before any key.
    QApplication::setActiveWindow(&f.editor);
    f.editor.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.editor));
    QTest::keyClick(&f.editor, Qt::Key_Tab);
    EXPECT_EQ(f.editor.text().plainText(), QStringLiteral("abc")) << "Tab is left to the main window";
    QTest::keyClick(&f.editor, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f.editor.text().plainText(), QStringLiteral("abc"));
    QTest::keyClicks(&f.editor, QStringLiteral("x"));
    // Typing replaces the whole text only if Ctrl+A had selected all of it.
    EXPECT_EQ(f.editor.text().plainText(), QStringLiteral("x")) << "Ctrl+A selected everything";
}

TEST(RichTextEditor, ClipboardCarriesRtfAndPlainText)
{
    EditorFixture source;
    RichText text;
    QTextCursor cursor(&text.document());
    cursor.insertText(QStringLiteral("keep "), text.charFormat(CharAttributes{}));
    cursor.insertText(QStringLiteral("bold"), text.charFormat(CharAttributes{0, 0, 0, CharAttributes::Bold, 12}));
    source.editor.setText(text);
    source.editor.selectAll();
    source.editor.copySelectionToClipboard();
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat(QStringLiteral("Rich Text Format")));
    EXPECT_TRUE(mime->hasFormat(QStringLiteral("text/rtf")));
    EXPECT_EQ(mime->text(), QStringLiteral("keep bold"));
    // The RTF is stored under both format names, beside plain text, so other programs reading
    // either name find it.
    EXPECT_TRUE(mime->data(QStringLiteral("Rich Text Format")).startsWith("{\\rtf1\\ansi\\deff0\\deftab720"));

    EditorFixture target;
    target.editor.pasteFromClipboard();
    EXPECT_EQ(describe(target.editor.text()), QStringLiteral("<l>[Arial 10]keep [Arial 12 b]bold"));

    // RTF before plain text; plain text when there is no RTF
    auto both = std::make_unique<QMimeData>();
    both->setData(QStringLiteral("Rich Text Format"), RtfWriter::write(RichText::fromPlainText(QStringLiteral("R"))));
    both->setText(QStringLiteral("P"));
    // With both formats present, paste takes the RTF "R"; setText below replaces all the mime
    // data, leaving only plain text.
    QGuiApplication::clipboard()->setMimeData(both.release());
    target.editor.clearText();
    target.editor.pasteFromClipboard();
    EXPECT_EQ(target.editor.text().plainText(), QStringLiteral("R"));
    QGuiApplication::clipboard()->setText(QStringLiteral("P"));
    target.editor.clearText();
    target.editor.pasteFromClipboard();
    EXPECT_EQ(target.editor.text().plainText(), QStringLiteral("P"));

    // cut removes the selection; nothing happens without one
    source.editor.caretToStart();
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    // With no selection, copy must leave the clipboard's "untouched" in place.
    source.editor.copySelectionToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
    source.editor.setSelectionLength(5);
    source.editor.cutSelectionToClipboard();
    EXPECT_EQ(source.editor.text().plainText(), QStringLiteral("bold"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("keep "));
}

TEST(FormattingToolBar, HintsActionsAndAttributesAtTheCaret)
{
    EditorFixture f;
    FormattingToolBar toolBar;
    EXPECT_EQ(toolBar.objectName(), QStringLiteral("formattingToolBar"));
    // The tool bar starts disabled; its actions act on text only after setEditor and setEnabled.
    EXPECT_FALSE(toolBar.isEnabled());
    const QStringList hints = {QStringLiteral("Bold Font"), QStringLiteral("Italic Font"),
                               QStringLiteral("Underlined Font"), QStringLiteral("Left Justify Text"),
                               QStringLiteral("Right Justify Text"), QStringLiteral("Center Text "),
                               QStringLiteral("Copy Text"), QStringLiteral("Cut Text"),
                               QStringLiteral("Paste Text"), QStringLiteral("Select All")};
    const QList<QAction *> actions = {toolBar.boldAction(), toolBar.italicAction(), toolBar.underlineAction(),
                                      toolBar.leftAction(), toolBar.rightAction(), toolBar.centerAction(),
                                      toolBar.copyAction(), toolBar.cutAction(), toolBar.pasteAction(),
                                      toolBar.selectAllAction()};
    for (int i = 0; i < hints.size(); ++i)
        EXPECT_EQ(actions[i]->toolTip(), hints[i]);
    EXPECT_EQ(toolBar.fontSizeList()->itemText(0), QStringLiteral("8"));

    toolBar.setEditor(&f.editor);
    toolBar.setEnabled(true);
    f.editor.insertTextAtCaret(QByteArray("word"));
    f.editor.selectAll();
    toolBar.boldAction()->trigger();
    toolBar.centerAction()->trigger();
    EXPECT_EQ(describe(f.editor.text()), QStringLiteral("<c>[Arial 10 b]word"));
    f.editor.setCaretPosition(2);
    // Moving the caret into the word makes the tool bar show the attributes there: bold, centred,
    // size 10.
    EXPECT_TRUE(toolBar.boldAction()->isChecked());
    EXPECT_TRUE(toolBar.centerAction()->isChecked());
    EXPECT_EQ(toolBar.fontSizeList()->currentText(), QStringLiteral("10"));
}

// The editor's text handed to a label is laid out like the same text read from a file,
// however the editor had laid it out.
TEST(RichTextEditor, TextTakenFromTheEditorLaysOutLikeTextReadBack)
{
    RichTextEditor editor;
    editor.resize(240, 80);
    editor.show();
    editor.insertTextAtCaret(QStringLiteral("Jane Doe\n12 Elm Street"));
    const RichText taken = editor.text();
    // A round trip through RtfWriter and RtfReader gives the text as it would be read from a file,
    // the reference for heights at each resolution.
    const RichText readBack = RtfReader::read(RtfWriter::write(taken));
    for (const qreal dpi : {96.0, 57.6, 600.0}) {
        EXPECT_EQ(CellPainter::formattedHeight(taken, 240, dpi), CellPainter::formattedHeight(readBack, 240, dpi)) << dpi;
        // Copying the RichText must keep that same layout height too.
        const RichText copied = taken;
        EXPECT_EQ(CellPainter::formattedHeight(copied, 240, dpi), CellPainter::formattedHeight(readBack, 240, dpi)) << dpi;
    }
}
