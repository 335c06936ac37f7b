// The window in an installed program (preferences, untitled pages and dialogs in the
// user's folders) and pages handed to it from outside: named on the command line, or
// passed on by a second copy.
#include <QDir>
#include <QFile>
#include <QTest>

#include "MainWindowTestFixture.h"
#include "common/TestSupport.h"
#include "platform/Identity.h"
#include "platform/ProfileFile.h"
#include "widgetbase/RecentFiles.h"
#include "platform/ProgramMode.h"
#include "widgetbase/RecentFiles.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPage.h"

namespace {

// A program laid out as the package installs it (usr/bin, usr/share/quillane) and a user
// of its own, all under a scratch folder.
class InstalledProgram : public MainWindowTest
{
protected:
    // mkpath makes each folder along with its parents. The layout file goes only to the data
    // folder, so a window started without its own copy must find it there.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        for (const char *folder : {"usr/bin", "usr/share/quillane", "home/Documents", "elsewhere"})
            ASSERT_TRUE(QDir().mkpath(path(QLatin1String(folder))));
        ASSERT_TRUE(QFile::copy(QStringLiteral(LAYOUT_FILE), path(QStringLiteral("usr/share/quillane/QLNML.LLO"))));
        // The program folder is usr/bin, beside which the data folder lies as the package installs
        // it.
        setProgramDirectory(path(QStringLiteral("usr/bin")));
    }
    QString path(const QString &relative) const { return m_root.path() + QLatin1Char('/') + relative; }
    void typeText(const QString &text) { QTest::keyClicks(m_window->editor(), text); }

    // Declared before m_home and m_config, whose initializers call path(). Members are built in
    // declaration order, so this one must come first.
    QTemporaryDir m_root;
    ScopedVariable m_home{"HOME", path(QStringLiteral("home"))};
    ScopedVariable m_config{"XDG_CONFIG_HOME", path(QStringLiteral("home/.config"))};
};

TEST_F(InstalledProgram, LayoutsComeFromTheDataFolderAndPreferencesGoToTheConfigFolder)
{
    // No layout file is copied next to the program, so a positive layout count means the table was
    // read from the data folder.
    start(false);
    EXPECT_GT(m_window->layouts().layoutCount(), 0);
    // Closing is what makes the preferences file checked below exist.
    m_window->close();
    const QString ini = path(QStringLiteral("home/.config/quillane/QLNML.ini"));
    ASSERT_TRUE(QFile::exists(ini));
    EXPECT_EQ(ProfileFile(ini).readInteger(QStringLiteral("Zooming"), QStringLiteral("Main"), 0), 100);
    EXPECT_TRUE(QDir(path(QStringLiteral("usr/bin"))).isEmpty());
}

TEST_F(InstalledProgram, UntitledPagesGoToTheDocumentsFolderAndDialogsStartWhereTheLastOneEnded)
{
    start(false);
    newPage();
    typeText(QStringLiteral("Ann"));
    m_prompts.reset();
    const QString saved = path(QStringLiteral("elsewhere/Ann.QLN"));
    m_prompts.saveAnswers = {saved};
    m_window->savePageAs();
    ASSERT_EQ(m_prompts.fileRequests.size(), 1);
    // Before any folder has been used, an untitled page is offered the documents folder and a
    // generated file name in it.
    EXPECT_EQ(m_prompts.fileRequests[0].directory, path(QStringLiteral("home/Documents/")));
    EXPECT_EQ(m_prompts.fileRequests[0].fileName, path(QStringLiteral("home/Documents/LF000000.QLN")));
    ASSERT_TRUE(QFile::exists(saved));

    // The folder is kept in the preferences: the next program start begins there too.
    m_window.reset();
    m_prompts.reset();
    // A new window reads the preferences the first one left, so the open dialog starts in the
    // folder of the last save.
    start(false);
    m_window->openPage(); // cancelled
    ASSERT_EQ(m_prompts.fileRequests.size(), 1);
    EXPECT_EQ(m_prompts.fileRequests[0].directory, path(QStringLiteral("elsewhere")));

    // A folder that has gone since: the documents folder again.
    ASSERT_TRUE(QDir(path(QStringLiteral("elsewhere"))).removeRecursively());
    m_prompts.reset();
    // The remembered folder no longer exists, so the request gets the documents folder again, with
    // its trailing slash as on the first save.
    m_window->openPage();
    ASSERT_EQ(m_prompts.fileRequests.size(), 1);
    EXPECT_EQ(m_prompts.fileRequests[0].directory, path(QStringLiteral("home/Documents/")));
}

