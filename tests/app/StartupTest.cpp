#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QMenu>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include "MainFormTestFixture.h"
#include "platform/HintSettings.h"
#include "platform/Identity.h"
#include "platform/PrinterNudges.h"
#include "platform/ProfileFile.h"
#include "platform/TMRUFileList.h"
#include "richtext/FormattingToolBar.h"
#include "richtext/RichTextEditor.h"
#include "richtext/RichText.h"
#include "sheet/TQLNPagePanel.h"

namespace {

QStringList EnabledFileCommands(TMainForm &form)
{
    QStringList names;
    for (QAction *action : form.FileMenu->actions()) {
        if (!action->isSeparator() && action->isEnabled())
            names.append(action->objectName());
    }
    return names;
}

using Startup = MainFormTest;

TEST_F(Startup, FirstRunUsesDefaultsAndShowsNoPage)
{
    TMainForm &form = Start();
    EXPECT_FALSE(form.StartupPending);
    EXPECT_EQ(form.QuillanePanel->Magnification(), 100);
    EXPECT_TRUE(form.ShowHints);
    EXPECT_TRUE(form.mnuShowHint->isChecked());
    EXPECT_EQ(form.DefaultFontName, QStringLiteral("Arial"));
    EXPECT_EQ(form.DefaultFontSize, 10);
    EXPECT_EQ(Nudges(), PrinterNudges{});
    EXPECT_TRUE(form.MRUList->Items().isEmpty());
    EXPECT_TRUE(form.isMaximized());
    EXPECT_FALSE(form.PageShown());
    EXPECT_FALSE(form.Modified);
    EXPECT_EQ(EnabledFileCommands(form),
              (QStringList{QStringLiteral("New1"), QStringLiteral("Open1"), QStringLiteral("DefaultEditorFont1"),
                           QStringLiteral("mnuPrinterFindtuning"), QStringLiteral("Exit1")}));
    EXPECT_FALSE(form.ZoomPlusButton->isEnabled());
    EXPECT_FALSE(form.Printbutton->isEnabled());
    EXPECT_FALSE(form.WPToolBar1->isEnabled());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quillane for Mailing Labels     [100%]"));
    EXPECT_TRUE(m_prompts.log.isEmpty()) << m_prompts.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(form.QuillanePanel->LayoutCount() > 0, true);
}

TEST_F(Startup, MissingLayoutFileIsReportedOnceAndTheProgramRunsOn)
{
    TMainForm &form = Start(false);
    const QString expected = QStringLiteral("Error: Cannot open file ") + ProgramDirectory() + QStringLiteral("QLNML.LLO");
    EXPECT_EQ(m_prompts.log, QStringList{expected});
    EXPECT_FALSE(form.StartupPending);

    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &activate);
    EXPECT_EQ(m_prompts.log.size(), 1);

    // New offers nothing to choose: the dialog's list is empty and OK chooses nothing.
    ChooseLayoutRow(0);
    form.New1Click();
    EXPECT_FALSE(form.PageShown());
}

TEST_F(Startup, StoredPreferencesAreApplied)
{
    WriteFileBytes(IniFileName(), "[Zooming]\nMain=80\nProp=31\n[Default Font]\nName=Courier New\nSize=0x0C\n"
                             "Bold=1\n[Hints]\nOn=0\n[Printer]\nTopMarginNudge=-12\nHorizontalSpacing=$10\n");
    TMainForm &form = Start();
    EXPECT_EQ(form.QuillanePanel->Magnification(), 80);
    EXPECT_EQ(form.ZoomProp, 31);
    EXPECT_EQ(form.DefaultFontName, QStringLiteral("Courier New"));
    EXPECT_EQ(form.DefaultFontSize, 12);
    EXPECT_TRUE(form.DefaultFontBold);
    EXPECT_FALSE(form.ShowHints);
    EXPECT_FALSE(form.mnuShowHint->isChecked());
    EXPECT_FALSE(HintSettings::Instance().ShowHints());
    EXPECT_EQ(Nudges().TopMarginNudge, -12);
    EXPECT_EQ(Nudges().HorizontalSpacing, 16);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quillane for Mailing Labels     [80%]"));
}

