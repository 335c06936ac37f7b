// Recovery copies through the main window: a program that ends without closing leaves a
// copy of its unsaved page, the next start asks about it (Recover, Discard, Later), and
// the commands that save or give up the changes remove the copy.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <functional>
#include <memory>

#include "MainWindowTestFixture.h"
#include "common/FaultInjection.h"
#include "widgetbase/RecentFiles.h"
#include "platform/RecoveryFolder.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"
#include "page/PageRecovery.h"

namespace {

// The indexes of the three answers to the recovery question, in the order the prompt lists them
// ("[Recover|Discard|Later]"); they are queued in choiceAnswers before the start that asks.
constexpr int Recover = 0;
constexpr int Discard = 1;
constexpr int Later = 2;

// Each test starts windows through start(). A later start sees the copies that earlier windows of
// the same test left in the recovery folder, so one test can crash a window and then restart.
class Recovery : public MainWindowTest
{
protected:
    void typeText(const QString &text) { QTest::keyClicks(m_window->editor(), text); }
    // The user clicks the label and types at the end of its text.
    void typeInto(int cell, const QString &text)
    {
        // Activating the label and pressing Ctrl+End puts the cursor after its text, so typed text
        // is appended: "Saved" then " and changed" gives "Saved and changed".
        m_window->pagePanel()->activateCell(cell);
        QTest::keyClick(m_window->editor(), Qt::Key_End, Qt::ControlModifier);
        typeText(text);
    }
    QString pageFile() const { return m_folder->file(QStringLiteral("ADDRESS.QLN")); }
    QString label(int cell) const { return m_window->page().cellText(cell)->plainText(); }
    // Only the *.QLN files count as copies; a copy kept aside with ".damaged" appended to its name
    // does not.
    QStringList copies() const
    {
        return QDir(recoveryFolder()).entryList({QStringLiteral("*.QLN")}, QDir::Files);
    }

    // A new page saved as ADDRESS.QLN with "Saved" in label 1.
    void startWithSavedPage()
    {
        start();
        newPage();
        typeText(QStringLiteral("Saved"));
        // The Save As dialog is answered with ADDRESS.QLN. The log is then cleared, so each test
        // sees only the prompts that come after this setup.
        m_prompts.saveAnswers = {pageFile()};
        m_window->savePageAs();
        ASSERT_FALSE(m_window->isModified());
        m_prompts.reset();
    }

    // The program ends without closing, as in a crash, once its copy is written.
    void crash()
    {
        // update() writes the copy at once instead of waiting for the timer. Resetting destroys
        // the window without close(), so no "Save changes?" is asked and the copy stays where a
        // crash would leave it.
        ASSERT_TRUE(m_window->recovery().update());
        m_window.reset();
    }

    // The saved page, changed in label 1 (the label still being typed into) and label 2,
    // then the program gone; the next start answers the recovery question with answer.
    void crashWithChangesThenRestart(int answer)
    {
        // Label 1 is typed into last, so the editor is still in it when the copy is written; the
        // copy must hold text that is still in the editor.
        startWithSavedPage();
        typeInto(1, QStringLiteral(" and changed"));
        typeInto(2, QStringLiteral("Second"));
        typeInto(1, QStringLiteral("!")); // the editor stays in the label
        crash();
        ASSERT_EQ(copies().size(), 1);
        // The answer is queued before start() because the question is asked while the window
        // starts.
        m_prompts.choiceAnswers = {answer};
        start();
    }

    // The question only up to " from ": the part after it varies from run to run, so tests check
    // the start and the end separately.
    QString question(const QString &name) const
    {
        return QStringLiteral("Choose: Quillane for Mailing Labels: Quillane for Mailing Labels did not close "
                              "normally. Recover the unsaved changes to ")
               + name + QStringLiteral(" from ");
    }
};

TEST_F(Recovery, RecoverOpensTheCopyAsTheModifiedPageOfItsFile)
{
    crashWithChangesThenRestart(Recover);
    ASSERT_EQ(m_prompts.log.size(), 1) << m_prompts.log.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_prompts.log.at(0).startsWith(question(pageFile())));
    EXPECT_TRUE(m_prompts.log.at(0).endsWith(QStringLiteral("? [Recover|Discard|Later]")));
    EXPECT_EQ(label(1), QStringLiteral("Saved and changed!"));
    EXPECT_EQ(label(2), QStringLiteral("Second"));
    EXPECT_TRUE(m_window->isModified());
    EXPECT_TRUE(m_window->isPageShown());
    EXPECT_EQ(m_window->currentFileName(), pageFile());
    EXPECT_TRUE(m_window->windowTitle().contains(QStringLiteral("[ADDRESS.QLN]")));
    // The copy is this program's now: another start would not offer it.
    ASSERT_EQ(copies().size(), 1);
    EXPECT_EQ(m_window->recovery().copyPath(), recoveryFolder() + copies().at(0));