// Saves two pages in the program folder and then destroys the window. Each test thus starts with
// B.QLN, the last one saved, at the head of the recent files, and creates a window of its own.
class OpenFromOutside : public MainWindowTest
{
protected:
    // Two saved pages: "Alpha" in label 1 of A.QLN, "Bravo" in B.QLN.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        start();
        for (const char *text : {"Alpha", "Bravo"}) {
            newPage();
            QTest::keyClicks(m_window->editor(), QLatin1String(text));
            // The first letter of the text names the file: "Alpha" goes to A.QLN, "Bravo" to
            // B.QLN.
            m_prompts.saveAnswers = {file(QLatin1String(text).left(1) + QStringLiteral(".QLN"))};
            m_window->savePageAs();
        }
        m_window.reset();
        m_prompts.reset();
    }
    QString file(const QString &name) const { return m_folder->file(name); }
    QString label1() const { return m_window->page().cellText(1)->plainText(); }
};

TEST_F(OpenFromOutside, AFileNamedOnTheCommandLineIsOpenedInsteadOfTheMostRecent)
{
    // B.QLN heads the recent list, so A.QLN opening below can only come from the startup file.
    ASSERT_EQ(ProfileFile(iniFileName()).readString(QStringLiteral("MRU"), QStringLiteral("F0"), QString()), file(QStringLiteral("B.QLN")));
    m_window = std::make_unique<MainWindow>();
    // Set before show, so it is in place when the window's first activation runs.
    m_window->setStartupFile(file(QStringLiteral("A.QLN")));
    m_window->show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(m_window->currentFileName(), file(QStringLiteral("A.QLN")));
    EXPECT_EQ(label1(), QStringLiteral("Alpha"));
    EXPECT_EQ(m_window->recentFiles().items().constFirst(), file(QStringLiteral("A.QLN")));
    EXPECT_TRUE(m_prompts.log.isEmpty()) << m_prompts.log.join(QLatin1Char('|')).toStdString();
}

TEST_F(OpenFromOutside, AMissingFileNamedOnTheCommandLineIsReportedAndNothingElseOpens)
{
    m_window = std::make_unique<MainWindow>();
    m_window->setStartupFile(file(QStringLiteral("gone.QLN")));
    m_window->show();
    QApplication::processEvents();
    QApplication::processEvents();
    // The missing file is reported once, and the most recent file, B.QLN, is not opened in its
    // place.
    EXPECT_EQ(m_prompts.log, QStringList{QStringLiteral("Inform: File ") + file(QStringLiteral("gone.QLN"))
                                         + QStringLiteral(" no longer exists")});
    EXPECT_TRUE(m_window->currentFileName().isEmpty());
    EXPECT_FALSE(m_window->isPageShown());
}

TEST_F(OpenFromOutside, AFilePassedOnAsksToSaveChangesAsOpenDoes)
{
    start(); // reopens B.QLN, the most recent
    ASSERT_EQ(m_window->currentFileName(), file(QStringLiteral("B.QLN")));
    QTest::keyClicks(m_window->editor(), QStringLiteral(" changed"));
    ASSERT_TRUE(m_window->isModified());

    // No: the changes go, the file comes.
    m_prompts.yesNoCancelAnswers = {0};
    // Answer 0 is No: the typed text is dropped and A.QLN opens unmodified.
    m_window->openFileFromOutside(file(QStringLiteral("A.QLN")));
    EXPECT_EQ(m_prompts.log, QStringList{QStringLiteral("YesNoCancel: Save: Save changes?")});
    EXPECT_EQ(m_window->currentFileName(), file(QStringLiteral("A.QLN")));
    EXPECT_EQ(label1(), QStringLiteral("Alpha"));
    EXPECT_FALSE(m_window->isModified());

    // Yes: the page is saved first.
    QTest::keyClicks(m_window->editor(), QStringLiteral(" kept"));
    m_prompts.reset();
    // Answer 1 is Yes: A.QLN is saved with " kept" before B.QLN opens.
    m_prompts.yesNoCancelAnswers = {1};
    m_window->openFileFromOutside(file(QStringLiteral("B.QLN")));
    EXPECT_EQ(m_window->currentFileName(), file(QStringLiteral("B.QLN")));
    EXPECT_EQ(label1(), QStringLiteral("Bravo"));
    // Reopening A.QLN shows that the Yes answer saved it, since both the old and the typed text
    // must be there.
    m_window->openFileFromOutside(file(QStringLiteral("A.QLN")));
    EXPECT_TRUE(label1().contains(QStringLiteral("Alpha")));
    EXPECT_TRUE(label1().contains(QStringLiteral("kept")));

    // A file that is not there leaves the page as it was.
    m_prompts.reset();
    // The missing file is only reported, and A.QLN stays the current file.
    m_window->openFileFromOutside(file(QStringLiteral("gone.QLN")));
    EXPECT_EQ(m_prompts.log, QStringList{QStringLiteral("Inform: File ") + file(QStringLiteral("gone.QLN"))
                                         + QStringLiteral(" no longer exists")});
    EXPECT_EQ(m_window->currentFileName(), file(QStringLiteral("A.QLN")));
}

} // namespace
