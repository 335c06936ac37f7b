/*
 * Tests the shell helpers: prompts routed through ScriptedPrompts, which logs every call and
 * supplies scripted answers; window centring over the main window or the screen; the busy cursor;
 * identity values and the INI path; and guarded commands that report an escaping QuillaneError and
 * reset the cursor. The last two tests drive real DialogPrompts message boxes, answering each from
 * a zero-delay timer that fires inside the box's own event loop. The prompt log is reset before
 * each test, and the global main window and program directory are set back before each test
 * returns.
 */
#include <QApplication>
#include <QDialog>
#include <QVBoxLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "widgetbase/CenterWindow.h"
#include "widgetbase/CommandGuard.h"
#include "widgetbase/Cursors.h"
#include "platform/Identity.h"
#include "widgetbase/Prompts.h"
#include "widgetbase/QuillaneApplication.h"
#include "platform/ProgramMode.h"
#include "widgetbase/Prompts.h"
#include "widgetbase/QuillaneApplication.h"
#include "platform/QuillaneError.h"

namespace {

class ShellHelpers : public ::testing::Test
{
protected:
    // The scripted prompts are a single shared object, so the log and answers are cleared before
    // each test.
    void SetUp() override { ScriptedPrompts::instance().reset(); }
};

TEST_F(ShellHelpers, InformAndConfirmGoThroughTheInstalledPrompts)
{
    ScriptedPrompts &prompts = ScriptedPrompts::instance();
    // Answers are consumed in order, one per confirm call.
    prompts.confirmAnswers = {true, false};
    inform(QStringLiteral("File extension must be: QLN"));
    EXPECT_TRUE(confirm(QStringLiteral("Save changes?"), QStringLiteral("Save")));
    EXPECT_FALSE(confirm(QStringLiteral("Cancel all changes?"), QStringLiteral("CANCEL")));
    // Each log entry records the kind of prompt, then the caption for a question, then the text.
    EXPECT_EQ(prompts.log, (QStringList{QStringLiteral("Inform: File extension must be: QLN"),
                                        QStringLiteral("Confirm: Save: Save changes?"),
                                        QStringLiteral("Confirm: CANCEL: Cancel all changes?")}));
}

TEST_F(ShellHelpers, CenterWindowUsesScreenOrMainWindow)
{
    QMainWindow main;
    main.setGeometry(100, 80, 600, 400);
    setMainWindow(&main);

    QDialog dialog;
    dialog.resize(200, 101);
    // With a main window set, the dialog is centred over it; 101 is odd so that the truncation of
    // halves shows.
    centerWindow(&dialog);
    // Centred over the main window, halves truncated.
    EXPECT_EQ(dialog.pos(), QPoint(100 + (600 - 200) / 2, 80 + (400 - 101) / 2));

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centring the main window itself uses the screen.
    centerWindow(&main);
    EXPECT_EQ(main.pos(), QPoint((screen.width() - 600) / 2, (screen.height() - 400) / 2));

    main.showMaximized();
    QApplication::processEvents();
    centerWindow(&dialog);
    // Once the main window is maximized, dialogs are centred over the screen instead.
    EXPECT_EQ(dialog.pos(), QPoint((screen.width() - 200) / 2, (screen.height() - 101) / 2));
    setMainWindow(nullptr);
}

// A dialog laid out by a layout and never sized is centred at the size it is shown at,
// not at the default size it has before it is shown.
TEST_F(ShellHelpers, CenterWindowCentresALaidOutDialogAtItsShownSize)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *filler = new QWidget(&dialog);
    filler->setMinimumSize(900, 500);
    layout->addWidget(filler);
    // Centring an unshown dialog that is laid out by a layout gives it its laid-out size first,
    // and the position is computed from the frame.
    centerWindow(&dialog);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_GE(dialog.width(), 900);
    EXPECT_EQ(dialog.pos(), QPoint((screen.width() - dialog.frameGeometry().width()) / 2,
                                   (screen.height() - dialog.frameGeometry().height()) / 2));
}

