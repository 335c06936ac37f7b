/*
 * Checks the page's undo history through the main window's actions, menus and keys, starting each
 * test from a saved page whose labels all differ and which is reopened with the editor over label
 * 3. The Undo fixture fills and saves the page once in SetUp, and reopen() reloads that file so
 * each case begins with nothing to undo. snapshot() captures the layout, every label's RTF, the
 * selected label and the editor's state for exact comparison before and after undo and redo.
 * undoText() and redoText() read the actions' texts without mnemonics, giving an empty string
 * while the action is disabled.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QFont>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <vector>

#include "MainWindowTestFixture.h"
#include "barcode/Barcode.h"
#include "richtexteditor/BarcodeDialog.h"
#include "richtexteditor/FormattingToolBar.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "richtext/RtfWriter.h"
#include "page/LabelPage.h"
#include "page/PageHistory.h"
#include "pageeditor/PagePanel.h"

namespace {

// What the window shows, to the byte: the layout, every label's RTF, the selected label
// and whether the editor is open over it.
struct WindowSnapshot
{
    QString layout;
    // One RTF serialisation per label, from label 1 up, so any lost formatting run shows as a byte
    // difference.
    std::vector<QByteArray> rtf;
    int cell = 0;
    bool editing = false;
    // The defaulted equality compares all four members; ASSERT_NE and EXPECT_EQ on snapshots rely
    // on it.
    bool operator==(const WindowSnapshot &) const = default;
};

// googletest finds this overload to print failing snapshots; the RTF bytes are summarised by their
// count.
void PrintTo(const WindowSnapshot &shot, std::ostream *out)
{
    *out << shot.layout.toStdString() << ", " << shot.rtf.size() << " labels, label " << shot.cell
         << (shot.editing ? " being edited" : "");
}

// Label k in its own face, size and weight, so that formatting lost on the way shows.
RichText labelText(int k)
{
    // For example, k = 3 gives Serif at 11 points, bold, black; k = 4 gives Mono at 8 points, not
    // bold, red, so neighbouring labels differ in face and size.
    QFont font(k % 2 ? QStringLiteral("Liberation Serif") : QStringLiteral("Liberation Mono"), 8 + k % 4);
    font.setBold(k % 3 == 0);
    return RichText::fromPlainText(QStringLiteral("Label %1").arg(k), font, k % 4 ? Qt::black : Qt::red);
}

QString withoutMnemonic(QString text)
{
    // The argument is taken by value, so the caller's text is untouched; "&Undo" becomes "Undo".
    return text.remove(QLatin1Char('&'));
}

// A saved page whose every label has its own text, open in the window with the editor over
// label 3.
class Undo : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        start();
        newPage();
        // The window is made active before any test sends keys to its editor.
        QApplication::setActiveWindow(m_window.get());
        std::vector<CellText> texts;
        // Labels are numbered from 1 to labelsPerPage inclusive.
        for (int k = 1; k <= page().labelsPerPage(); ++k)
            texts.push_back(CellText{k, labelText(k)});
        // Saving and then reopening keeps this fill out of the history, so the first case finds
        // nothing to undo.
        m_window->document().replaceCellTexts(QStringLiteral("Fill"), std::move(texts), {}, {});
        m_path = m_folder->file(QStringLiteral("labels.QLN"));
        m_window->savePageFile(m_path);
        reopen();
    }
    // The saved page afresh, the editor over label 3.
    void reopen()
    {
        ASSERT_TRUE(m_window->openPageFile(m_path));
        panel().activateCell(3);
        // Answers queued by a previous case are dropped, so each case sets only its own.
        m_prompts.reset();
    }
    const LabelPage &page() { return m_window->page(); }
    PagePanel &panel() { return *m_window->pagePanel(); }
    RichTextEditor &editor() { return *m_window->editor(); }
    QString plainTextOf(int k) { return page().cellText(k)->plainText(); }
    QAction &action(const char *name) { return *control<QAction>(*m_window, name); }
    void undo() { action("undoAction").trigger(); }
    void redo() { action("redoAction").trigger(); }
    // An empty result means there is nothing to undo, which is what comparisons with QString()
    // check.
    QString undoText() { return action("undoAction").isEnabled() ? withoutMnemonic(action("undoAction").text()) : QString(); }
    QString redoText() { return action("redoAction").isEnabled() ? withoutMnemonic(action("redoAction").text()) : QString(); }
    bool saveButtonShown() { return control<QPushButton>(*m_window, "saveButton")->isVisibleTo(m_window.get()); }
    WindowSnapshot snapshot()
    {
        // Aggregate order: layout, rtf (filled below), selected label, editor shown.
        WindowSnapshot shot{page().layoutDescription(), {}, m_window->currentCell(), m_window->isEditorShown()};
        for (int k = 1; k <= page().labelsPerPage(); ++k)
            shot.rtf.push_back(RtfWriter::write(*page().cellText(k)));
        return shot;
    }
    // A small solid image in the test folder, whose path is handed to the open prompt of Insert
    // Picture; a failed save is reported but the test goes on.
    QString writePicture()
    {
        QImage image(48, 24, QImage::Format_RGB32);
        image.fill(QColor(30, 90, 160));
        const QString path = m_folder->file(QStringLiteral("logo.png"));
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QString m_path;
};

// Each command, undone and redone from the Edit menu: the labels' RTF and the layout come
// back exactly, with the selected label and the editor where they were.
TEST_F(Undo, EveryCommandUndoesAndRedoesExactly)
{
    // redoneCell and redoneEditing say where the selection and editor are after Redo, which need
    // not match the state right after the command.
    struct Case
    {
        const char *step; // what Undo and Redo say
        std::function<void()> command;
        int redoneCell;
        bool redoneEditing;
    };
    const Case cases[] = {
        {"Copy to Next Label", [&] { action("copyToNextLabelAction").trigger(); }, 3, true},
        {"Copy to All Labels", [&] { action("copyToAllLabelsAction").trigger(); }, 3, true},
        {"Clear Contents", [&] { action("clearContentsAction").trigger(); }, 3, true},
        {"Clear All Cell Contents",
         [&] {
             // The answer is set before the trigger so the confirmation the command asks for finds
             // it waiting.
             m_prompts.confirmAnswers = {true};
             action("clearAllAction").trigger();
         },
         3, false},
        {"Change Layout",
         [&] {
             chooseLayoutRow(1);
             action("changeLayoutAction").trigger();
         },
         3, false},
        {"Edit of Label 3",
         [&] {
             QTest::keyClicks(&editor(), QStringLiteral("Mr "));
             editor().selectAll();
             QTest::keyClick(&editor(), Qt::Key_I, Qt::ControlModifier);
             // Tab leaves label 3, which closes its step under the name "Edit of Label 3" rather
             // than "Typing".
             QTest::keyClick(&editor(), Qt::Key_Tab);
         },
         3, true},
        {"Edit of Label 3",
         [&] {
             m_prompts.openAnswers = {writePicture()};
             m_window->formattingToolBar()->insertPictureAction()->trigger();
             // Moving to label 7 ends the edit of label 3 as one step; Redo then brings the editor
             // back over label 3.
             panel().activateCell(7);
         },
         3, true},
        {"Edit of Label 3",
         [&] {
             // If the dialog shown is not a BarcodeDialog it is rejected; otherwise a QR code with
             // fixed data is confirmed with OK, and the dialog's result is returned as its
             // outcome.
             m_prompts.dialogAnswers.push_back([](QDialog &shown) {
                 auto *dialog = qobject_cast<BarcodeDialog *>(&shown);
                 if (!dialog)
                     return int(QDialog::Rejected);
                 dialog->kindList()->setCurrentIndex(dialog->kindList()->findData(int(BarcodeKind::QrCode)));
                 dialog->dataEdit()->setText(QStringLiteral("undo me"));
                 dialog->okButton()->click();
                 return dialog->result();
             });
             m_window->formattingToolBar()->insertBarcodeAction()->trigger();
             panel().activateCell(7);
         },
         3, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        // Each case starts from the saved page with an empty history, so before is the same for
        // all.
        reopen();
        const WindowSnapshot before = snapshot();
        ASSERT_TRUE(before.editing);
        EXPECT_EQ(undoText(), QString());
        c.command();
        const WindowSnapshot after = snapshot();
        // Without a change, the undo and redo checks below would pass without proving anything.
        ASSERT_NE(after, before);
        EXPECT_EQ(undoText(), QStringLiteral("Undo ") + QLatin1String(c.step));
        // Each command, including the multi-key edit, counts as exactly one step.
        EXPECT_EQ(m_window->history().undoSteps(), 1);

        undo();
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(undoText(), QString());
        EXPECT_EQ(redoText(), QStringLiteral("Redo ") + QLatin1String(c.step));

        redo();
        const WindowSnapshot redone = snapshot();
        // Compared field by field because the selected label and editor state after Redo are given
        // by the case, not taken from after.
        EXPECT_EQ(redone.layout, after.layout);
        EXPECT_EQ(redone.rtf, after.rtf);
        EXPECT_EQ(redone.cell, c.redoneCell);
        EXPECT_EQ(redone.editing, c.redoneEditing);
        EXPECT_EQ(redoText(), QString());
    }
}

// Save marks the present step; undoing away from it or back to it makes the page modified
// or not, and the Save button follows.
TEST_F(Undo, TheModifiedFlagFollowsTheSavedStep)
{
    EXPECT_FALSE(m_window->isModified());
    EXPECT_FALSE(saveButtonShown());
    // The caret starts at the beginning of the label, so the text becomes "aLabel 3".
    QTest::keyClicks(&editor(), QStringLiteral("a"));
    EXPECT_TRUE(m_window->isModified());
    EXPECT_TRUE(saveButtonShown());
    m_window->savePage();
    EXPECT_FALSE(m_window->isModified());
    EXPECT_FALSE(saveButtonShown());
    EXPECT_EQ(undoText(), QStringLiteral("Undo Edit of Label 3")) << "Save keeps the history";

    undo();
    EXPECT_EQ(plainTextOf(3), QStringLiteral("Label 3"));
    EXPECT_TRUE(m_window->isModified());
    EXPECT_TRUE(saveButtonShown());
    // Redo returns to the step that was saved, so the page counts as unmodified again.
    redo();
    EXPECT_EQ(plainTextOf(3), QStringLiteral("aLabel 3"));
    EXPECT_FALSE(m_window->isModified());
    EXPECT_FALSE(saveButtonShown());

    // Typing and taking it back in the label: the page is as saved again.
    QTest::keyClicks(&editor(), QStringLiteral("bc"));
    EXPECT_TRUE(saveButtonShown());
    // With the editor focused, one Ctrl+Z removes both typed letters, leaving the saved text.
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(plainTextOf(3), QStringLiteral("aLabel 3"));
    EXPECT_FALSE(m_window->isModified());
    EXPECT_FALSE(saveButtonShown());
    EXPECT_EQ(redoText(), QStringLiteral("Redo Edit of Label 3"));
}

// Keystrokes in one label are one step of the page; the editor's own steps come first
// while it is still in the label; moving to another label starts a new step.
TEST_F(Undo, TypingInOneLabelIsOneStep)
{
    QTest::keyClicks(&editor(), QStringLiteral("Dr "));
    EXPECT_EQ(m_window->history().undoSteps(), 1);
    EXPECT_EQ(undoText(), QStringLiteral("Undo Typing"));
    // Tab moves the editor to label 4 and closes label 3's step.
    QTest::keyClick(&editor(), Qt::Key_Tab);
    EXPECT_EQ(undoText(), QStringLiteral("Undo Edit of Label 3"));
    QTest::keyClicks(&editor(), QStringLiteral("Ms "));
    QTest::keyClick(&editor(), Qt::Key_End);
    QTest::keyClick(&editor(), Qt::Key_Return);
    QTest::keyClicks(&editor(), QStringLiteral("Elm St"));
    // Everything typed in label 4, the line break included, is still a single page step.
    EXPECT_EQ(m_window->history().undoSteps(), 2);
    EXPECT_EQ(plainTextOf(4), QStringLiteral("Ms Label 4\nElm St"));

    // The editor's finer steps first, then the rest of the label's step in one go.
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(plainTextOf(4), QStringLiteral("Ms Label 4\n"));
    EXPECT_EQ(m_window->history().undoSteps(), 2);
    QTest::keyClick(&editor(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(plainTextOf(4), QStringLiteral("Ms Label 4\nElm St"));
    // Ctrl+Z takes back the editor's steps in label 4, then label 4's page step, then label 3's,
    // which moves the editor to label 3 and ends the loop; the enabled check stops it once nothing
    // is left.
    while (m_window->currentCell() == 4 && action("undoAction").isEnabled())
        QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(plainTextOf(4), QStringLiteral("Label 4"));
    EXPECT_EQ(m_window->currentCell(), 3) << "the step before was in label 3";
    EXPECT_EQ(plainTextOf(3), QStringLiteral("Label 3"));
    EXPECT_TRUE(m_window->isEditorShown());
    EXPECT_FALSE(action("undoAction").isEnabled());

    // Redo brings each label's step back whole, the editor over its label.
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(plainTextOf(3), QStringLiteral("Dr Label 3"));
    EXPECT_EQ(redoText(), QStringLiteral("Redo Edit of Label 4"));
    redo();
    EXPECT_EQ(plainTextOf(4), QStringLiteral("Ms Label 4\nElm St"));
    EXPECT_EQ(m_window->currentCell(), 4);
    EXPECT_EQ(editor().text().plainText(), plainTextOf(4));

    // Typing after Undo in a label: what was undone there is gone for good.
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClicks(&editor(), QStringLiteral("x"));
    EXPECT_FALSE(action("redoAction").isEnabled());
}

TEST_F(Undo, UndoAndRedoSayWhatTheyDoAndAreOnlyEnabledWithSomethingToDo)
{
    EXPECT_FALSE(action("undoAction").isEnabled());
    EXPECT_FALSE(action("redoAction").isEnabled());
    EXPECT_EQ(action("undoAction").text(), QStringLiteral("&Undo"));
    EXPECT_EQ(action("redoAction").text(), QStringLiteral("&Redo"));
    QTest::keyClicks(&editor(), QStringLiteral("x"));
    EXPECT_EQ(undoText(), QStringLiteral("Undo Typing"));
    editor().selectAll();
    QTest::keyClick(&editor(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(undoText(), QStringLiteral("Undo Formatting"));
    action("copyToAllLabelsAction").trigger();
    // The full text keeps its mnemonic and names the step.
    EXPECT_EQ(action("undoAction").text(), QStringLiteral("&Undo Copy to All Labels"));
    // Typing and bolding in label 3 merged into one step, which is now on top.
    undo();
    EXPECT_EQ(undoText(), QStringLiteral("Undo Edit of Label 3"));
    EXPECT_EQ(redoText(), QStringLiteral("Redo Copy to All Labels"));
    // With the editor closed, Undo still works on the page.
    m_window->closeEditor();
    undo();
    undo(); // nothing left: nothing happens
    EXPECT_EQ(plainTextOf(3), QStringLiteral("Label 3"));
    EXPECT_FALSE(action("undoAction").isEnabled());
    EXPECT_EQ(redoText(), QStringLiteral("Redo Edit of Label 3"));

    // The keys: the usual ones and Ctrl+Y, also with the caret outside any label.
    EXPECT_TRUE(action("undoAction").shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
    // Ctrl+Shift+Z is the primary shortcut and Ctrl+Y an alternate.
    EXPECT_EQ(action("redoAction").shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_TRUE(action("redoAction").shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    panel().setFocus();
    // With focus on the panel, Ctrl+Y still reaches Redo and restores the typed x.
    QTest::keyClick(&panel(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(plainTextOf(3), QStringLiteral("xLabel 3"));
}

TEST_F(Undo, TheEditMenuLiesBetweenFileAndHelp)
{
    const QList<QAction *> menus = m_window->menuBar()->actions();
    ASSERT_GE(menus.size(), 3);
    EXPECT_EQ(withoutMnemonic(menus[0]->text()), QStringLiteral("File"));
    EXPECT_EQ(withoutMnemonic(menus[1]->text()), QStringLiteral("Edit"));
    EXPECT_EQ(withoutMnemonic(menus[2]->text()), QStringLiteral("Help"));
    QStringList items;
    // Separators have no text and are skipped.
    for (QAction *item : menus[1]->menu()->actions()) {
        if (!item->isSeparator())
            items.append(withoutMnemonic(item->text()));
    }
    const QStringList expected = {QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("Cut"),
                                  QStringLiteral("Copy"), QStringLiteral("Paste"), QStringLiteral("Select All"),
                                  QStringLiteral("Clear Contents"), QStringLiteral("Copy to Next Label"),
                                  QStringLiteral("Copy to All Labels"), QStringLiteral("Insert Symbol..."),
                                  QStringLiteral("Insert Picture..."),
                                  QStringLiteral("Insert Barcode...")};
    // Only the first items are compared, so entries after Insert Barcode do not matter.
    EXPECT_EQ(items.mid(0, expected.size()), expected);
    // The label commands are off without a label being edited.
    m_window->closeEditor();
    for (const char *name : {"clearContentsAction", "copyToNextLabelAction", "copyToAllLabelsAction",
                             "insertSymbolAction"})
        EXPECT_FALSE(action(name).isEnabled()) << name;
}

// At most 100 steps: the oldest goes.
TEST_F(Undo, TheHistoryKeepsTheNewestHundredSteps)
{
    QTest::keyClicks(&editor(), QStringLiteral("first "));
    // The typed step is closed before the copies, so it is the oldest step.
    QTest::keyClick(&editor(), Qt::Key_Tab);
    // StepLimit copies push the typed step out, leaving exactly StepLimit steps.
    for (int n = 0; n < PageHistory::StepLimit; ++n)
        action("copyToNextLabelAction").trigger();
    EXPECT_EQ(m_window->history().undoSteps(), PageHistory::StepLimit);
    int undone = 0;
    // Bounded at StepLimit + 1 undos, so a Undo that never disables cannot loop forever.
    while (action("undoAction").isEnabled() && undone <= PageHistory::StepLimit) {
        undo();
        ++undone;
    }
    EXPECT_EQ(undone, PageHistory::StepLimit);
    EXPECT_EQ(plainTextOf(3), QStringLiteral("first Label 3")) << "the oldest step can no longer be undone";
    // With all the copies undone, label 5 has its own text again.
    EXPECT_EQ(plainTextOf(5), QStringLiteral("Label 5"));
}

// A page opened, a new page and Cancel Changes start with an empty history.
TEST_F(Undo, OpenNewAndCancelChangesClearTheHistory)
{
    struct Case
    {
        const char *what;
        std::function<void()> command;
    };
    const Case cases[] = {
        {"open", [&] { m_window->openPageFile(m_path); }},
        {"cancel changes",
         [&] {
             m_prompts.confirmAnswers = {true};
             m_window->cancelChanges();
         }},
        {"new",
         [&] {
             // Answer 0 to the three-way question goes with not saving, as the note says.
             m_prompts.yesNoCancelAnswers = {0}; // the changes are not saved
             newPage();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reopen();
        // Both a command and typing go into the history before each case.
        action("copyToAllLabelsAction").trigger();
        QTest::keyClicks(&editor(), QStringLiteral("x"));
        ASSERT_TRUE(action("undoAction").isEnabled());
        c.command();
        EXPECT_FALSE(action("undoAction").isEnabled());
        EXPECT_FALSE(action("redoAction").isEnabled());
        // The history itself is asked, not only the actions' enabled state.
        EXPECT_FALSE(m_window->history().canUndo());
        EXPECT_FALSE(m_window->isModified());
    }
}

} // namespace
