// Saves that fail part-way, through the main window: the program says nothing, the page
// stays as it is and marked as changed, and the file saved before is untouched.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

#include "MainWindowTestFixture.h"
#include "common/FaultInjection.h"
#include "widgetbase/RecentFiles.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"

namespace {

class SaveFaults : public MainWindowTest
{
protected:
    // Each test starts from the same state: a shown page whose cell one reads "Jane Doe", saved as
    // PAGE.QLN in the pages folder and not modified, with the prompt script and its log empty.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        start();
        newPage();
        // The pages folder has to exist before Save As writes into it, or the first save would
        // fail before any fault is set up.
        ASSERT_TRUE(QDir().mkpath(folder()));
        typeText(QStringLiteral("Jane Doe"));
        // The scripted Save As dialog answers with the page file, so savePageAs writes there
        // without a real dialog.
        m_prompts.saveAnswers = {pageFile()};
        m_window->savePageAs();
        ASSERT_FALSE(m_window->isModified());
        // Clearing the script and log here means each test sees only the prompts its own steps
        // cause.
        m_prompts.reset();
    }

    // The page file gets a folder of its own, so listing that folder shows every file a save
    // leaves behind.
    QString folder() const { return m_folder->file(QStringLiteral("pages")); }
    QString pageFile() const { return folder() + QStringLiteral("/PAGE.QLN"); }
    void typeText(const QString &text) { QTest::keyClicks(m_window->editor(), text); }

    // After a failed save: nothing said, the changes kept and marked, the file as it was
    // and nothing else left beside it.
    void expectFailedQuietly(const QByteArray &previous, const QString &text)
    {
        // On failure the whole log is printed, joined with "|", to show what the program said.
        EXPECT_TRUE(m_prompts.log.isEmpty()) << m_prompts.log.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(m_window->isModified());
        // The save button is checked as well as isModified, so the window's controls agree with
        // the flag.
        EXPECT_TRUE(control<QAbstractButton>(*m_window, "saveButton")->isVisibleTo(m_window.get()));
        EXPECT_EQ(m_window->currentFileName(), pageFile());
        EXPECT_EQ(m_window->page().cellText(1)->plainText(), text);
        // Comparing bytes proves the earlier file was neither truncated nor partly overwritten.
        EXPECT_EQ(readFileBytes(pageFile()), previous);
        // Exactly one name must be left, so no half-written or spare copy is left beside the page
        // file.
        EXPECT_EQ(filesIn(folder()), QStringList{QStringLiteral("PAGE.QLN")});
    }

    // Once the fault is gone the same command saves, and the file holds the new text.
    void expectSaveWorksAgain(const QString &text)
    {
        // savePage writes to the current file with no prompt, so it needs no scripted answer.
        m_window->savePage();
        EXPECT_FALSE(m_window->isModified());
        // Reading the file back checks what reached the disk, not the page held in memory.
        m_window->openPageFile(pageFile());
        EXPECT_EQ(m_window->page().cellText(1)->plainText(), text);
    }
};

// Each case pairs a name, used in the failure trace, with a function that sets the fault up.
struct SaveFault
{
    const char *name;
    // Sets the fault up; a null result means this machine cannot make it.
    std::function<std::shared_ptr<void>(const QString &folder, qint64 fileSize)> make;
};

// Each case's fault lasts as long as the returned pointer, so the test controls when it is lifted.
const SaveFault SaveFaultCases[] = {
    {"the folder refuses new files",
     [](const QString &folder, qint64) -> std::shared_ptr<void> {
         auto fault = std::make_shared<ScopedReadOnlyFolder>(folder);
         // When active() is false the fault could not be set up, and the null result lets the test
         // report that instead of passing a save that never met a fault.
         return fault->active() ? fault : nullptr;
     }},
    {"the disk fills up half way through the file",
     [](const QString &, qint64 fileSize) -> std::shared_ptr<void> {
         // The test passes the old size plus 16, so for a 200-byte file the limit is 216 / 2 = 108
         // bytes and the write stops part-way.
         auto fault = std::make_shared<ScopedFileSizeLimit>(fileSize / 2);
         return fault->active() ? fault : nullptr;
     }},
    {"the disk is full before the first byte",
     [](const QString &, qint64) -> std::shared_ptr<void> {
         // A limit of 0 makes the very first write fail.
         auto fault = std::make_shared<ScopedFileSizeLimit>(0);
         return fault->active() ? fault : nullptr;
     }},
};

TEST_F(SaveFaults, FailedSaveSaysNothingAndKeepsTheChangesAndThePreviousFile)
{
    // All cases share one window: each round ends with a working save, so the next round starts
    // from a saved, unmodified page.
    for (const SaveFault &c : SaveFaultCases) {
        SCOPED_TRACE(c.name);
        // This is read again each round because the working save in the last round rewrote the
        // file.
        const QByteArray previous = readFileBytes(pageFile());
        typeText(QStringLiteral(", 12 Main Street"));
        const QString text = m_window->page().cellText(1)->plainText();
        m_prompts.reset();
        {
            // Typing makes the new file a little larger than the old one, hence the extra 16
            // bytes. The pointer is destroyed at the end of this block, so the fault is gone
            // before the checks and the later save.
            const std::shared_ptr<void> fault = c.make(folder(), previous.size() + 16);
            if (!fault) {
                ADD_FAILURE() << "this machine cannot make the fault: " << c.name;
                continue;
            }
            // No prompt answers are scripted, so any question or message the save shows ends up in
            // the log and fails the check.
            m_window->savePage();
        }
        expectFailedQuietly(previous, text);
        expectSaveWorksAgain(text);
    }
}

