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

#include "MainFormTestFixture.h"
#include "platform/Identity.h"
#include "platform/TMRUFileList.h"
#include "richtext/RichText.h"
#include "richtext/RichTextEditor.h"
#include "sheet/TQLNPagePanel.h"

namespace {

class DocumentCommands : public MainFormTest
{
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        Start();
        NewPage();
        m_prompts.Reset();
    }
    void Type(const QString &text) { QTest::keyClicks(m_form->WPRichText1, text); }
    QString Path(const QString &name) { return m_folder->File(name); }
};

TEST_F(DocumentCommands, NewStartsAnUntitledPageWithTheEditorOnCellOne)
{
    TMainForm &form = *m_form;
    EXPECT_TRUE(form.PageShown());
    EXPECT_TRUE(form.CurrentFileName.isEmpty());
    EXPECT_EQ(form.CurrentCell, 1);
    EXPECT_TRUE(form.EditorShown());
    EXPECT_EQ(form.QuillanePanel->LabelsPerPage(),
              form.QuillanePanel->LayoutTable().Layout(1).NumberAcross * form.QuillanePanel->LayoutTable().Layout(1).NumberDown);
    EXPECT_FALSE(form.mnuSave->isEnabled());
    EXPECT_TRUE(form.mnuSaveAs->isEnabled());
    EXPECT_FALSE(form.mnuCancelChanges->isEnabled());
}

TEST_F(DocumentCommands, CancellingTheLayoutChoiceLeavesThePageAndItsChanges)
{
    Type(QStringLiteral("Keep me"));
    ASSERT_TRUE(m_form->Modified);
    m_form->New1Click(); // no answer queued: the dialog is cancelled
    EXPECT_TRUE(m_form->Modified);
    EXPECT_EQ(m_prompts.log, QStringList{QStringLiteral("Dialog: Select Layout")});
    EXPECT_EQ(m_form->QuillanePanel->CellText(1)->PlainText(), QStringLiteral("Keep me"));
}

TEST_F(DocumentCommands, SaveAsProposesUntitledNamesAndInsistsOnTheExtension)
{
    QFile(Path(QStringLiteral("LF000000.QLN"))).open(QIODevice::WriteOnly);
    QFile(Path(QStringLiteral("LF000001.QLN"))).open(QIODevice::WriteOnly);
    Type(QStringLiteral("Ann"));
    m_prompts.saveAnswers = {Path(QStringLiteral("wrong.txt")), Path(QStringLiteral("B.qlnx"))};
    m_form->SavebuttonClick(); // untitled: Save As
    ASSERT_EQ(m_prompts.fileRequests.size(), 2);
    EXPECT_EQ(m_prompts.fileRequests[0].fileName, Path(QStringLiteral("LF000002.QLN")));
    EXPECT_EQ(m_prompts.fileRequests[0].title, QStringLiteral("Save Label Page File"));
    EXPECT_EQ(m_prompts.fileRequests[0].directory, ProgramDirectory());
    EXPECT_TRUE(m_prompts.log.contains(QStringLiteral("Inform: File extension must be: QLN")));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("B.qlnx"))));
    EXPECT_EQ(m_form->CurrentFileName, Path(QStringLiteral("B.qlnx")));
    EXPECT_FALSE(m_form->Modified);
    EXPECT_EQ(m_form->MRUList->Items().constFirst(), Path(QStringLiteral("B.qlnx")));

    // Open takes only the exact extension.
    m_prompts.Reset();
    m_prompts.openAnswers = {Path(QStringLiteral("B.qlnx"))};
    m_form->Open1Click();
    EXPECT_EQ(m_prompts.log.constLast(), QStringLiteral("Inform: Must be a Label Page File (*.QLN)"));
}

TEST_F(DocumentCommands, SaveAsOfATitledPageProposesItsNameInTheProgramFolder)
{
    const QString elsewhere = QDir::tempPath() + QStringLiteral("/quillane-doc-test-A.QLN");
    m_prompts.saveAnswers = {elsewhere};
    m_form->mnuSaveAsClick();
    m_prompts.Reset();
    m_form->mnuSaveAsClick();
    ASSERT_EQ(m_prompts.fileRequests.size(), 1);
    EXPECT_EQ(m_prompts.fileRequests[0].fileName, QStringLiteral("quillane-doc-test-A.QLN"));
    EXPECT_EQ(m_prompts.fileRequests[0].directory, ProgramDirectory());
    QFile::remove(elsewhere);
}