TEST_F(Startup, MostRecentPageReopensWithTheEditorOverCellOne)
{
    {
        TMainForm &first = Start();
        NewPage();
        first.QuillanePanel->WriteLabelPageFile(m_folder->File(QStringLiteral("ADDRESS.QLN")));
        first.close();
        m_form.reset();
    }
    WriteFileBytes(IniFileName(), "[Zooming]\nMain=90\n[MRU]\nF0=" + m_folder->File(QStringLiteral("ADDRESS.QLN")).toUtf8()
                                 + "\nF1=/nowhere/gone.QLN\n");
    m_prompts.Reset();
    TMainForm &form = Start();
    EXPECT_TRUE(form.PageShown());
    EXPECT_EQ(form.CurrentFileName, m_folder->File(QStringLiteral("ADDRESS.QLN")));
    EXPECT_EQ(form.CurrentCell, 1);
    EXPECT_EQ(form.QuillanePanel->SelectedCell(), 1);
    EXPECT_TRUE(form.EditorOpen);
    EXPECT_TRUE(form.EditorShown());
    EXPECT_FALSE(form.Modified);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quillane for Mailing Labels   [ADDRESS.QLN]    [90%]"));
    EXPECT_TRUE(m_prompts.log.isEmpty());
}

TEST_F(Startup, MissingMostRecentPageIsSkippedSilently)
{
    WriteFileBytes(IniFileName(), "[MRU]\nF0=/nowhere/gone.QLN\n");
    TMainForm &form = Start();
    EXPECT_FALSE(form.PageShown());
    EXPECT_TRUE(m_prompts.log.isEmpty());
    EXPECT_EQ(form.MRUList->Items(), QStringList{QStringLiteral("/nowhere/gone.QLN")});
}

TEST_F(Startup, ClosingStoresZoomPreferencesAndPlacement)
{
    TMainForm &form = Start();
    NewPage();
    form.ZoomMinusButtonClick();
    form.close();
    const ProfileFile stored(IniFileName());
    EXPECT_EQ(stored.ReadInteger(QStringLiteral("Zooming"), QStringLiteral("Main"), 0), 90);
    EXPECT_EQ(stored.ReadString(QStringLiteral("Default Font"), QStringLiteral("Name"), QString()), QStringLiteral("Arial"));
    EXPECT_EQ(stored.ReadInteger(QStringLiteral("Hints"), QStringLiteral("On"), -1), 1);
    EXPECT_NE(stored.ReadInteger(QStringLiteral("TMainForm_Placement"), QStringLiteral("Bottom"), 0), 0);
    EXPECT_EQ(stored.ReadInteger(QStringLiteral("TMainForm_Placement"), QStringLiteral("Maximized"), 0), 1);
}

// A zoom above a hundred is kept for the next start like any other.
TEST_F(Startup, AZoomAboveAHundredIsStoredAndComesBack)
{
    TMainForm &form = Start();
    NewPage();
    for (int i = 0; i < 5; ++i)
        form.ZoomPlusButtonClick();
    ASSERT_EQ(form.QuillanePanel->Magnification(), 150);
    form.close();
    m_form.reset();
    EXPECT_EQ(ProfileFile(IniFileName()).ReadInteger(QStringLiteral("Zooming"), QStringLiteral("Main"), 0), 150);
    TMainForm &again = Start();
    EXPECT_EQ(again.QuillanePanel->Magnification(), 150);
    EXPECT_TRUE(again.windowTitle().endsWith(QStringLiteral("[150%]")));
}

TEST_F(Startup, UnwritablePreferencesAreReportedOnceAndTheWindowStillCloses)
{
    TMainForm &form = Start();
    // A folder where the preferences file should be makes every write fail.
    QFile::remove(IniFileName());
    ASSERT_TRUE(QDir().mkpath(IniFileName()));
    form.close();
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(m_prompts.log.size(), 1);
    EXPECT_EQ(m_prompts.log.constFirst(), QStringLiteral("Error: Unable to write to ") + IniFileName());
    m_form.reset();
    QDir(IniFileName()).removeRecursively();
}