    // Undo cannot make the recovered page pass for its file.
    typeInto(1, QStringLiteral("?"));
    m_window->undo();
    m_window->undo();
    EXPECT_TRUE(m_window->isModified());

    // Saving writes the recovered labels into ADDRESS.QLN and removes the copy; reopening the file
    // shows that the recovered text is now in it.
    m_window->savePage();
    EXPECT_FALSE(m_window->isModified());
    EXPECT_TRUE(copies().isEmpty());
    m_window->openPageFile(pageFile());
    EXPECT_EQ(label(1), QStringLiteral("Saved and changed!"));
    EXPECT_EQ(label(2), QStringLiteral("Second"));
}

TEST_F(Recovery, AnUntitledPageIsRecoveredUntitled)
{
    start();
    newPage();
    typeText(QStringLiteral("Never saved"));
    crash();
    m_prompts.reset();
    m_prompts.choiceAnswers = {Recover};
    start();
    ASSERT_EQ(m_prompts.log.size(), 1);
    EXPECT_TRUE(m_prompts.log.at(0).startsWith(question(QStringLiteral("an untitled page"))));
    EXPECT_EQ(label(1), QStringLiteral("Never saved"));
    EXPECT_TRUE(m_window->isModified());
    EXPECT_TRUE(m_window->isPageShown());
    // A recovered untitled page has no file name, so the Save button must go through Save As, and
    // the one Save prompt in the log shows that it did.
    EXPECT_TRUE(m_window->currentFileName().isEmpty());
    m_prompts.reset();
    m_prompts.saveAnswers = {m_folder->file(QStringLiteral("NEW.QLN"))};
    m_window->onSaveButtonClicked();
    EXPECT_EQ(m_prompts.log, QStringList{QStringLiteral("Save: Save Label Page File")});
    EXPECT_FALSE(m_window->isModified());
    EXPECT_TRUE(copies().isEmpty());
}

TEST_F(Recovery, DiscardDeletesTheCopyAndTheRecentPageOpensAsUsual)
{
    // Discard removes the copy and opens the recent page from disk as it was saved, unmodified.
    crashWithChangesThenRestart(Discard);
    EXPECT_EQ(m_prompts.log.size(), 1);
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_EQ(m_window->currentFileName(), pageFile());
    EXPECT_EQ(label(1), QStringLiteral("Saved"));
    EXPECT_FALSE(m_window->isModified());
}

TEST_F(Recovery, LaterKeepsTheCopyForTheNextStart)
{
    // With Later the saved page opens unchanged and the copy stays; the next start asks again and
    // can still recover it.
    crashWithChangesThenRestart(Later);
    EXPECT_EQ(copies().size(), 1);
    EXPECT_EQ(label(1), QStringLiteral("Saved"));
    EXPECT_FALSE(m_window->isModified());
    m_window->close();
    EXPECT_EQ(copies().size(), 1) << "closing does not take a copy the program did not make";

    m_prompts.reset();
    m_prompts.choiceAnswers = {Recover};
    start();
    EXPECT_EQ(m_prompts.log.size(), 1);
    EXPECT_EQ(label(1), QStringLiteral("Saved and changed!"));
}

TEST_F(Recovery, NothingIsAskedWhenTheProgramClosedNormallyOrTheFileIsNewerThanTheCopy)
{
    // First case: after a normal close answered No, no copy is left, so the next start asks
    // nothing.
    startWithSavedPage();
    typeInto(1, QStringLiteral(" more"));
    m_window->recovery().update();
    m_prompts.yesNoCancelAnswers = {0}; // closing: "Save changes?" No
    m_window->close();
    EXPECT_TRUE(copies().isEmpty());
    m_window.reset();

    start();
    typeInto(1, QStringLiteral(" again"));
    crash();
    // The file was saved after the copy was made (elsewhere, or just before the end).
    QFile file(pageFile());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The file's modification time is set 5 seconds ahead, so it is newer than the copy just
    // written. The next start must neither ask nor keep that copy.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    m_prompts.reset();
    start();
    EXPECT_TRUE(m_prompts.log.isEmpty()) << m_prompts.log.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_EQ(label(1), QStringLiteral("Saved"));
}