TEST_F(DocumentCommands, SaveOpenAndCaptionRoundTrip)
{
    Type(QStringLiteral("Jane Doe"));
    m_prompts.saveAnswers = {Path(QStringLiteral("ADDRESS.QLN"))};
    m_form->mnuSaveAsClick();
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quillane for Mailing Labels   [ADDRESS.QLN]    [100%]"));
    const QByteArray saved = ReadFileBytes(Path(QStringLiteral("ADDRESS.QLN")));

    Type(QStringLiteral(" Jr"));
    EXPECT_TRUE(m_form->Savebutton->isVisibleTo(m_form.get()));
    EXPECT_TRUE(m_form->CancelButton->isVisibleTo(m_form.get()));
    m_prompts.confirmAnswers = {true};
    m_form->mnuCancelChangesClick(); // reloads the page as saved
    EXPECT_EQ(m_prompts.log.constLast(), QStringLiteral("Confirm: CANCEL: Cancel all changes?"));
    EXPECT_EQ(m_form->QuillanePanel->CellText(1)->PlainText(), QStringLiteral("Jane Doe"));
    EXPECT_FALSE(m_form->Modified);

    Type(QStringLiteral("!"));
    m_form->mnuSaveClick();
    EXPECT_FALSE(m_form->Modified);
    EXPECT_TRUE(m_form->EditorShown()); // the user goes on typing where the caret was
    EXPECT_NE(ReadFileBytes(Path(QStringLiteral("ADDRESS.QLN"))), saved);
}

TEST_F(DocumentCommands, FailedSaveKeepsThePageModifiedAndReportsNothing)
{
    Type(QStringLiteral("first"));
    m_prompts.saveAnswers = {Path(QStringLiteral("KEEP.QLN"))};
    m_form->mnuSaveAsClick();
    ASSERT_FALSE(m_form->Modified);

    // The page's file has been replaced by a folder: no file can be written there.
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("KEEP.QLN"))));
    ASSERT_TRUE(QDir(m_folder->Path()).mkdir(QStringLiteral("KEEP.QLN")));
    Type(QStringLiteral(" second"));
    m_prompts.Reset();
    m_form->mnuSaveClick();
    EXPECT_TRUE(m_form->Modified);
    EXPECT_TRUE(m_form->Savebutton->isVisibleTo(m_form.get()));
    EXPECT_EQ(m_form->CurrentFileName, Path(QStringLiteral("KEEP.QLN")));
    EXPECT_TRUE(m_prompts.log.isEmpty());
}

TEST_F(DocumentCommands, SaveIntoAMissingFolderFailsQuietlyAndKeepsTheChanges)
{
    Type(QStringLiteral("text"));
    m_prompts.saveAnswers = {Path(QStringLiteral("missing/X.QLN"))};
    m_form->mnuSaveAsClick();
    EXPECT_TRUE(m_form->Modified);
    EXPECT_TRUE(m_form->CurrentFileName.isEmpty());
    EXPECT_TRUE(m_form->MRUList->Items().isEmpty());
}

TEST_F(DocumentCommands, SavePromptAnsweredNoDiscardsAndYesSaves)
{
    Type(QStringLiteral("draft"));
    m_prompts.confirmAnswers = {false};
    NewPage();
    EXPECT_TRUE(m_prompts.log.contains(QStringLiteral("Confirm: Save: Save changes?")));
    EXPECT_TRUE(m_form->QuillanePanel->CellText(1)->IsEmpty());
    EXPECT_FALSE(m_form->Modified);

    Type(QStringLiteral("kept"));
    m_prompts.confirmAnswers = {true};
    m_prompts.saveAnswers = {Path(QStringLiteral("KEPT.QLN"))};
    NewPage();
    EXPECT_FALSE(m_form->Modified);
    EXPECT_TRUE(m_form->QuillanePanel->CellText(1)->IsEmpty());
    EXPECT_TRUE(m_form->CurrentFileName.isEmpty());
    m_form->OpenQuillaneFile(Path(QStringLiteral("KEPT.QLN")));
    EXPECT_EQ(m_form->QuillanePanel->CellText(1)->PlainText(), QStringLiteral("kept"));
}