TEST_F(ShellHelpers, DefaultCursorAlwaysReturnsToNormal)
{
    hourglassCursor();
    hourglassCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    defaultCursor();
    // A single defaultCursor removes both hourglasses, not only the last one.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ShellHelpers, IdentityValuesAndFileLocations)
{
    EXPECT_EQ(ApplicationName, QStringLiteral("Quillane for Mailing Labels"));
    EXPECT_EQ(ApplicationVersion, QStringLiteral(QUILLANE_VERSION));
    EXPECT_EQ(ApplicationVersion, QStringLiteral("2.8b"));
    EXPECT_EQ(PageFileExtension, QStringLiteral("QLN"));
    EXPECT_TRUE(programDirectory().endsWith(QLatin1Char('/')));
    EXPECT_EQ(iniFileName(), programDirectory() + QStringLiteral("QLNML.ini"));
    const QTemporaryDir other;
    setProgramDirectory(other.path());
    // A directory given without a trailing slash still gets a separator before the file name; an
    // empty string puts the default back.
    EXPECT_EQ(iniFileName(), other.path() + QStringLiteral("/QLNML.ini"));
    setProgramDirectory(QString());
}

TEST_F(ShellHelpers, UncaughtCommandErrorIsReportedAndTheProgramRunsOn)
{
    QPushButton button;
    // guarded wraps the handler so that a QuillaneError escaping it is reported as an error prompt
    // rather than propagating out of the signal.
    QObject::connect(&button, &QPushButton::clicked, guarded([] {
        hourglassCursor();
        throw QuillaneError(QStringLiteral("Cannot open file /x/QLNML.LLO"));
    }));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(ScriptedPrompts::instance().log,
              QStringList{QStringLiteral("Error: Cannot open file /x/QLNML.LLO")});
    // The hourglass set inside the handler has been cleared by the time the error is reported.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QTest::mouseClick(&button, Qt::LeftButton);
    // The second click runs the handler again and logs a second error, so the button stays usable.
    EXPECT_EQ(ScriptedPrompts::instance().log.size(), 2);
}

// The real message boxes: their title bars carry the product's name or the caption the
// program gives, never the program file's name.
TEST_F(ShellHelpers, MessageBoxTitles)
{
    DialogPrompts dialogs;
    struct Case
    {
        const char *what;
        std::function<void()> ask;
        QString title;
    };
    const Case cases[] = {
        {"error report", [&] { dialogs.error(nullptr, QStringLiteral("Cannot open file")); }, ApplicationName},
        {"notice", [&] { dialogs.inform(nullptr, QStringLiteral("Must be a Label Page File (*.QLN)")); },
         QStringLiteral("Information")},
        {"question", [&] { dialogs.confirm(nullptr, QStringLiteral("Save changes?"), QStringLiteral("Save")); },
         QStringLiteral("Save")},
        {"question with cancel",
         [&] { dialogs.yesNoCancel(nullptr, QStringLiteral("Cancel all changes?"), QStringLiteral("CANCEL")); },
         QStringLiteral("CANCEL")},
    };
    for (const Case &c : cases) {
        QString title;
        // Answered once the box runs its own event loop.
        QTimer::singleShot(0, [&title] {
            // The null check lets the case fail on its title rather than crash if no message box
            // is active.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            // No closes each kind of box the cases open, so every ask call returns.
            box->done(QMessageBox::No);
        });
        c.ask();
        EXPECT_EQ(title, c.title) << c.what;
    }
}

// The real box of a question with buttons of its own: the buttons as given, the first the
// default, Escape choosing the last (for the recovery question: Later, which loses nothing).
TEST_F(ShellHelpers, AQuestionWithItsOwnButtonsAnswersTheButtonChosen)
{
    DialogPrompts dialogs;
    const QStringList buttons{QStringLiteral("Recover"), QStringLiteral("Discard"), QStringLiteral("Later")};
    struct Case
    {
        const char *what;
        std::function<void(QMessageBox &)> answer;
        int expected;
    };
    const Case cases[] = {
        {"Enter", [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Return); }, 0},
        {"the middle button",
         [](QMessageBox &box) {
             for (QAbstractButton *button : box.buttons()) {
                 if (button->text() == QStringLiteral("Discard"))
                     button->click();
             }
         },
         1},
        {"Escape", [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); }, 2},
    };
    for (const Case &c : cases) {
        QString title;
        QString defaultButton;
        // This captures the title and default button before the case's answer closes the box.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            c.answer(*box);
        });
        // choose returns the index of the chosen button: Enter takes the default, the first, and
        // Escape takes the last.
        EXPECT_EQ(dialogs.choose(nullptr, QStringLiteral("Recover?"), ApplicationName, buttons), c.expected)
            << c.what;
        EXPECT_EQ(title, ApplicationName) << c.what;
        EXPECT_EQ(defaultButton, QStringLiteral("Recover")) << c.what;
    }
}

} // namespace