TEST_F(Recovery, ARunningProgramsCopyIsNeitherOfferedNorRemovedByAnother)
{
    // Here the first window is kept alive in `first` while a second one starts. That models two
    // programs that are running at the same time.
    startWithSavedPage();
    typeInto(1, QStringLiteral(" by the first"));
    ASSERT_TRUE(m_window->recovery().update());
    std::unique_ptr<MainWindow> first = std::move(m_window);

    start(); // a second program on another page
    EXPECT_TRUE(m_prompts.log.isEmpty()) << m_prompts.log.join(QLatin1Char('|')).toStdString();
    newPage();
    typeText(QStringLiteral("by the second"));
    ASSERT_TRUE(m_window->recovery().update());
    // One copy for each running window: the first's for ADDRESS.QLN and the second's for its
    // untitled page.
    EXPECT_EQ(copies().size(), 2);
    m_prompts.yesNoCancelAnswers = {0};
    m_window->close(); // its own copy goes, the first's stays
    m_window.reset();
    ASSERT_EQ(copies().size(), 1);
    EXPECT_EQ(recoveryFolder() + copies().at(0), first->recovery().copyPath());
    m_prompts.yesNoCancelAnswers = {0};
    first->close();
    EXPECT_TRUE(copies().isEmpty());
}

TEST_F(Recovery, TwoCopiesAreOfferedOneAfterTheOtherAndTheFirstRecoveredIsAskedAboutAsOpenAsks)
{
    startWithSavedPage();
    typeInto(1, QStringLiteral(" older"));
    crash();
    // The 20 ms wait gives the two copies different times, so the newest-first order of the
    // questions is fixed.
    QTest::qWait(20); // the copies' times differ
    start();
    ASSERT_EQ(m_prompts.log.size(), 1);
    m_prompts.reset(); // Later
    newPage();
    typeText(QStringLiteral("newer untitled"));
    crash();
    ASSERT_EQ(copies().size(), 2);
    m_prompts.reset();

    // Newest first. Recovering the second asks to save the first; Yes writes it.
    m_prompts.choiceAnswers = {Recover, Recover};
    m_prompts.yesNoCancelAnswers = {1};
    m_prompts.saveAnswers = {m_folder->file(QStringLiteral("NEWER.QLN"))};
    start();
    ASSERT_EQ(m_prompts.log.size(), 4) << m_prompts.log.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_prompts.log.at(0).startsWith(question(QStringLiteral("an untitled page"))));
    EXPECT_TRUE(m_prompts.log.at(1).startsWith(question(pageFile())));
    EXPECT_EQ(m_prompts.log.at(2), QStringLiteral("YesNoCancel: Save: Save changes?"));
    EXPECT_EQ(m_prompts.log.at(3), QStringLiteral("Save: Save Label Page File"));
    EXPECT_EQ(m_window->currentFileName(), pageFile());
    EXPECT_EQ(label(1), QStringLiteral("Saved older"));
    EXPECT_TRUE(m_window->isModified());
    EXPECT_EQ(copies().size(), 1);
    // Reading NEWER.QLN back shows that the untitled page recovered first was written there before
    // it was replaced.
    LabelPage newer;
    newer.readFile(m_folder->file(QStringLiteral("NEWER.QLN")));
    EXPECT_EQ(newer.cellText(1)->plainText(), QStringLiteral("newer untitled"));
}

TEST_F(Recovery, ASecondCopyWaitsWhenTheFirstRecoveredIsNotSavedOrGivenUp)
{
    // The newer is recovered; for the older, "Save changes?" answered Yes and the Save As
    // cancelled, or Cancel: nothing is replaced and the older copy stays for the next start.
    for (const int answer : {1, -1}) {
        // With 1 no Save As answer is queued, so the Save As is cancelled; -1 is Cancel. Either
        // way the window keeps "second" and both copies stay.
        SCOPED_TRACE(answer == 1 ? "Yes, then the Save As cancelled" : "Cancel");
        start();
        newPage();
        typeText(QStringLiteral("first"));
        crash();
        QTest::qWait(20);
        start();
        m_prompts.reset();
        newPage();
        typeText(QStringLiteral("second"));
        crash();

        m_prompts.choiceAnswers = {Recover, Recover};
        m_prompts.yesNoCancelAnswers = {answer};
        start();
        EXPECT_EQ(label(1), QStringLiteral("second"));
        EXPECT_TRUE(m_window->isModified());
        EXPECT_EQ(copies().size(), 2);
        m_prompts.reset();
        // Closing with No removes the copy of "second". The next start offers only the copy of
        // "first", and it is asked once.
        m_prompts.yesNoCancelAnswers = {0};
        m_window->close();
        m_window.reset();
        m_prompts.reset();
        m_prompts.choiceAnswers = {Recover};
        start();
        EXPECT_EQ(m_prompts.log.size(), 1);
        EXPECT_EQ(label(1), QStringLiteral("first"));
        m_prompts.reset();
        m_prompts.yesNoCancelAnswers = {0};
        m_window.reset();
        // The fixture's teardown and setup run again, so the next answer begins as a fresh test
        // would.
        TearDown();
        SetUp();
    }
}