// A window manager activates the main window again after every dialog, also while a page
// is being read: the start-up steps (window placement, layout file, most recent page) run
// once per start and never again.
TEST_F(Startup, LaterActivationsNeverRunTheStartUpStepsAgain)
{
    const QString recent = m_folder->File(QStringLiteral("RECENT.QLN"));
    const QString other = m_folder->File(QStringLiteral("OTHER.QLN"));
    const QString damaged = m_folder->File(QStringLiteral("DAMAGED.QLN"));
    {
        TMainForm &first = Start();
        for (const QString &path : {recent, other}) {
            NewPage();
            QTest::keyClicks(first.WPRichText1, QFileInfo(path).baseName());
            first.QuillanePanel->WriteLabelPageFile(path);
        }
        first.close();
        m_form.reset();
    }
    WriteFileBytes(damaged, ReadFileBytes(other).left(40));
    WriteFileBytes(IniFileName(), "[MRU]\nF0=" + recent.toUtf8() + "\n");
    m_prompts.Reset();
    TMainForm &form = Start();
    ASSERT_EQ(form.CurrentFileName, recent);
    ASSERT_TRUE(form.isMaximized());
    const QRect geometry = form.geometry();
    const int layouts = form.QuillanePanel->LayoutCount();
    // The placement stored now is not the window's: applying it again would show.
    {
        ProfileFile stored(IniFileName());
        const QString section = QStringLiteral("TMainForm_Placement");
        stored.WriteInteger(section, QStringLiteral("Left"), 10);
        stored.WriteInteger(section, QStringLiteral("Top"), 20);
        stored.WriteInteger(section, QStringLiteral("Right"), 330);
        stored.WriteInteger(section, QStringLiteral("Bottom"), 260);
        stored.WriteBool(section, QStringLiteral("Maximized"), false);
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
             form.Open1Click();
         }, other, QStringLiteral("OTHER"), false},
        {"Open of a damaged page after a change", [&] {
             QTest::keyClick(form.WPRichText1, Qt::Key_End);
             QTest::keyClicks(form.WPRichText1, QStringLiteral(" and more"));
             m_prompts.openAnswers = {damaged}; // "Save changes?" answered No
             form.Open1Click();
         }, other, QStringLiteral("OTHER and more"), true},
        {"Cancel Changes", [&] {
             m_prompts.confirmAnswers = {true};
             form.mnuCancelChangesClick();
         }, other, QStringLiteral("OTHER"), false},
        {"New", [&] { NewPage(); }, QString(), QString(), false},
        {"recent file", [&] { form.MRUItemClick(other); }, other, QStringLiteral("OTHER"), false},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.what);
        m_prompts.Reset();
        // The activation arrives while the command runs.
        QCoreApplication::postEvent(&form, new QEvent(QEvent::WindowActivate));
        s.step();
        QApplication::processEvents();
        EXPECT_EQ(form.CurrentFileName, s.fileName);
        EXPECT_EQ(form.QuillanePanel->CellText(1)->PlainText(), s.text);
        EXPECT_EQ(form.Modified, s.modified);
        EXPECT_TRUE(form.isMaximized());
        EXPECT_EQ(form.geometry(), geometry);
        EXPECT_EQ(form.QuillanePanel->LayoutCount(), layouts);
        EXPECT_TRUE(m_prompts.log.filter(QStringLiteral("Error: ")).isEmpty()) << m_prompts.log.join(QLatin1Char('|')).toStdString();
    }
}

// With no page the grey area says what to do first, centred, in the placeholder colour.
TEST_F(Startup, AnEmptyWindowSaysHowToBegin)
{
    TMainForm &form = Start();
    auto *hint = form.findChild<QLabel *>(QStringLiteral("EmptyPageHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), QStringLiteral("File > New to choose your label sheet, or File > Open"));
    EXPECT_EQ(hint->foregroundRole(), QPalette::PlaceholderText);
    QWidget *area = form.ScrollBox2->viewport();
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
        const QRgb background = shot.pixel(0, 0);
        QRect drawn;
        int darkest = 255;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (shot.pixel(x, y) == background)
                    continue;
                drawn |= QRect(x, y, 1, 1);
                darkest = qMin(darkest, qGray(shot.pixel(x, y)));
            }
        }
        ASSERT_FALSE(drawn.isEmpty());
        EXPECT_NEAR(drawn.center().x(), shot.rect().center().x(), 3);
        EXPECT_NEAR(drawn.center().y(), shot.rect().center().y(), 3);
        EXPECT_LE(drawn.height(), 3 * hint->fontMetrics().height());
        const QColor placeholder = hint->palette().color(QPalette::PlaceholderText);
        const int expected = qGray(qRgb(
            (placeholder.red() * placeholder.alpha() + qRed(background) * (255 - placeholder.alpha())) / 255,
            (placeholder.green() * placeholder.alpha() + qGreen(background) * (255 - placeholder.alpha())) / 255,
            (placeholder.blue() * placeholder.alpha() + qBlue(background) * (255 - placeholder.alpha())) / 255));
        EXPECT_NEAR(darkest, expected, 16);
    }

    NewPage();
    EXPECT_FALSE(hint->isVisibleTo(&form));
}

// Two real copies of the program, each in the same program folder.
TEST(SingleCopy, SecondCopyBringsTheFirstForwardAndExitsWithZero)
{
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("quillane-single-copy-test"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLANE_PATH), program));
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
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    first.waitForFinished(5000);
}

} // namespace