// "Save changes?" answered Yes for an untitled page, and then the page is not written:
// the command stops and the page stays as it was, changes, editor and caret included.
TEST_F(DocumentCommands, ChangesTheUserWantsSavedAreNeverThrownAwayWhenTheSaveDialogEndsWithoutAFile)
{
    const QString other = Path(QStringLiteral("OTHER.QLN"));
    m_form->QuillanePanel->WriteLabelPageFile(other);
    // Commands that replace or close the page and ask "Save changes?" first.
    const struct {
        const char *what;
        std::function<void(TMainForm &)> run;
    } commands[] = {
        {"New", [](TMainForm &form) {
             ChooseLayoutRow(2);
             form.New1Click();
         }},
        {"Open", [&other](TMainForm &form) {
             ScriptedPrompts::Instance().openAnswers = {other};
             form.Open1Click();
         }},
        {"recent file", [&other](TMainForm &form) { form.MRUItemClick(other); }},
        {"Change Layout", [](TMainForm &form) {
             ChooseLayoutRow(2);
             form.mnuChangeLayoutClick();
         }},
        {"closing", [](TMainForm &form) { form.close(); }},
    };
    const struct {
        const char *how;
        std::optional<QString> answer;
        QStringList said; // after "Save changes?"
    } endings[] = {
        {"Cancel in the save dialog", std::nullopt, {QStringLiteral("Save: Save Label Page File")}},
        {"a file that cannot be written", Path(QStringLiteral("missing/NEW.QLN")),
         {QStringLiteral("Save: Save Label Page File"),
          QStringLiteral("Inform: The changes could not be saved in ") + Path(QStringLiteral("missing/NEW.QLN"))
              + QStringLiteral(".\rThe page stays open: save it under another name with Save As.")}},
    };
    Type(QStringLiteral("Keep me"));
    const QString layout = m_form->QuillanePanel->LayoutDescription();
    const QString caption = m_form->windowTitle();
    for (const auto &command : commands) {
        for (const auto &ending : endings) {
            SCOPED_TRACE(std::string(command.what) + ", " + ending.how);
            m_prompts.Reset();
            m_prompts.confirmAnswers = {true};
            if (ending.answer)
                m_prompts.saveAnswers = {*ending.answer};
            command.run(*m_form);

            const qsizetype asked = m_prompts.log.indexOf(QStringLiteral("Confirm: Save: Save changes?"));
            ASSERT_GE(asked, 0) << m_prompts.log.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(m_prompts.log.mid(asked + 1), ending.said);
            EXPECT_TRUE(m_form->isVisible());
            EXPECT_TRUE(m_form->Modified);
            EXPECT_TRUE(m_form->Savebutton->isVisibleTo(m_form.get()));
            EXPECT_TRUE(m_form->CurrentFileName.isEmpty());
            EXPECT_EQ(m_form->windowTitle(), caption);
            EXPECT_EQ(m_form->QuillanePanel->LayoutDescription(), layout);
            EXPECT_EQ(m_form->QuillanePanel->CellText(1)->PlainText(), QStringLiteral("Keep me"));
            // The user types on where the caret was.
            ASSERT_TRUE(m_form->EditorShown());
            EXPECT_EQ(m_form->CurrentCell, 1);
            EXPECT_EQ(m_form->WPRichText1->CaretPosition(), 7);
        }
    }
    Type(QStringLiteral("!"));
    EXPECT_EQ(m_form->QuillanePanel->CellText(1)->PlainText(), QStringLiteral("Keep me!"));
}