// Each command that saves the changes or gives them up takes the copy with them.
struct Removal
{
    const char *name;
    std::function<void(MainWindow &, ScriptedPrompts &, const QString &folder)> command;
    bool copyStays;
    bool choosesLayout = false; // the layout chooser is answered first
};

const Removal Removals[] = {
    {"Save", [](MainWindow &form, ScriptedPrompts &, const QString &) { form.savePage(); }, false},
    {"Cancel Changes",
     [](MainWindow &form, ScriptedPrompts &prompts, const QString &) {
         // Cancel Changes asks for confirmation; true confirms it, so the changes and the copy go.
         prompts.confirmAnswers = {true};
         form.cancelChanges();
     },
     false},
    {"closing, Save changes? Yes",
     [](MainWindow &form, ScriptedPrompts &prompts, const QString &) {
         prompts.yesNoCancelAnswers = {1};
         form.close();
     },
     false},
    {"closing, Save changes? No",
     [](MainWindow &form, ScriptedPrompts &prompts, const QString &) {
         prompts.yesNoCancelAnswers = {0};
         form.close();
     },
     false},
    {"closing, Save changes? Cancel",
     [](MainWindow &form, ScriptedPrompts &prompts, const QString &) {
         // Cancel keeps the window open with its changes, so the copy has to stay.
         prompts.yesNoCancelAnswers = {-1};
         form.close();
     },
     true},
    {"New, Save changes? Cancel",
     [](MainWindow &form, ScriptedPrompts &prompts, const QString &) {
         // New asks for a layout, so a layout answer is queued first (choosesLayout); Cancel at
         // "Save changes?" keeps the page and its copy.
         prompts.yesNoCancelAnswers = {-1};
         form.newPage();
     },
     true, true},
    {"New, Save changes? No",
     [](MainWindow &form, ScriptedPrompts &prompts, const QString &) {
         prompts.yesNoCancelAnswers = {0};
         form.newPage();
     },
     false, true},
    {"Open, Save changes? No",
     [](MainWindow &form, ScriptedPrompts &prompts, const QString &folder) {
         prompts.yesNoCancelAnswers = {0};
         // No gives up the changes and OTHER.QLN, copied from the saved page by the test loop, is
         // opened in their place.
         prompts.openAnswers = {folder + QStringLiteral("OTHER.QLN")};
         form.openPage();
     },
     false},
    {"Open, Save changes? No, then the Open dialog cancelled",
     [](MainWindow &form, ScriptedPrompts &prompts, const QString &) {
         // No Open answer is queued, so the Open dialog is cancelled after the No; this case
         // expects the copy to stay.
         prompts.yesNoCancelAnswers = {0};
         form.openPage();
     },
     true},
    {"closing, Save changes? Yes, and the file cannot be written",
     [](MainWindow &form, ScriptedPrompts &prompts, const QString &folder) {
         prompts.yesNoCancelAnswers = {1};
         // A folder put in the file's place makes the save fail, so the changes are not saved and
         // the copy must stay.
         QFile::remove(folder + QStringLiteral("ADDRESS.QLN"));
         QDir().mkdir(folder + QStringLiteral("ADDRESS.QLN")); // a folder in its place
         form.close();
     },
     true},
};

TEST_F(Recovery, CommandsThatSaveOrGiveUpTheChangesRemoveTheCopy)
{
    // For each command: a fresh saved page, OTHER.QLN for the Open cases, one change and a written
    // copy; then the number of copies left is checked.
    for (const Removal &removal : Removals) {
        SCOPED_TRACE(removal.name);
        startWithSavedPage();
        QFile::copy(pageFile(), m_folder->file(QStringLiteral("OTHER.QLN")));
        typeInto(1, QStringLiteral(" changed"));
        ASSERT_TRUE(m_window->recovery().update());
        ASSERT_EQ(copies().size(), 1);
        if (removal.choosesLayout)
            chooseLayoutRow(0);
        removal.command(*m_window, m_prompts, m_folder->filePath());
        EXPECT_EQ(copies().size(), removal.copyStays ? 1 : 0);
        m_prompts.reset();
        // No is queued before the window is destroyed, in case a window that still has its changes
        // asks about them.
        m_prompts.yesNoCancelAnswers = {0};
        m_window.reset();
        TearDown();
        SetUp();
    }
}

