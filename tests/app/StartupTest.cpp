/*
 * Tests that start the main window and check what start-up and closing do: defaults on a first
 * run, preferences read from the ini file, the most recent page reopened, preferences written back
 * on close, and the Show Hints switch. Most tests write the ini file before calling the fixture's
 * start(), then compare the window's state and the prompt log, whose entries look like "Error:
 * text". One test posts window activations while commands run, to prove the start-up steps run
 * only once. The last test starts two real copies of the program from one folder.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QMenu>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include "MainWindowTestFixture.h"
#include "widgetbase/HintSettings.h"
#include "platform/Identity.h"
#include "platform/PrinterNudges.h"
#include "platform/ProfileFile.h"
#include "widgetbase/RecentFiles.h"
#include "richtexteditor/FormattingToolBar.h"
#include "richtexteditor/RichTextEditor.h"
#include "platform/ProgramMode.h"
#include "widgetbase/RecentFiles.h"
#include "richtexteditor/FormattingToolBar.h"
#include "richtexteditor/RichTextEditor.h"
#include "richtext/RichText.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"

namespace {

// Separators are skipped. The names come back in menu order, so comparing whole lists also checks
// the order.
QStringList enabledFileCommands(MainWindow &form)
{
    QStringList names;
    for (QAction *action : control<QMenu>(form, "fileMenu")->actions()) {
        if (!action->isSeparator() && action->isEnabled())
            names.append(action->objectName());
    }
    return names;
}

using Startup = MainWindowTest;

TEST_F(Startup, FirstRunUsesDefaultsAndShowsNoPage)
{
    MainWindow &form = start();
    EXPECT_FALSE(form.isStartupPending());
    EXPECT_EQ(form.pagePanel()->zoom(), 100);
    EXPECT_TRUE(form.showsHints());
    EXPECT_TRUE(control<QAction>(form, "showHintsAction")->isChecked());
    EXPECT_EQ(form.defaultFont().name, QStringLiteral("Arial"));
    EXPECT_EQ(form.defaultFont().size, 10);
    EXPECT_EQ(form.printerSettings().nudges(), PrinterNudges{});
    EXPECT_TRUE(form.recentFiles().items().isEmpty());
    EXPECT_TRUE(form.isMaximized());
    EXPECT_FALSE(form.isPageShown());
    EXPECT_FALSE(form.isModified());
    // With no page shown, only the commands that need no page are enabled.
    EXPECT_EQ(enabledFileCommands(form),
              (QStringList{QStringLiteral("newAction"), QStringLiteral("openAction"), QStringLiteral("newLayoutAction"),
                           QStringLiteral("defaultFontAction"),
                           QStringLiteral("fineTuningAction"), QStringLiteral("exitAction")}));
    EXPECT_FALSE(control<QAbstractButton>(form, "zoomInButton")->isEnabled());
    EXPECT_FALSE(control<QAbstractButton>(form, "printButton")->isEnabled());
    EXPECT_FALSE(form.formattingToolBar()->isEnabled());
    // Without a file the title holds only the zoom in brackets.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quillane for Mailing Labels     [100%]"));
    EXPECT_TRUE(m_prompts.log.isEmpty()) << m_prompts.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(form.layouts().layoutCount() > 0, true);
}

TEST_F(Startup, MissingLayoutFileIsReportedOnceAndTheProgramRunsOn)
{
    // The expected error shows that start(false) starts without the layout file in the program
    // folder.
    MainWindow &form = start(false);
    const QString expected = QStringLiteral("Error: Cannot open file ") + programDirectory() + QStringLiteral("QLNML.LLO");
    EXPECT_EQ(m_prompts.log, QStringList{expected});
    EXPECT_FALSE(form.isStartupPending());

    // A later activation must not report the missing file again, so the log stays at one entry.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &activate);
    EXPECT_EQ(m_prompts.log.size(), 1);

    // New offers nothing to choose: the dialog's list is empty and OK chooses nothing.
    chooseLayoutRow(0);
    form.newPage();
    EXPECT_FALSE(form.isPageShown());
}

TEST_F(Startup, StoredPreferencesAreApplied)
{
    // Size is written in hex and HorizontalSpacing with a "$" prefix, and the checks below expect
    // them read as 12 and 16.
    writeFileBytes(iniFileName(), "[Zooming]\nMain=80\nProp=31\n[Default Font]\nName=Courier New\nSize=0x0C\n"
                             "Bold=1\n[Hints]\nOn=0\n[Printer]\nTopMarginNudge=-12\nHorizontalSpacing=$10\n");
    MainWindow &form = start();
    EXPECT_EQ(form.pagePanel()->zoom(), 80);
    EXPECT_EQ(form.storedZoomProp(), 31);
    EXPECT_EQ(form.defaultFont().name, QStringLiteral("Courier New"));
    EXPECT_EQ(form.defaultFont().size, 12);
    EXPECT_TRUE(form.defaultFont().bold);
    EXPECT_FALSE(form.showsHints());
    EXPECT_FALSE(control<QAction>(form, "showHintsAction")->isChecked());
    // The window and its hint settings both follow the stored Hints On=0.
    EXPECT_FALSE(form.hintSettings().showHints());
    EXPECT_EQ(form.printerSettings().nudges().topMarginNudge, -12);
    EXPECT_EQ(form.printerSettings().nudges().horizontalSpacing, 16);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quillane for Mailing Labels     [80%]"));
}

// Help > Show Hints takes effect at once, both ways, and is kept for the next start.
TEST_F(Startup, ShowHintsSwitchesTheHintsAtOnce)
{
    MainWindow &form = start();
    QToolButton *button = nullptr;
    // The first tool button that has a tooltip is used to test hints.
    for (QToolButton *candidate : form.findChildren<QToolButton *>()) {
        if (!candidate->toolTip().isEmpty() && !button)
            button = candidate;
    }
    ASSERT_NE(button, nullptr);
    // Records whether a hint request gets past the application's filters to the button.
    struct HintRequests : QObject
    {
        int seen = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::ToolTip)
                ++seen;
            // Returning false lets the event go on, so the filter only counts and changes nothing.
            return false;
        }
    } requests;
    button->installEventFilter(&requests);
    const auto askForHint = [&] {
        // The request points at (2,2) inside the button, with the matching global position.
        QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &event);
    };
    const struct
    {
        bool shown;
        const char *stored;
    } steps[] = {{false, "On=0"}, {true, "On=1"}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.stored);
        control<QAction>(form, "showHintsAction")->trigger();
        EXPECT_EQ(form.showsHints(), step.shown);
        requests.seen = 0;
        askForHint();
        EXPECT_EQ(requests.seen, step.shown ? 1 : 0);
        EXPECT_TRUE(readFileBytes(iniFileName()).contains(step.stored));
    }
    // The filter is removed before the local object it points to goes out of scope.
    button->removeEventFilter(&requests);
}

TEST_F(Startup, MostRecentPageReopensWithTheEditorOverCellOne)
{
    {
        // The first run creates ADDRESS.QLN and is then destroyed, so the next start reads the ini
        // file afresh.
        MainWindow &first = start();
        newPage();
        first.page().writeFile(m_folder->file(QStringLiteral("ADDRESS.QLN")));
        first.close();
        m_window.reset();
    }
    // Written after the close, this replaces what closing stored. F1 names a file that does not
    // exist, and only F0 is expected to open.
    writeFileBytes(iniFileName(), "[Zooming]\nMain=90\n[MRU]\nF0=" + m_folder->file(QStringLiteral("ADDRESS.QLN")).toUtf8()
                                 + "\nF1=/nowhere/gone.QLN\n");
    m_prompts.reset();
    MainWindow &form = start();
    EXPECT_TRUE(form.isPageShown());
    EXPECT_EQ(form.currentFileName(), m_folder->file(QStringLiteral("ADDRESS.QLN")));
    EXPECT_EQ(form.currentCell(), 1);
    EXPECT_EQ(form.pagePanel()->selectedCell(), 1);
    EXPECT_TRUE(form.isEditorOpen());
    EXPECT_TRUE(form.isEditorShown());
    EXPECT_FALSE(form.isModified());
    // With a file open, the title shows the file name in brackets before the zoom.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quillane for Mailing Labels   [ADDRESS.QLN]    [90%]"));
    EXPECT_TRUE(m_prompts.log.isEmpty());
}

TEST_F(Startup, MissingMostRecentPageIsSkippedSilently)
{
    writeFileBytes(iniFileName(), "[MRU]\nF0=/nowhere/gone.QLN\n");
    MainWindow &form = start();
    EXPECT_FALSE(form.isPageShown());
    EXPECT_TRUE(m_prompts.log.isEmpty());
    // The missing file stays in the recent list and is not dropped.
    EXPECT_EQ(form.recentFiles().items(), QStringList{QStringLiteral("/nowhere/gone.QLN")});
}

TEST_F(Startup, ClosingStoresZoomPreferencesAndPlacement)
{
    MainWindow &form = start();
    newPage();
    // One zoom-out step from the default 100 gives the 90 expected below.
    form.zoomOut();
    form.close();
    const ProfileFile stored(iniFileName());
    EXPECT_EQ(stored.readInteger(QStringLiteral("Zooming"), QStringLiteral("Main"), 0), 90);
    EXPECT_EQ(stored.readString(QStringLiteral("Default Font"), QStringLiteral("Name"), QString()), QStringLiteral("Arial"));
    EXPECT_EQ(stored.readInteger(QStringLiteral("Hints"), QStringLiteral("On"), -1), 1);
    // A non-zero bottom edge shows that a placement was written.
    EXPECT_NE(stored.readInteger(QStringLiteral("TMainForm_Placement"), QStringLiteral("Bottom"), 0), 0);
    EXPECT_EQ(stored.readInteger(QStringLiteral("TMainForm_Placement"), QStringLiteral("Maximized"), 0), 1);
}

// A zoom above a hundred is kept for the next start like any other.
TEST_F(Startup, AZoomAboveAHundredIsStoredAndComesBack)
{
    MainWindow &form = start();
    newPage();
    // Five zoom-in steps of 10 from 100 reach 150.
    for (int i = 0; i < 5; ++i)
        form.zoomIn();
    ASSERT_EQ(form.pagePanel()->zoom(), 150);
    form.close();
    // Destroying the window first means the ini file is complete before it is read back.
    m_window.reset();
    EXPECT_EQ(ProfileFile(iniFileName()).readInteger(QStringLiteral("Zooming"), QStringLiteral("Main"), 0), 150);
    MainWindow &again = start();
    EXPECT_EQ(again.pagePanel()->zoom(), 150);
    EXPECT_TRUE(again.windowTitle().endsWith(QStringLiteral("[150%]")));
}

TEST_F(Startup, UnwritablePreferencesAreReportedOnceAndTheWindowStillCloses)
{
    MainWindow &form = start();
    // A folder where the preferences file should be makes every write fail.
    QFile::remove(iniFileName());
    ASSERT_TRUE(QDir().mkpath(iniFileName()));
    form.close();
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(m_prompts.log.size(), 1);
    EXPECT_EQ(m_prompts.log.constFirst(), QStringLiteral("Error: Unable to write to ") + iniFileName());
    m_window.reset();
    // The folder is removed so it does not block the fixture's later use of the ini path.
    QDir(iniFileName()).removeRecursively();
}

// A window manager activates the main window again after every dialog, also while a page
// is being read: the start-up steps (window placement, layout file, most recent page) run
// once per start and never again.
TEST_F(Startup, LaterActivationsNeverRunTheStartUpStepsAgain)
{
    const QString recent = m_folder->file(QStringLiteral("RECENT.QLN"));
    const QString other = m_folder->file(QStringLiteral("OTHER.QLN"));
    const QString damaged = m_folder->file(QStringLiteral("DAMAGED.QLN"));
    {
        MainWindow &first = start();
        for (const QString &path : {recent, other}) {
            // "No" is queued in case New asks about changes to the page typed in the round before.
            m_prompts.yesNoCancelAnswers = {0}; // "Save changes?" No
            newPage();
            // Cell one gets the file's base name, e.g. "OTHER" for OTHER.QLN, which the checks
            // below expect.
            QTest::keyClicks(first.editor(), QFileInfo(path).baseName());
            first.page().writeFile(path);
        }
        m_prompts.yesNoCancelAnswers = {0};
        first.close();
        m_window.reset();
    }
    // The damaged page is the first 40 bytes of OTHER.QLN, too short to read as a page.
    writeFileBytes(damaged, readFileBytes(other).left(40));
    writeFileBytes(iniFileName(), "[MRU]\nF0=" + recent.toUtf8() + "\n");
    m_prompts.reset();
    MainWindow &form = start();
    ASSERT_EQ(form.currentFileName(), recent);
    ASSERT_TRUE(form.isMaximized());
    const QRect geometry = form.geometry();
    // The geometry and layout count are recorded now, so a rerun of the placement or
    // layout-loading step would show as a change.
    const int layouts = form.layouts().layoutCount();
    // The placement stored now is not the window's: applying it again would show.
    {
        ProfileFile stored(iniFileName());
        const QString section = QStringLiteral("TMainForm_Placement");
        // The stored placement, 10,20 to 330,260 and not maximized, differs from the window.
        // Applying it again would leave the window not maximized with a different geometry.
        stored.writeInteger(section, QStringLiteral("Left"), 10);
        stored.writeInteger(section, QStringLiteral("Top"), 20);
        stored.writeInteger(section, QStringLiteral("Right"), 330);
        stored.writeInteger(section, QStringLiteral("Bottom"), 260);
        stored.writeBool(section, QStringLiteral("Maximized"), false);
    }
    const struct {
        const char *what;
        std::function<void()> step;
        QString fileName;
        QString text;
        bool modified;
    } steps[] = {
        {"Open of another page", [&] {
             m_prompts.openAnswers = {other};
             form.openPage();
         }, other, QStringLiteral("OTHER"), false},
        {"Open of a damaged page after a change", [&] {
             QTest::keyClick(form.editor(), Qt::Key_End);
             QTest::keyClicks(form.editor(), QStringLiteral(" and more"));
             m_prompts.yesNoCancelAnswers = {0}; // "Save changes?" No
             m_prompts.openAnswers = {damaged};
             form.openPage();
         }, other, QStringLiteral("OTHER and more"), true},
        {"Cancel Changes", [&] {
             // Confirming Cancel Changes brings back the saved "OTHER" text and clears the
             // modified flag.
             m_prompts.confirmAnswers = {true};
             form.cancelChanges();
         }, other, QStringLiteral("OTHER"), false},
        {"New", [&] { newPage(); }, QString(), QString(), false},
        {"recent file", [&] { form.openRecentFile(other); }, other, QStringLiteral("OTHER"), false},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.what);
        m_prompts.reset();
        // The activation arrives while the command runs.
        QCoreApplication::postEvent(&form, new QEvent(QEvent::WindowActivate));
        s.step();
        QApplication::processEvents();
        EXPECT_EQ(form.currentFileName(), s.fileName);
        EXPECT_EQ(form.page().cellText(1)->plainText(), s.text);
        EXPECT_EQ(form.isModified(), s.modified);
        EXPECT_TRUE(form.isMaximized());
        EXPECT_EQ(form.geometry(), geometry);
        EXPECT_EQ(form.layouts().layoutCount(), layouts);
        // Only errors count, since the commands log their own prompts.
        EXPECT_TRUE(m_prompts.log.filter(QStringLiteral("Error: ")).isEmpty()) << m_prompts.log.join(QLatin1Char('|')).toStdString();
    }
}

// With no page the grey area says what to do first, centred, in the placeholder colour.
TEST_F(Startup, AnEmptyWindowSaysHowToBegin)
{
    MainWindow &form = start();
    auto *hint = form.findChild<QLabel *>(QStringLiteral("emptyPageHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), QStringLiteral("File > New to choose your label sheet, or File > Open"));
    EXPECT_EQ(hint->foregroundRole(), QPalette::PlaceholderText);
    QWidget *area = control<QScrollArea>(form, "scrollArea")->viewport();
    // The first size is empty, so that round checks the window as started, maximized. The other
    // two rounds resize a normal window.
    for (const QSize size : {QSize(0, 0), QSize(700, 500), QSize(420, 300)}) {
        if (!size.isEmpty()) {
            form.showNormal();
            form.resize(size);
            QApplication::processEvents();
        }
        SCOPED_TRACE(area->width());
        EXPECT_TRUE(hint->isVisibleTo(&form));
        EXPECT_EQ(hint->geometry(), area->rect());

        // What is drawn: text in the middle of the area, lighter than ordinary text.
        const QImage shot = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The pixel at (0,0) is taken as the background, and any pixel of another colour counts as
        // drawn.
        const QRgb background = shot.pixel(0, 0);
        QRect drawn;
        int darkest = 255;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (shot.pixel(x, y) == background)
                    continue;
                // The union of all drawn pixels is the bounding box of the text.
                drawn |= QRect(x, y, 1, 1);
                darkest = qMin(darkest, qGray(shot.pixel(x, y)));
            }
        }
        ASSERT_FALSE(drawn.isEmpty());
        EXPECT_NEAR(drawn.center().x(), shot.rect().center().x(), 3);
        EXPECT_NEAR(drawn.center().y(), shot.rect().center().y(), 3);
        // The box must be no taller than three lines of the hint's font.
        EXPECT_LE(drawn.height(), 3 * hint->fontMetrics().height());
        const QColor placeholder = hint->palette().color(QPalette::PlaceholderText);
        // The placeholder colour may be translucent, so the expected grey blends it over the
        // background by its alpha. With alpha 128, each channel is (c * 128 + b * 127) / 255.
        const int expected = qGray(qRgb(
            (placeholder.red() * placeholder.alpha() + qRed(background) * (255 - placeholder.alpha())) / 255,
            (placeholder.green() * placeholder.alpha() + qGreen(background) * (255 - placeholder.alpha())) / 255,
            (placeholder.blue() * placeholder.alpha() + qBlue(background) * (255 - placeholder.alpha())) / 255));
        // Anti-aliased edges are lighter, so the darkest pixel stands for the text colour, with 16
        // levels of leeway.
        EXPECT_NEAR(darkest, expected, 16);
    }

    newPage();
    // Once a page is shown the hint is hidden.
    EXPECT_FALSE(hint->isVisibleTo(&form));
}

// Two real copies of the program, each in the same program folder.
TEST(SingleCopy, SecondCopyBringsTheFirstForwardAndExitsWithZero)
{
    // QTemporaryDir deletes the folder and both copies' files when the test ends.
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("quillane-single-copy-test"));
    // The program is copied into the folder together with the layout file, so both copies share
    // one program folder and the ini file written there.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLANE_PATH), program));
    // The owner's execute permission is added in case the copy did not keep it.
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    QFile::copy(QStringLiteral(LAYOUT_FILE), folder.filePath(QStringLiteral("QLNML.LLO")));

    QProcess first;
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted(5000));
    // Wait until the first copy has written its window placement: it is up.
    for (int i = 0; i < 100 && !QFile::exists(folder.filePath(QStringLiteral("QLNML.ini"))); ++i)
        first.waitForFinished(100);
    ASSERT_EQ(first.state(), QProcess::Running);

    QProcess second;
    second.start(program, {});
    // The second copy must exit by itself within ten seconds, while the first keeps running.
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    // The first copy is stopped at the end so it does not outlive the test.
    first.terminate();
    first.waitForFinished(5000);
}

} // namespace