TEST_F(DocumentCommands, ZoomStepsByTenBetweenSixtyAndTwoHundred)
{
    TQLNPagePanel &panel = *m_form->QuillanePanel;
    const QSize actualSize = panel.size();
    for (int i = 0; i < 5; ++i)
        m_form->ZoomMinusButtonClick();
    EXPECT_EQ(panel.Magnification(), 60);
    EXPECT_TRUE(m_form->windowTitle().endsWith(QStringLiteral("[60%]")));
    EXPECT_TRUE(m_form->EditorShown()); // reopened at the new zoom
    QTest::keyClick(m_form->WPRichText1, Qt::Key_PageDown); // never reaches the editor
    EXPECT_EQ(panel.Magnification(), 70);
    QTest::keyClick(m_form->WPRichText1, Qt::Key_PageUp);
    EXPECT_EQ(panel.Magnification(), 60);
    for (int i = 0; i < 4; ++i)
        m_form->ZoomPlusButtonClick();
    EXPECT_EQ(panel.Magnification(), 100);
    EXPECT_EQ(panel.size(), actualSize);
    for (int i = 0; i < 11; ++i)
        m_form->ZoomPlusButtonClick();
    EXPECT_EQ(panel.Magnification(), 200);
    EXPECT_TRUE(m_form->windowTitle().endsWith(QStringLiteral("[200%]")));
    EXPECT_NEAR(panel.width(), 2 * actualSize.width(), 2);
    EXPECT_NEAR(panel.height(), 2 * actualSize.height(), 2);
    // The editor over the label is as large as the label's text area at that zoom.
    const CellRect free = panel.FreeRect(m_form->CurrentCell);
    EXPECT_EQ(m_form->WPRichText1->size(), QSize(free.Right - free.Left + 1, free.Bottom - free.Top + 1));
    EXPECT_EQ(m_form->WPRichText1->Zooming(), 200);
    m_form->ZoomMinusButtonClick();
    EXPECT_EQ(panel.Magnification(), 190);
    EXPECT_FALSE(m_form->Modified);
}

// A zoom off the steps of ten, as the preferences may hold one, steps by ten from where it
// is: below a hundred as it always did, and up to the largest zoom, not beyond it.
TEST_F(DocumentCommands, ZoomOffTheStepsStepsByTenAndStopsAtTheEnds)
{
    TQLNPagePanel &panel = *m_form->QuillanePanel;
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
        panel.SetMagnification(c.from);
        if (c.zoomIn)
            m_form->ZoomPlusButtonClick();
        else
            m_form->ZoomMinusButtonClick();
        EXPECT_EQ(panel.Magnification(), c.to) << c.from << (c.zoomIn ? " in" : " out");
        EXPECT_TRUE(m_form->windowTitle().endsWith(QStringLiteral("[%1%]").arg(c.to)) || c.from == c.to)
            << m_form->windowTitle().toStdString();
    }
}

// Ctrl with the mouse wheel over the page zooms in (wheel turned away) and out, a notch a
// step; a touchpad's small turns add up to a notch. Without Ctrl, or outside the page,
// the wheel does not zoom.
TEST_F(DocumentCommands, CtrlWheelOverThePageZooms)
{
    TQLNPagePanel &panel = *m_form->QuillanePanel;
    const auto turn = [](QWidget *over, int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &wheel);
    };
    QWidget *page = &panel;
    QWidget *viewport = m_form->ScrollBox2->viewport();
    QWidget *editor = m_form->WPRichText1->viewport();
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
        {"outside the page", m_form->Panel3, {120}, Qt::ControlModifier, 100},
    };
    for (const auto &c : cases) {
        panel.SetMagnification(100);
        // A turn without Ctrl forgets what an earlier case left short of a notch.
        turn(page, 0, Qt::NoModifier);
        m_form->QuillanePanel->FireCellEvent(1); // the editor open over label 1 at that zoom
        for (int delta : c.deltas)
            turn(c.over, delta, c.modifiers);
        EXPECT_EQ(panel.Magnification(), c.zoom) << c.what;
        if (c.zoom != 100) {
            EXPECT_TRUE(m_form->windowTitle().endsWith(QStringLiteral("[%1%]").arg(c.zoom))) << c.what;
        }
    }
}

TEST_F(DocumentCommands, RecentFilesOpenAndReportVanishedOnes)
{
    m_prompts.saveAnswers = {Path(QStringLiteral("ONE.QLN"))};
    m_form->mnuSaveAsClick();
    m_form->MRUItemClick(Path(QStringLiteral("ONE.QLN")));
    EXPECT_EQ(m_form->CurrentFileName, Path(QStringLiteral("ONE.QLN")));
    EXPECT_EQ(m_form->MRUList->Items(), QStringList{Path(QStringLiteral("ONE.QLN"))});

    m_form->MRUItemClick(Path(QStringLiteral("GONE.QLN")));
    EXPECT_EQ(m_prompts.log.constLast(),
              QStringLiteral("Inform: File: ") + Path(QStringLiteral("GONE.QLN")) + QStringLiteral("\rno longer exists"));
}