TEST_F(SaveFaults, SaveAsToAPlaceThatCannotHoldTheFileKeepsThePageAsItWas)
{
    // A plain file named NOTES means a path through it cannot lead to a folder.
    QFile notAFolder(folder() + QStringLiteral("/NOTES"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const QString places[] = {
        folder() + QStringLiteral("/NOTES/NEW.QLN"),                        // inside a file
        folder() + QLatin1Char('/') + QString(296, QLatin1Char('N')) + QStringLiteral(".QLN"), // name too long
        m_folder->file(QStringLiteral("missing/NEW.QLN")),                  // no such folder
    };
    const QByteArray previous = readFileBytes(pageFile());
    typeText(QStringLiteral(" Jr"));
    for (const QString &place : places) {
        SCOPED_TRACE(place.toStdString());
        m_prompts.reset();
        m_prompts.saveAnswers = {place};
        m_window->savePageAs();
        // Only the Save As dialog itself is logged, so a failed Save As shows no message of its
        // own.
        EXPECT_EQ(m_prompts.log, QStringList{QStringLiteral("Save: Save Label Page File")});
        EXPECT_TRUE(m_window->isModified());
        EXPECT_EQ(m_window->currentFileName(), pageFile());
        // The recent list still starts with the old file, so a failed Save As adds nothing to it.
        EXPECT_EQ(m_window->recentFiles().items().constFirst(), pageFile());
        EXPECT_EQ(readFileBytes(pageFile()), previous);
        // No file, not even an empty one, may be created at the refused place.
        EXPECT_FALSE(QFile::exists(place));
    }
    m_prompts.reset();
    // The expected text is the setup's "Jane Doe" plus " Jr", which was typed once before the
    // loop.
    expectSaveWorksAgain(QStringLiteral("Jane Doe Jr"));
}

// "Save changes?" answered Yes before a command that replaces or closes the page: when the
// save fails, the user is told, the command does not go on and nothing is thrown away.
TEST_F(SaveFaults, ChangesThatCouldNotBeSavedStopNewOpenRecentFileAndClosing)
{
    const QString other = m_folder->file(QStringLiteral("OTHER.QLN"));
    // A second saved page gives Open and the recent-file command something real to replace the
    // page with.
    ASSERT_TRUE(QFile::copy(pageFile(), other));
    const struct {
        const char *what;
        std::function<void(MainWindow &)> command;
    } commands[] = {
        {"New", [](MainWindow &form) {
             // Row 1 is scripted for the layout dialog that New shows before it replaces the page.
             chooseLayoutRow(1);
             form.newPage();
         }},
        {"Open", [&other](MainWindow &form) {
             // The lambda captures no fixture, so it sets the Open answer through
             // ScriptedPrompts::instance().
             ScriptedPrompts::instance().openAnswers = {other};
             form.openPage();
         }},
        {"recent file", [&other](MainWindow &form) { form.openRecentFile(other); }},
        {"closing", [](MainWindow &form) { form.close(); }},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.what);
        const QByteArray previous = readFileBytes(pageFile());
        typeText(QStringLiteral(" and more"));
        const QString text = m_window->page().cellText(1)->plainText();
        const QString layout = m_window->page().layoutDescription();
        m_prompts.reset();
        // Answer 1 is Yes to "Save changes?", which starts the save that the limit below makes
        // fail.
        m_prompts.yesNoCancelAnswers = {1};
        {
            // The limit lasts only while the command runs, and the assert stops the test when the
            // machine cannot set it up.
            ScopedFileSizeLimit full(0);
            ASSERT_TRUE(full.active());
            c.command(*m_window);
        }
        // New asks for the layout first.
        const QStringList said = m_prompts.log.mid(m_prompts.log.size() - 2);
        // Asserting two entries guards the indexing below, and prints the log if fewer were
        // recorded.
        ASSERT_EQ(said.size(), 2) << m_prompts.log.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(said[0], QStringLiteral("YesNoCancel: Save: Save changes?"));
        // The message breaks its two lines with "\r" and names the file that could not be written.
        EXPECT_EQ(said[1], QStringLiteral("Inform: The changes could not be saved in ") + pageFile()
                                        + QStringLiteral(".\rThe page stays open: save it under another name with Save As."));
        // A window still visible after close() shows that closing was refused.
        EXPECT_TRUE(m_window->isVisible());
        EXPECT_TRUE(m_window->isModified());
        EXPECT_EQ(m_window->currentFileName(), pageFile());
        EXPECT_EQ(m_window->page().layoutDescription(), layout);
        EXPECT_EQ(m_window->page().cellText(1)->plainText(), text);
        EXPECT_EQ(readFileBytes(pageFile()), previous);
        // The working save leaves the page unmodified, so the next command starts clean.
        expectSaveWorksAgain(text);
    }
}

} // namespace