// The copy holds what the editor shows, also in the label still being typed into, and it
// is written by the timer a quiet moment after the last change.
TEST_F(Recovery, TheTimerWritesTheEditorsTextAQuietMomentAfterTheLastChange)
{
    startWithSavedPage();
    // Short delays, so the timer's copy is due well within the 5000 ms that the wait below allows.
    m_window->recovery().setDelays(100, 400);
    typeInto(1, QStringLiteral(" typed"));
    // After the keystroke a copy is pending but not yet written; the wait then polls until the
    // timer writes it.
    EXPECT_TRUE(m_window->recovery().isPending());
    EXPECT_TRUE(copies().isEmpty()) << "never on the keystroke";
    QTRY_VERIFY_WITH_TIMEOUT(!copies().isEmpty(), 5000);
    EXPECT_FALSE(m_window->recovery().isPending());
    // The window is destroyed without calling update(), so the copy recovered next can only be the
    // one the timer wrote.
    m_window.reset();
    m_prompts.choiceAnswers = {Recover};
    start();
    EXPECT_EQ(label(1), QStringLiteral("Saved typed"));
}

TEST_F(Recovery, AFullDiskIsReportedOnceAndLosesNothingSaved)
{
    startWithSavedPage();
    typeInto(1, QStringLiteral(" kept"));
    ASSERT_TRUE(m_window->recovery().update());
    const QString copy = m_window->recovery().copyPath();
    const QByteArray before = readFileBytes(copy);
    const QByteArray saved = readFileBytes(pageFile());
    {
        // The limit is half the size of the existing copy, so no new copy can be written whole.
        // The guard goes out of scope at the closing brace, and the limit with it.
        ScopedFileSizeLimit full(before.size() / 2);
        if (!full.active())
            GTEST_SKIP() << "the file size limit cannot be lowered here";
        for (int i = 0; i < 3; ++i) {
            typeInto(1, QStringLiteral(" lost"));
            // Each of the three updates fails; only one message about the recovery copy may be
            // shown across all of them.
            EXPECT_FALSE(m_window->recovery().update());
        }
        EXPECT_EQ(m_prompts.log.filter(QStringLiteral("recovery copy")).size(), 1)
            << m_prompts.log.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(readFileBytes(copy), before);
        EXPECT_EQ(readFileBytes(pageFile()), saved);
        // No other file with ".QLN" in its name is left behind by the failed writes.
        EXPECT_EQ(QDir(recoveryFolder()).entryList(QDir::Files).filter(QStringLiteral(".QLN")).size(), 1);
    }
    m_window.reset();
    m_prompts.reset();
    m_prompts.choiceAnswers = {Recover};
    start();
    // The copy written before the limit is recovered: " kept" is in label 1 and none of the "
    // lost" text is.
    EXPECT_EQ(label(1), QStringLiteral("Saved kept"));
}

TEST_F(Recovery, ADamagedCopyIsKeptAsideAndReportedOnce)
{
    startWithSavedPage();
    typeInto(1, QStringLiteral(" changed"));
    ASSERT_TRUE(m_window->recovery().update());
    const QString copy = m_window->recovery().copyPath();
    m_window.reset();
    QByteArray bytes = readFileBytes(copy);
    // One bit of the copy is changed, enough that the next start cannot read it.
    bytes[40] = char(bytes[40] ^ 0x20);
    writeFileBytes(copy, bytes);

    // The damaged copy is renamed with ".damaged" appended and reported once, and the saved page
    // opens. Since the renamed file is no *.QLN, a further start asks nothing.
    start();
    ASSERT_EQ(m_prompts.log.size(), 1);
    EXPECT_EQ(m_prompts.log.at(0), QStringLiteral("Inform: A recovery copy of a page cannot be read. It was kept as ")
                                       + copy + QStringLiteral(".damaged."));
    EXPECT_EQ(readFileBytes(copy + QStringLiteral(".damaged")), bytes);
    EXPECT_EQ(label(1), QStringLiteral("Saved"));
    m_window->close();
    m_window.reset();
    m_prompts.reset();
    start();
    EXPECT_TRUE(m_prompts.log.isEmpty());
}

} // namespace
