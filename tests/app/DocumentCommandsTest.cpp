/*
 * Drives the main window through its document commands (New, Open, Save, Save As, Cancel Changes,
 * Change Layout, zoom and recent files). Each test checks what a command leaves behind: page text,
 * file name, modified flag, caption, enabled commands, and the editor's cell and caret. Each test
 * starts from the MainWindowWithPageTest fixture's untitled page. The user's answers are queued
 * beforehand in m_prompts as save, open, confirm, yes/no/cancel and dialog answers, and every
 * prompt shown is appended to m_prompts.log, which the tests compare against. Commands are called
 * on the window directly or triggered through named actions and buttons found with control<>.
 * m_prompts.reset() between phases keeps the log and the queues to the step under test.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>
#include <optional>
#include <vector>

#include "MainWindowTestFixture.h"
#include "platform/Identity.h"
#include "widgetbase/RecentFiles.h"
#include "platform/ProgramMode.h"
#include "widgetbase/RecentFiles.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"

namespace {

// Two shorthands. typeText sends real key clicks to the open editor, so typing takes the same path
// as a user's keys and marks the page modified. filePath places a name in the fixture's folder
// m_folder.
class DocumentCommands : public MainWindowWithPageTest
{
protected:
    void typeText(const QString &text) { QTest::keyClicks(m_window->editor(), text); }
    QString filePath(const QString &name) { return m_folder->file(name); }
};

// A fresh page has no file name, so Save is disabled while Save As is not. Its label count is the
// first layout's across times down, which ties the fixture's page to layout 1.
TEST_F(DocumentCommands, NewStartsAnUntitledPageWithTheEditorOnCellOne)
{
    MainWindow &form = *m_window;
    EXPECT_TRUE(form.isPageShown());
    EXPECT_TRUE(form.currentFileName().isEmpty());
    EXPECT_EQ(form.currentCell(), 1);
    EXPECT_TRUE(form.isEditorShown());
    EXPECT_EQ(form.page().labelsPerPage(),
              form.layouts().layout(1).numberAcross * form.layouts().layout(1).numberDown);
    EXPECT_FALSE(control<QAction>(form, "saveAction")->isEnabled());
    EXPECT_TRUE(control<QAction>(form, "saveAsAction")->isEnabled());
    EXPECT_FALSE(control<QAction>(form, "cancelChangesAction")->isEnabled());
}

TEST_F(DocumentCommands, CancellingTheLayoutChoiceLeavesThePageAndItsChanges)
{
    typeText(QStringLiteral("Keep me"));
    ASSERT_TRUE(m_window->isModified());
    m_window->newPage(); // no answer queued: the dialog is cancelled
    EXPECT_TRUE(m_window->isModified());
    // The log holds only the layout dialog: cancelling it ends New before any "Save changes?"
    // question, so the typed text is neither asked about nor lost.
    EXPECT_EQ(m_prompts.log, QStringList{QStringLiteral("Dialog: Select Layout")});
    EXPECT_EQ(m_window->page().cellText(1)->plainText(), QStringLiteral("Keep me"));
}

TEST_F(DocumentCommands, SaveAsProposesUntitledNamesAndInsistsOnTheExtension)
{
    // Opening for writing creates an empty file, and each QFile temporary closes it at once. Two
    // taken untitled names push the proposal on to the next number.
    QFile(filePath(QStringLiteral("LF000000.QLN"))).open(QIODevice::WriteOnly);
    QFile(filePath(QStringLiteral("LF000001.QLN"))).open(QIODevice::WriteOnly);
    typeText(QStringLiteral("Ann"));
    // The first answer has the wrong extension and is refused with a message, after which the
    // dialog is asked again, so two file requests are recorded. Save accepts B.qlnx, although Open
    // refuses it below, so the two commands check the extension differently.
    m_prompts.saveAnswers = {filePath(QStringLiteral("wrong.txt")), filePath(QStringLiteral("B.qlnx"))};
    m_window->onSaveButtonClicked(); // untitled: Save As
    ASSERT_EQ(m_prompts.fileRequests.size(), 2);
    // LF000000 and LF000001 exist, so the first free number proposed is LF000002.QLN.
    EXPECT_EQ(m_prompts.fileRequests[0].fileName, filePath(QStringLiteral("LF000002.QLN")));
    EXPECT_EQ(m_prompts.fileRequests[0].title, QStringLiteral("Save Label Page File"));
    EXPECT_EQ(m_prompts.fileRequests[0].directory, programDirectory());
    EXPECT_TRUE(m_prompts.log.contains(QStringLiteral("Inform: File extension must be: QLN")));
    EXPECT_TRUE(QFile::exists(filePath(QStringLiteral("B.qlnx"))));
    EXPECT_EQ(m_window->currentFileName(), filePath(QStringLiteral("B.qlnx")));
    EXPECT_FALSE(m_window->isModified());
    // A successful Save As puts the file at the head of the recent files list.
    EXPECT_EQ(m_window->recentFiles().items().constFirst(), filePath(QStringLiteral("B.qlnx")));

    // Open takes only the exact extension.
    m_prompts.reset();
    m_prompts.openAnswers = {filePath(QStringLiteral("B.qlnx"))};
    m_window->openPage();
    EXPECT_EQ(m_prompts.log.constLast(), QStringLiteral("Inform: Must be a Label Page File (*.QLN)"));
}

TEST_F(DocumentCommands, SaveAsOfATitledPageProposesItsNameInTheProgramFolder)
{
    const QString elsewhere = QDir::tempPath() + QStringLiteral("/quillane-doc-test-A.QLN");
    m_prompts.saveAnswers = {elsewhere};
    // The first Save As titles the page with a file outside the program folder.
    m_window->savePageAs();
    m_prompts.reset();
    // The second Save As, on the now titled page, offers only the page's bare name and the program
    // folder as the directory. reset cleared the first request, so this one is the only one
    // recorded.
    m_window->savePageAs();
    ASSERT_EQ(m_prompts.fileRequests.size(), 1);
    EXPECT_EQ(m_prompts.fileRequests[0].fileName, QStringLiteral("quillane-doc-test-A.QLN"));
    EXPECT_EQ(m_prompts.fileRequests[0].directory, programDirectory());
    QFile::remove(elsewhere);
}

TEST_F(DocumentCommands, SaveOpenAndCaptionRoundTrip)
{
    // Save As names the page, Cancel Changes after a confirm reloads the file without the later
    // typing, and a plain Save then rewrites the same file.
    typeText(QStringLiteral("Jane Doe"));
    m_prompts.saveAnswers = {filePath(QStringLiteral("ADDRESS.QLN"))};
    m_window->savePageAs();
    // The caption is the program name, the bare file name in brackets and the zoom percentage, and
    // the exact spacing between them is compared.
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Quillane for Mailing Labels   [ADDRESS.QLN]    [100%]"));
    // Kept to show, at the end, that the later Save really changed the file.
    const QByteArray saved = readFileBytes(filePath(QStringLiteral("ADDRESS.QLN")));

    typeText(QStringLiteral(" Jr"));
    // Typing after a save makes the titled page modified again, so both the Save and the Cancel
    // buttons appear.
    EXPECT_TRUE(control<QAbstractButton>(*m_window, "saveButton")->isVisibleTo(m_window.get()));
    EXPECT_TRUE(control<QAbstractButton>(*m_window, "cancelButton")->isVisibleTo(m_window.get()));
    m_prompts.confirmAnswers = {true};
    m_window->cancelChanges(); // reloads the page as saved
    EXPECT_EQ(m_prompts.log.constLast(), QStringLiteral("Confirm: CANCEL: Cancel all changes?"));
    EXPECT_EQ(m_window->page().cellText(1)->plainText(), QStringLiteral("Jane Doe"));
    EXPECT_FALSE(m_window->isModified());

    typeText(QStringLiteral("!"));
    // No save answer is queued, so a Save of a titled page must write without asking; a dialog
    // would have been cancelled and left the page modified.
    m_window->savePage();
    EXPECT_FALSE(m_window->isModified());
    EXPECT_TRUE(m_window->isEditorShown()); // the user goes on typing where the caret was
    EXPECT_NE(readFileBytes(filePath(QStringLiteral("ADDRESS.QLN"))), saved);
}

TEST_F(DocumentCommands, FailedSaveKeepsThePageModifiedAndReportsNothing)
{
    typeText(QStringLiteral("first"));
    m_prompts.saveAnswers = {filePath(QStringLiteral("KEEP.QLN"))};
    m_window->savePageAs();
    ASSERT_FALSE(m_window->isModified());

    // The page's file has been replaced by a folder: no file can be written there.
    ASSERT_TRUE(QFile::remove(filePath(QStringLiteral("KEEP.QLN"))));
    // A folder under the page's file name makes the next write fail while the name itself stays
    // the page's name.
    ASSERT_TRUE(QDir(m_folder->filePath()).mkdir(QStringLiteral("KEEP.QLN")));
    typeText(QStringLiteral(" second"));
    m_prompts.reset();
    m_window->savePage();
    EXPECT_TRUE(m_window->isModified());
    EXPECT_TRUE(control<QAbstractButton>(*m_window, "saveButton")->isVisibleTo(m_window.get()));
    EXPECT_EQ(m_window->currentFileName(), filePath(QStringLiteral("KEEP.QLN")));
    // This failure path shows no message, unlike a failed write after "Save changes?" answered
    // Yes, which the test below expects to be reported.
    EXPECT_TRUE(m_prompts.log.isEmpty());
}

TEST_F(DocumentCommands, SaveIntoAMissingFolderFailsQuietlyAndKeepsTheChanges)
{
    typeText(QStringLiteral("text"));
    // Save As into a folder that does not exist fails, so the page keeps no name and nothing is
    // added to recent files.
    m_prompts.saveAnswers = {filePath(QStringLiteral("missing/X.QLN"))};
    m_window->savePageAs();
    EXPECT_TRUE(m_window->isModified());
    EXPECT_TRUE(m_window->currentFileName().isEmpty());
    EXPECT_TRUE(m_window->recentFiles().items().isEmpty());
}

TEST_F(DocumentCommands, SavePromptAnsweredNoDiscardsAndYesSaves)
{
    typeText(QStringLiteral("draft"));
    // In yesNoCancelAnswers, 0 answers No and 1 answers Yes, as the two halves of this test show;
    // a later test uses -1 for Cancel.
    m_prompts.yesNoCancelAnswers = {0};
    // This is the fixture's newPage, unlike the bare window call in the layout test: it ends with
    // a new page shown, as the empty label 1 proves.
    newPage();
    EXPECT_TRUE(m_prompts.log.contains(QStringLiteral("YesNoCancel: Save: Save changes?")));
    EXPECT_TRUE(m_window->page().cellText(1)->isEmpty());
    EXPECT_FALSE(m_window->isModified());

    typeText(QStringLiteral("kept"));
    m_prompts.yesNoCancelAnswers = {1};
    // Yes on an untitled page goes through Save As, so a file name is queued. The new page that
    // follows is untitled again.
    m_prompts.saveAnswers = {filePath(QStringLiteral("KEPT.QLN"))};
    newPage();
    EXPECT_FALSE(m_window->isModified());
    EXPECT_TRUE(m_window->page().cellText(1)->isEmpty());
    EXPECT_TRUE(m_window->currentFileName().isEmpty());
    // Reopening the file proves that Yes wrote the text before the page was replaced.
    m_window->openPageFile(filePath(QStringLiteral("KEPT.QLN")));
    EXPECT_EQ(m_window->page().cellText(1)->plainText(), QStringLiteral("kept"));
}

// "Save changes?" answered Yes for an untitled page, and then the page is not written:
// the command stops and the page stays as it was, changes, editor and caret included.
TEST_F(DocumentCommands, ChangesTheUserWantsSavedAreNeverThrownAwayWhenTheSaveDialogEndsWithoutAFile)
{
    const QString other = filePath(QStringLiteral("OTHER.QLN"));
    // A second page file for Open and recent-file commands to point at. It is written from the
    // still empty page, before any typing.
    m_window->page().writeFile(other);
    // Commands that replace or close the page and ask "Save changes?" first.
    const struct {
        const char *what;
        // Queues whatever the command needs before "Save changes?", such as a layout row or a file
        // to open, and then runs the command.
        std::function<void(MainWindow &)> run;
    } commands[] = {
        {"New", [](MainWindow &form) {
             // chooseLayoutRow supplies the Select Layout answer, so New gets past the layout
             // choice and reaches the save question.
             chooseLayoutRow(2);
             form.newPage();
         }},
        {"Open", [&other](MainWindow &form) {
             ScriptedPrompts::instance().openAnswers = {other};
             form.openPage();
         }},
        {"recent file", [&other](MainWindow &form) { form.openRecentFile(other); }},
        {"Change Layout", [](MainWindow &form) {
             chooseLayoutRow(2);
             form.changeLayout();
         }},
        {"closing", [](MainWindow &form) { form.close(); }},
    };
    // Two ways a Yes can end without a written file: the save dialog cancelled, or a name in a
    // missing folder. The second is also reported to the user, and the page stays open.
    const struct {
        const char *how;
        // nullopt leaves the save queue empty, and an empty queue cancels the dialog.
        std::optional<QString> answer;
        QStringList said; // after "Save changes?"
    } endings[] = {
        {"Cancel in the save dialog", std::nullopt, {QStringLiteral("Save: Save Label Page File")}},
        {"a file that cannot be written", filePath(QStringLiteral("missing/NEW.QLN")),
         {QStringLiteral("Save: Save Label Page File"),
          QStringLiteral("Inform: The changes could not be saved in ") + filePath(QStringLiteral("missing/NEW.QLN"))
              + QStringLiteral(".\rThe page stays open: save it under another name with Save As.")}},
    };
    typeText(QStringLiteral("Keep me"));
    const QString layout = m_window->page().layoutDescription();
    const QString caption = m_window->windowTitle();
    // Every command meets every ending on the same page, compared against the layout and caption
    // taken before the loop, so each pass also proves the passes before it changed nothing.
    for (const auto &command : commands) {
        for (const auto &ending : endings) {
            SCOPED_TRACE(std::string(command.what) + ", " + ending.how);
            m_prompts.reset();
            // 1 answers Yes to "Save changes?".
            m_prompts.yesNoCancelAnswers = {1};
            if (ending.answer)
                m_prompts.saveAnswers = {*ending.answer};
            command.run(*m_window);

            // Prompts before the question, such as Select Layout, differ by command, so only what
            // follows the question is compared.
            const qsizetype asked = m_prompts.log.indexOf(QStringLiteral("YesNoCancel: Save: Save changes?"));
            ASSERT_GE(asked, 0) << m_prompts.log.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(m_prompts.log.mid(asked + 1), ending.said);
            // isVisible catches the closing command: the window must still be open.
            EXPECT_TRUE(m_window->isVisible());
            EXPECT_TRUE(m_window->isModified());
            EXPECT_TRUE(control<QAbstractButton>(*m_window, "saveButton")->isVisibleTo(m_window.get()));
            EXPECT_TRUE(m_window->currentFileName().isEmpty());
            EXPECT_EQ(m_window->windowTitle(), caption);
            EXPECT_EQ(m_window->page().layoutDescription(), layout);
            EXPECT_EQ(m_window->page().cellText(1)->plainText(), QStringLiteral("Keep me"));
            // The user types on where the caret was.
            ASSERT_TRUE(m_window->isEditorShown());
            EXPECT_EQ(m_window->currentCell(), 1);
            // 7 is the length of "Keep me", so the caret is still at the end of the typed text.
            EXPECT_EQ(m_window->editor()->caretPosition(), 7);
        }
    }
    // Typing after all passes lands at the kept caret, proving the editor still takes keys.
    typeText(QStringLiteral("!"));
    EXPECT_EQ(m_window->page().cellText(1)->plainText(), QStringLiteral("Keep me!"));
}

// Cancel (or Escape) in "Save changes?" backs out of the command that asked: the page, its
// changes and its name stay, and the editor stays open in its label with the caret where
// it was and its own undo steps, nothing closed and reopened.
TEST_F(DocumentCommands, CancelInSaveChangesLeavesThePageAndTheEditorAsTheyWere)
{
    const QString other = filePath(QStringLiteral("OTHER.QLN"));
    m_window->page().writeFile(other);
    const struct {
        const char *what;
        std::function<void(MainWindow &)> run;
        QStringList asked; // before "Save changes?"
    } commands[] = {
        {"New", [](MainWindow &form) {
             chooseLayoutRow(2);
             form.newPage();
         }, {QStringLiteral("Dialog: Select Layout")}},
        {"Open", [&other](MainWindow &form) {
             ScriptedPrompts::instance().openAnswers = {other};
             // Open and Change Layout are triggered through their actions here, so the path from
             // the menu command is covered as well.
             control<QAction>(form, "openAction")->trigger();
         }, {}},
        {"recent file", [&other](MainWindow &form) { form.openRecentFile(other); }, {}},
        {"Change Layout", [](MainWindow &form) {
             chooseLayoutRow(2);
             control<QAction>(form, "changeLayoutAction")->trigger();
         }, {QStringLiteral("Dialog: Select Layout")}},
        {"Exit", [](MainWindow &form) { control<QAction>(form, "exitAction")->trigger(); }, {}},
        {"a page handed over by a second copy", [&other](MainWindow &form) { form.openFileFromOutside(other); }, {}},
    };
    typeText(QStringLiteral("Keep me"));
    // Two Left keys put the caret at 5, inside the text, so a restored caret cannot be confused
    // with one reset to the end.
    QTest::keyClick(m_window->editor(), Qt::Key_Left);
    QTest::keyClick(m_window->editor(), Qt::Key_Left);
    const QString layout = m_window->page().layoutDescription();
    const QString caption = m_window->windowTitle();
    // The undo steps are counted before, to show that a cancelled command neither adds nor drops
    // history.
    const int steps = m_window->history().undoSteps();
    for (const auto &command : commands) {
        SCOPED_TRACE(command.what);
        m_prompts.reset();
        // -1 answers Cancel.
        m_prompts.yesNoCancelAnswers = {-1};
        command.run(*m_window);

        // Nothing follows the cancelled question: no file dialog and no layout change.
        EXPECT_EQ(m_prompts.log, command.asked + QStringList{QStringLiteral("YesNoCancel: Save: Save changes?")});
        EXPECT_TRUE(m_window->isVisible());
        EXPECT_TRUE(m_window->isModified());
        EXPECT_TRUE(m_window->currentFileName().isEmpty());
        EXPECT_EQ(m_window->windowTitle(), caption);
        EXPECT_EQ(m_window->page().layoutDescription(), layout);
        EXPECT_EQ(m_window->page().cellText(1)->plainText(), QStringLiteral("Keep me"));
        EXPECT_EQ(m_window->history().undoSteps(), steps);
        ASSERT_TRUE(m_window->isEditorShown());
        EXPECT_EQ(m_window->currentCell(), 1);
        EXPECT_EQ(m_window->editor()->caretPosition(), 5);
        // The editor's pending undo step is still the typing, so the editor was not closed and
        // reopened with fresh history.
        EXPECT_EQ(m_window->editor()->undoStepName(), QStringLiteral("Typing"));
    }
    typeText(QStringLiteral("d"));
    // "d" goes in at the restored caret: "Keep " + "d" + "me".
    EXPECT_EQ(m_window->page().cellText(1)->plainText(), QStringLiteral("Keep dme"));
}

TEST_F(DocumentCommands, ZoomStepsByTenBetweenSixtyAndTwoHundred)
{
    PagePanel &panel = *m_window->pagePanel();
    const QSize actualSize = panel.size();
    // Five steps down from 100 reach the smallest zoom, 60.
    for (int i = 0; i < 5; ++i)
        m_window->zoomOut();
    EXPECT_EQ(panel.zoom(), 60);
    EXPECT_TRUE(m_window->windowTitle().endsWith(QStringLiteral("[60%]")));
    EXPECT_TRUE(m_window->isEditorShown()); // reopened at the new zoom
    QTest::keyClick(m_window->editor(), Qt::Key_PageDown); // never reaches the editor
    // PageDown zooms in one step and PageUp zooms out one step, as window commands, even while the
    // editor has focus.
    EXPECT_EQ(panel.zoom(), 70);
    QTest::keyClick(m_window->editor(), Qt::Key_PageUp);
    EXPECT_EQ(panel.zoom(), 60);
    // Four steps from 60 come back to 100, and the panel returns to its first size.
    for (int i = 0; i < 4; ++i)
        m_window->zoomIn();
    EXPECT_EQ(panel.zoom(), 100);
    EXPECT_EQ(panel.size(), actualSize);
    // Eleven steps from 100 would overshoot 200 by one, and the extra step is ignored.
    for (int i = 0; i < 11; ++i)
        m_window->zoomIn();
    EXPECT_EQ(panel.zoom(), 200);
    EXPECT_TRUE(m_window->windowTitle().endsWith(QStringLiteral("[200%]")));
    // The panel's size scales with the zoom, within two pixels for rounding.
    EXPECT_NEAR(panel.width(), 2 * actualSize.width(), 2);
    EXPECT_NEAR(panel.height(), 2 * actualSize.height(), 2);
    // The editor over the label is as large as the label's text area at that zoom.
    const CellRect free = panel.freeRect(m_window->currentCell());
    // CellRect edges are inclusive, hence the +1 on width and height.
    EXPECT_EQ(m_window->editor()->size(), QSize(free.right - free.left + 1, free.bottom - free.top + 1));
    EXPECT_EQ(m_window->editor()->zoom(), 200);
    m_window->zoomOut();
    EXPECT_EQ(panel.zoom(), 190);
    // Zooming never marks the page modified.
    EXPECT_FALSE(m_window->isModified());
}

// Zoom In is offered only below the largest zoom and Zoom Out only above the smallest,
// whether the zoom was stepped to or restored from the preferences.
TEST_F(DocumentCommands, TheZoomButtonsAreOfferedOnlyWhereTheyZoom)
{
    // Checks which zoom buttons are enabled; where names the state in a failure message.
    const auto expectOffered = [this](bool in, bool out, const char *where) {
        EXPECT_EQ(control<QAbstractButton>(*m_window, "zoomInButton")->isEnabled(), in) << where;
        EXPECT_EQ(control<QAbstractButton>(*m_window, "zoomOutButton")->isEnabled(), out) << where;
    };
    expectOffered(true, true, "100 %");
    // Ten steps take 100 to the largest zoom, 200.
    for (int i = 0; i < 10; ++i)
        m_window->zoomIn();
    ASSERT_EQ(m_window->pagePanel()->zoom(), 200);
    expectOffered(false, true, "200 %");
    m_window->zoomOut();
    expectOffered(true, true, "190 %");
    // Thirteen steps take 190 down to 60.
    for (int i = 0; i < 13; ++i)
        m_window->zoomOut();
    ASSERT_EQ(m_window->pagePanel()->zoom(), 60);
    expectOffered(true, false, "60 %");
    QTest::keyClick(m_window->editor(), Qt::Key_PageDown); // the zoom keys are commands too
    expectOffered(true, true, "70 %");

    const struct
    {
        // Preferences text holding a zoom under [Zooming], written before a new window reads it.
        const char *ini;
        bool in;
        bool out;
    } restored[] = {
        {"[Zooming]\nMain=200\n", false, true},
        {"[Zooming]\nMain=500\n", false, true}, // taken as the largest
        {"[Zooming]\nMain=60\n", true, false},
        {"[Zooming]\nMain=55\n", true, false}, // below the smallest: Zoom Out leaves it
    };
    // Each case closes and destroys the window, writes the preferences file, and starts a new
    // window and page, so the zoom comes from the file rather than from stepping.
    for (const auto &c : restored) {
        SCOPED_TRACE(c.ini);
        m_window->close();
        m_window.reset();
        writeFileBytes(iniFileName(), QByteArray(c.ini));
        start();
        newPage();
        expectOffered(c.in, c.out, "restored");
    }
}

// A zoom off the steps of ten, as the preferences may hold one, steps by ten from where it
// is: below a hundred as it always did, and up to the largest zoom, not beyond it.
TEST_F(DocumentCommands, ZoomOffTheStepsStepsByTenAndStopsAtTheEnds)
{
    PagePanel &panel = *m_window->pagePanel();
    // Each case sets the zoom directly and steps once. For example, 95 steps in to 105, not 100;
    // 195 stops at 200; 55 stays at 55 on a step out; and 55 goes to 65 on a step in.
    const struct {
        int from;
        bool zoomIn;
        int to;
    } cases[] = {
        {65, true, 75},   {95, true, 105},  {105, true, 115}, {195, true, 200},
        {200, true, 200}, {65, false, 55},  {55, false, 55},  {205, false, 195},
        {60, false, 60},  {55, true, 65},
    };
    for (const auto &c : cases) {
        panel.setZoom(c.from);
        if (c.zoomIn)
            m_window->zoomIn();
        else
            m_window->zoomOut();
        EXPECT_EQ(panel.zoom(), c.to) << c.from << (c.zoomIn ? " in" : " out");
        // A case whose zoom does not change need not touch the caption, so the check is waived
        // there.
        EXPECT_TRUE(m_window->windowTitle().endsWith(QStringLiteral("[%1%]").arg(c.to)) || c.from == c.to)
            << m_window->windowTitle().toStdString();
    }
}

// Ctrl with the mouse wheel over the page zooms in (wheel turned away) and out, a notch a
// step; a touchpad's small turns add up to a notch. Without Ctrl, or outside the page,
// the wheel does not zoom.
TEST_F(DocumentCommands, CtrlWheelOverThePageZooms)
{
    PagePanel &panel = *m_window->pagePanel();
    // Sends a wheel event with the given vertical angle delta at the middle of the widget; in Qt,
    // 120 is one notch.
    const auto turn = [](QWidget *over, int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &wheel);
    };
    QWidget *page = &panel;
    QWidget *viewport = control<QScrollArea>(*m_window, "scrollArea")->viewport();
    QWidget *editor = m_window->editor()->viewport();
    const struct {
        const char *what;
        QWidget *over;
        std::vector<int> deltas;
        Qt::KeyboardModifiers modifiers;
        int zoom; // after the turns, starting at 100
    } cases[] = {
        {"a notch away over the page", page, {120}, Qt::ControlModifier, 110},
        {"two notches towards the user", page, {-120, -120}, Qt::ControlModifier, 80},
        {"over the editor", editor, {120}, Qt::ControlModifier, 110},
        {"over the grey beside the page", viewport, {-120}, Qt::ControlModifier, 90},
        {"touchpad turns adding up", page, {40, 40, 30, 30}, Qt::ControlModifier, 110},
        {"touchpad turns short of a notch", page, {40, 40}, Qt::ControlModifier, 100},
        {"past the largest", page, {120 * 12}, Qt::ControlModifier, 200},
        {"without Ctrl", page, {120}, Qt::NoModifier, 100},
        {"outside the page", control<QWidget>(*m_window, "buttonBar"), {120}, Qt::ControlModifier, 100},
    };
    // Example: the touchpad turns 40+40+30+30 make 140, one notch past 120, so the zoom goes to
    // 110; 40+40 make 80 and leave it at 100. Twelve notches in one event stop at 200.
    for (const auto &c : cases) {
        // Each case starts at 100.
        panel.setZoom(100);
        // A turn without Ctrl forgets what an earlier case left short of a notch.
        turn(page, 0, Qt::NoModifier);
        // Activating reopens the editor over label 1 at the reset zoom, so the "over the editor"
        // case turns over a current editor.
        m_window->pagePanel()->activateCell(1); // the editor open over label 1 at that zoom
        for (int delta : c.deltas)
            turn(c.over, delta, c.modifiers);
        EXPECT_EQ(panel.zoom(), c.zoom) << c.what;
        // At 100 the caption may be as it was, so it is checked only where the zoom moved.
        if (c.zoom != 100) {
            EXPECT_TRUE(m_window->windowTitle().endsWith(QStringLiteral("[%1%]").arg(c.zoom))) << c.what;
        }
    }
}

TEST_F(DocumentCommands, RecentFilesOpenAndReportVanishedOnes)
{
    m_prompts.saveAnswers = {filePath(QStringLiteral("ONE.QLN"))};
    m_window->savePageAs();
    // Opening the page's own saved file through the recent list leaves one entry, not a duplicate.
    m_window->openRecentFile(filePath(QStringLiteral("ONE.QLN")));
    EXPECT_EQ(m_window->currentFileName(), filePath(QStringLiteral("ONE.QLN")));
    EXPECT_EQ(m_window->recentFiles().items(), QStringList{filePath(QStringLiteral("ONE.QLN"))});

    m_window->openRecentFile(filePath(QStringLiteral("GONE.QLN")));
    // A vanished recent file is reported with its full path, with a carriage return before "no
    // longer exists".
    EXPECT_EQ(m_prompts.log.constLast(),
              QStringLiteral("Inform: File: ") + filePath(QStringLiteral("GONE.QLN")) + QStringLiteral("\rno longer exists"));
}

// Everything a user sees of the page and its document state.
struct PageSnapshot
{
    // The page's cells as written file bytes, so any change of text or format shows.
    QByteArray cells;
    QString fileName;
    bool modified;
    bool pageShown;
    bool editorShown;
    int currentCell;
    // Editor geometry catches a reopen at another place or size.
    QRect editor;
    int caret;
    QString caption;
    QStringList recentFiles;
    // Whether the Save button is shown, which follows the modified state.
    bool savebutton;

    // Reads the window state in declaration order; the brace list must keep the fields' order.
    static PageSnapshot of(MainWindow &form)
    {
        return {form.page().writeBytes(), form.currentFileName(), form.isModified(), form.isPageShown(),
                form.isEditorShown(), form.currentCell(), form.editor()->geometry(),
                form.editor()->caretPosition(), form.windowTitle(), form.recentFiles().items(),
                control<QAbstractButton>(form, "saveButton")->isVisibleTo(&form)};
    }
    // Compares field by field, so a failure names the part that changed.
    void expectSame(const PageSnapshot &now) const
    {
        EXPECT_EQ(now.cells, cells);
        EXPECT_EQ(now.fileName, fileName);
        EXPECT_EQ(now.modified, modified);
        EXPECT_EQ(now.pageShown, pageShown);
        EXPECT_EQ(now.editorShown, editorShown);
        EXPECT_EQ(now.currentCell, currentCell);
        EXPECT_EQ(now.editor, editor);
        EXPECT_EQ(now.caret, caret);
        EXPECT_EQ(now.caption, caption);
        EXPECT_EQ(now.recentFiles, recentFiles);
        EXPECT_EQ(now.savebutton, savebutton);
    }
};

// An Open that cannot read its file, by any of the ways a page is opened, leaves the page
// that was shown exactly as it was.
TEST_F(DocumentCommands, AFailedOpenLeavesThePageShownAsItWas)
{
    const QString good = filePath(QStringLiteral("GOOD.QLN"));
    const QString damaged = filePath(QStringLiteral("BAD.QLN"));
    const QString empty = filePath(QStringLiteral("EMPTY.QLN"));
    const QString folder = filePath(QStringLiteral("FOLDER.QLN"));
    // A short file that the page reader does not accept.
    writeFileBytes(damaged, QByteArray("\x01\x02\x01\x02\x21\x00\x01\x06\x04Te", 11));
    // A zero-length file is a separate failure case.
    writeFileBytes(empty, QByteArray());
    // A folder bearing a page file's name.
    ASSERT_TRUE(QDir(m_folder->filePath()).mkdir(QStringLiteral("FOLDER.QLN")));
    // The message expected when a file exists but cannot be read as a page.
    const auto unable = [](const QString &path) -> QString {
        return QStringLiteral("Inform: Unable to open ") + path
               + QStringLiteral(". Possibly \rcorrupted, possibly not a File Folder Label file");
    };
    const struct {
        const char *what;
        // Cancel Changes and the Cancel button reload the page's own file, so those cases run only
        // over a titled page.
        bool needsTitledPage;
        std::function<void(MainWindow &)> open;
        QString said;
    } failures[] = {
        {"Open of a damaged page", false, [&](MainWindow &form) {
             m_prompts.openAnswers = {damaged};
             form.openPage();
         }, unable(damaged)},
        {"Open of an empty file", false, [&](MainWindow &form) {
             m_prompts.openAnswers = {empty};
             form.openPage();
         }, unable(empty)},
        {"Open of a folder", false, [&](MainWindow &form) {
             // A folder is reported as no longer existing, like a removed file, not as unreadable.
             m_prompts.openAnswers = {folder};
             form.openPage();
         }, QStringLiteral("Inform: File ") + folder + QStringLiteral(" no longer exists")},
        {"a damaged recent file", false, [&](MainWindow &form) { form.openRecentFile(damaged); }, unable(damaged)},
        {"a recent file that is gone", false, [&](MainWindow &form) { form.openRecentFile(filePath(QStringLiteral("GONE.QLN"))); },
         QStringLiteral("Inform: File: ") + filePath(QStringLiteral("GONE.QLN")) + QStringLiteral("\rno longer exists")},
        {"Cancel Changes when the page's file was damaged since", true, [&](MainWindow &form) {
             const QByteArray saved = readFileBytes(good);
             // The page's file is cut to half before Cancel Changes reloads it, and restored
             // afterwards so later cases find it whole.
             writeFileBytes(good, saved.left(saved.size() / 2));
             m_prompts.confirmAnswers = {true};
             form.cancelChanges();
             writeFileBytes(good, saved);
         }, unable(good)},
        {"the Cancel button when the page's file was removed since", true, [&](MainWindow &form) {
             const QByteArray saved = readFileBytes(good);
             // The page's file is removed before the Cancel button reloads it, and written back
             // afterwards for the next cases.
             QFile::remove(good);
             m_prompts.confirmAnswers = {true};
             form.onCancelButtonClicked();
             writeFileBytes(good, saved);
         }, QStringLiteral("Inform: File ") + good + QStringLiteral(" no longer exists")},
    };
    const struct {
        const char *what;
        bool titled;
        const char *typed;
    } pages[] = {
        {"an untitled page with changes", false, "Ann Lee"},
        {"a saved page", true, ""},
        {"a saved page with changes", true, " Jr"},
    };
    // Each case rebuilds its page: a No to "Save changes?" drops the previous page, and a titled
    // page is then saved as GOOD.QLN.
    for (const auto &page : pages) {
        for (const auto &failure : failures) {
            if (failure.needsTitledPage && !page.titled)
                continue;
            SCOPED_TRACE(std::string(failure.what) + " over " + page.what);
            m_prompts.yesNoCancelAnswers = {0}; // "Save changes?" No
            newPage();
            if (page.titled) {
                typeText(QStringLiteral("Ann Lee"));
                m_prompts.saveAnswers = {good};
                m_window->savePageAs();
            }
            // The editor over label 2, the caret inside its text.
            m_window->pagePanel()->activateCell(2);
            typeText(QLatin1String(page.typed));
            typeText(QStringLiteral("xy"));
            // The caret ends one character before the end, inside the typed text.
            QTest::keyClick(m_window->editor(), Qt::Key_Left);
            const PageSnapshot before = PageSnapshot::of(*m_window);
            ASSERT_TRUE(before.pageShown && before.editorShown);
            m_prompts.reset();
            m_prompts.yesNoCancelAnswers = {0}; // "Save changes?" No, and then the file cannot be read
            failure.open(*m_window);
            EXPECT_EQ(m_prompts.log.constLast(), failure.said);
            // Every visible property must match the snapshot, the modified flag and the editor's
            // place included.
            before.expectSame(PageSnapshot::of(*m_window));
        }
    }
}

TEST_F(DocumentCommands, ChangeLayoutKeepsTextAndTheFileName)
{
    typeText(QStringLiteral("stays"));
    m_prompts.saveAnswers = {filePath(QStringLiteral("C.QLN"))};
    m_window->savePageAs();
    // Row 3 selects layout 4, as the expected layout below shows: the row is one less than the
    // layout's number.
    chooseLayoutRow(3);
    m_window->changeLayout();
    const LabelLayout chosen = m_window->layouts().layout(4);
    // A layout change counts as a change to the page, so it is modified while its name and text
    // stay.
    EXPECT_TRUE(m_window->isModified());
    EXPECT_EQ(m_window->currentFileName(), filePath(QStringLiteral("C.QLN")));
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Quillane for Mailing Labels   [C.QLN]    [100%]"));
    EXPECT_EQ(m_window->page().cellText(1)->plainText(), QStringLiteral("stays"));
    EXPECT_EQ(m_window->page().layoutDescription(), chosen.name);
    m_window->showLayoutInfo();
    // Layout info shows the page's layout description after two carriage returns.
    EXPECT_EQ(m_prompts.log.constLast(), QStringLiteral("Inform: Current layout is: \r\r")
                                             + m_window->page().layoutDescription());

    // Save writes the page in its new layout into the same file.
    m_window->savePage();
    EXPECT_FALSE(m_window->isModified());
    // Reading the file back proves that Save stored the new layout, not only the text.
    m_window->openPageFile(filePath(QStringLiteral("C.QLN")));
    EXPECT_EQ(m_window->page().layout(), chosen);
    EXPECT_EQ(m_window->page().cellText(1)->plainText(), QStringLiteral("stays"));
}

// Which commands a user can reach in each state of the document.
TEST_F(DocumentCommands, CommandsFollowTheDocumentState)
{
    MainWindow &form = *m_window;
    struct State
    {
        const char *what;
        std::function<void()> step;
        bool titled, modified;
    };
    // The steps run in order and build on each other; each leaves the state its row's flags
    // describe.
    const State states[] = {
        {"new page", [] {}, false, false},
        {"edited untitled page", [&] { typeText(QStringLiteral("Ann")); }, false, true},
        {"saved as", [&] {
             m_prompts.saveAnswers = {filePath(QStringLiteral("STATE.QLN"))};
             form.savePageAs();
         }, true, false},
        {"edited titled page", [&] { typeText(QStringLiteral(" Lee")); }, true, true},
        {"changes cancelled", [&] {
             m_prompts.confirmAnswers = {true};
             form.cancelChanges();
         }, true, false},
        {"layout changed", [&] {
             // Row 1 selects layout 2, going by the row-to-layout step shown in the layout test.
             chooseLayoutRow(1);
             form.changeLayout();
         }, true, true},
    };
    for (const State &s : states) {
        s.step();
        EXPECT_EQ(!form.currentFileName().isEmpty(), s.titled) << s.what;
        EXPECT_EQ(form.isModified(), s.modified) << s.what;
        // Save and Cancel Changes follow titled, because they act on the page's file. The Save
        // button follows modified, and the Cancel button needs both.
        EXPECT_EQ(control<QAction>(form, "saveAction")->isEnabled(), s.titled) << s.what;
        EXPECT_EQ(control<QAction>(form, "cancelChangesAction")->isEnabled(), s.titled) << s.what;
        EXPECT_EQ(control<QAbstractButton>(form, "saveButton")->isVisibleTo(&form), s.modified) << s.what;
        EXPECT_EQ(control<QAbstractButton>(form, "cancelButton")->isVisibleTo(&form), s.modified && s.titled) << s.what;
        // These commands stay enabled in every state.
        for (QAction *always : {control<QAction>(form, "saveAsAction"), control<QAction>(form, "changeLayoutAction"), control<QAction>(form, "layoutInfoAction"), control<QAction>(form, "printSetupAction"),
                                control<QAction>(form, "clearAllAction"), control<QAction>(form, "newAction"), control<QAction>(form, "openAction"), control<QAction>(form, "fineTuningAction")})
            EXPECT_TRUE(always->isEnabled()) << s.what << " " << always->objectName().toStdString();
        EXPECT_TRUE(control<QAbstractButton>(form, "zoomInButton")->isEnabled()) << s.what;
        // Print Page looks for a printer when chosen and says so when there is none.
        EXPECT_TRUE(control<QAction>(form, "printPageAction")->isEnabled()) << s.what;
        EXPECT_TRUE(control<QAbstractButton>(form, "printButton")->isEnabled()) << s.what;
    }
}

TEST_F(DocumentCommands, CaptionOfAnUntitledPageShowsOnlyTheZoom)
{
    m_window->zoomOut();
    // Without a file name there is no bracketed name, only a run of spaces before the zoom.
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Quillane for Mailing Labels     [90%]"));
}

} // namespace