// Everything a user sees of the page and its document state.
struct PageSnapshot
{
    QByteArray cells;
    QString fileName;
    bool modified;
    bool pageShown;
    bool editorShown;
    int currentCell;
    QRect editor;
    int caret;
    QString caption;
    QStringList recentFiles;
    bool savebutton;

    static PageSnapshot Of(TMainForm &form)
    {
        return {form.QuillanePanel->WriteLabelPage(), form.CurrentFileName, form.Modified, form.PageShown(),
                form.EditorShown(), form.CurrentCell, form.WPRichText1->geometry(),
                form.WPRichText1->CaretPosition(), form.windowTitle(), form.MRUList->Items(),
                form.Savebutton->isVisibleTo(&form)};
    }
    void ExpectSame(const PageSnapshot &now) const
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
    const QString good = Path(QStringLiteral("GOOD.QLN"));
    const QString damaged = Path(QStringLiteral("BAD.QLN"));
    const QString empty = Path(QStringLiteral("EMPTY.QLN"));
    const QString folder = Path(QStringLiteral("FOLDER.QLN"));
    WriteFileBytes(damaged, QByteArray("\x01\x02\x01\x02\x21\x00\x01\x06\x04Te", 11));
    WriteFileBytes(empty, QByteArray());
    ASSERT_TRUE(QDir(m_folder->Path()).mkdir(QStringLiteral("FOLDER.QLN")));
    const auto unable = [](const QString &path) -> QString {
        return QStringLiteral("Inform: Unable to open ") + path
               + QStringLiteral(". Possibly \rcorrupted, possibly not a File Folder Label file");
    };
    const struct {
        const char *what;
        bool needsTitledPage;
        std::function<void(TMainForm &)> open;
        QString said;
    } failures[] = {
        {"Open of a damaged page", false, [&](TMainForm &form) {
             m_prompts.openAnswers = {damaged};
             form.Open1Click();
         }, unable(damaged)},
        {"Open of an empty file", false, [&](TMainForm &form) {
             m_prompts.openAnswers = {empty};
             form.Open1Click();
         }, unable(empty)},
        {"Open of a folder", false, [&](TMainForm &form) {
             m_prompts.openAnswers = {folder};
             form.Open1Click();
         }, QStringLiteral("Inform: File ") + folder + QStringLiteral(" no longer exists")},
        {"a damaged recent file", false, [&](TMainForm &form) { form.MRUItemClick(damaged); }, unable(damaged)},
        {"a recent file that is gone", false, [&](TMainForm &form) { form.MRUItemClick(Path(QStringLiteral("GONE.QLN"))); },
         QStringLiteral("Inform: File: ") + Path(QStringLiteral("GONE.QLN")) + QStringLiteral("\rno longer exists")},
        {"Cancel Changes when the page's file was damaged since", true, [&](TMainForm &form) {
             const QByteArray saved = ReadFileBytes(good);
             WriteFileBytes(good, saved.left(saved.size() / 2));
             m_prompts.confirmAnswers = {true};
             form.mnuCancelChangesClick();
             WriteFileBytes(good, saved);
         }, unable(good)},
        {"the Cancel button when the page's file was removed since", true, [&](TMainForm &form) {
             const QByteArray saved = ReadFileBytes(good);
             QFile::remove(good);
             m_prompts.confirmAnswers = {true};
             form.CancelButtonClick();
             WriteFileBytes(good, saved);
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
    for (const auto &page : pages) {
        for (const auto &failure : failures) {
            if (failure.needsTitledPage && !page.titled)
                continue;
            SCOPED_TRACE(std::string(failure.what) + " over " + page.what);
            NewPage();
            if (page.titled) {
                Type(QStringLiteral("Ann Lee"));
                m_prompts.saveAnswers = {good};
                m_form->mnuSaveAsClick();
            }
            // The editor over label 2, the caret inside its text.
            m_form->QuillanePanel->FireCellEvent(2);
            Type(QLatin1String(page.typed));
            Type(QStringLiteral("xy"));
            QTest::keyClick(m_form->WPRichText1, Qt::Key_Left);
            const PageSnapshot before = PageSnapshot::Of(*m_form);
            ASSERT_TRUE(before.pageShown && before.editorShown);
            m_prompts.Reset();
            failure.open(*m_form);
            EXPECT_EQ(m_prompts.log.constLast(), failure.said);
            before.ExpectSame(PageSnapshot::Of(*m_form));
        }
    }
}

TEST_F(DocumentCommands, ChangeLayoutKeepsTextAndTheFileName)
{
    Type(QStringLiteral("stays"));
    m_prompts.saveAnswers = {Path(QStringLiteral("C.QLN"))};
    m_form->mnuSaveAsClick();
    ChooseLayoutRow(3);
    m_form->mnuChangeLayoutClick();
    const TLabelLayoutRecord chosen = m_form->QuillanePanel->LayoutTable().Layout(4);
    EXPECT_TRUE(m_form->Modified);
    EXPECT_EQ(m_form->CurrentFileName, Path(QStringLiteral("C.QLN")));
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quillane for Mailing Labels   [C.QLN]    [100%]"));
    EXPECT_EQ(m_form->QuillanePanel->CellText(1)->PlainText(), QStringLiteral("stays"));
    EXPECT_EQ(m_form->QuillanePanel->LayoutDescription(), chosen.LayoutName);
    m_form->mnuLayoutInfoClick();
    EXPECT_EQ(m_prompts.log.constLast(), QStringLiteral("Inform: Current layout is: \r\r")
                                             + m_form->QuillanePanel->LayoutDescription());

    // Save writes the page in its new layout into the same file.
    m_form->mnuSaveClick();
    EXPECT_FALSE(m_form->Modified);
    m_form->OpenQuillaneFile(Path(QStringLiteral("C.QLN")));
    EXPECT_EQ(m_form->QuillanePanel->CurrentLayout(), chosen);
    EXPECT_EQ(m_form->QuillanePanel->CellText(1)->PlainText(), QStringLiteral("stays"));
}

// Which commands a user can reach in each state of the document.
TEST_F(DocumentCommands, CommandsFollowTheDocumentState)
{
    TMainForm &form = *m_form;
    struct State
    {
        const char *what;
        std::function<void()> step;
        bool titled, modified;
    };
    const State states[] = {
        {"new page", [] {}, false, false},
        {"edited untitled page", [&] { Type(QStringLiteral("Ann")); }, false, true},
        {"saved as", [&] {
             m_prompts.saveAnswers = {Path(QStringLiteral("STATE.QLN"))};
             form.mnuSaveAsClick();
         }, true, false},
        {"edited titled page", [&] { Type(QStringLiteral(" Lee")); }, true, true},
        {"changes cancelled", [&] {
             m_prompts.confirmAnswers = {true};
             form.mnuCancelChangesClick();
         }, true, false},
        {"layout changed", [&] {
             ChooseLayoutRow(1);
             form.mnuChangeLayoutClick();
         }, true, true},
    };
    for (const State &s : states) {
        s.step();
        EXPECT_EQ(!form.CurrentFileName.isEmpty(), s.titled) << s.what;
        EXPECT_EQ(form.Modified, s.modified) << s.what;
        EXPECT_EQ(form.mnuSave->isEnabled(), s.titled) << s.what;
        EXPECT_EQ(form.mnuCancelChanges->isEnabled(), s.titled) << s.what;
        EXPECT_EQ(form.Savebutton->isVisibleTo(&form), s.modified) << s.what;
        EXPECT_EQ(form.CancelButton->isVisibleTo(&form), s.modified && s.titled) << s.what;
        for (QAction *always : {form.mnuSaveAs, form.mnuChangeLayout, form.mnuLayoutInfo, form.mnuPrintSetup,
                                form.mnuClearAllCellContents, form.New1, form.Open1, form.mnuPrinterFindtuning})
            EXPECT_TRUE(always->isEnabled()) << s.what << " " << always->objectName().toStdString();
        EXPECT_TRUE(form.ZoomPlusButton->isEnabled()) << s.what;
        EXPECT_EQ(form.mnuPrintPage->isEnabled(), form.PrinterOK) << s.what;
        EXPECT_EQ(form.Printbutton->isEnabled(), form.PrinterOK) << s.what;
    }
}

TEST_F(DocumentCommands, CaptionOfAnUntitledPageShowsOnlyTheZoom)
{
    m_form->ZoomMinusButtonClick();
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quillane for Mailing Labels     [90%]"));
}

} // namespace
