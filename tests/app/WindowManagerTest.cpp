// The main window on a real X server (Xvfb) managed by a real window manager (openbox).
// A window manager activates the main window again after every dialog, lays a maximised
// window over the whole screen and refuses it other sizes; offscreen none of that happens.
// This program starts its own X server on a free display and openbox on it before the
// application object exists, so that the real main window runs on the xcb platform.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "MainWindowTestFixture.h"
#include "app/MainWindow.h"
#include "common/TestSupport.h"
#include "widgetbase/QuillaneApplication.h"
#include "widgetbase/RecentFiles.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPageFile.h"
#include "page/LayoutTable.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"
#include "layoutdialogs/LayoutChooser.h"

namespace {

// Runs the program with the arguments in a child process that ends with this one;
// its output goes nowhere. keepFd stays open in the child.
pid_t spawn(const std::vector<std::string> &arguments, const char *display = nullptr, int keepFd = -1)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keepFd)
            close(fd);
    }
    if (display)
        setenv("DISPLAY", display, 1);
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

void end(pid_t &pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// An X server on a display no one else uses, with openbox managing it.
class ManagedDisplay
{
public:
    ManagedDisplay()
    {
        for (const char *tool : {"Xvfb", "openbox", "xprop", "xwininfo"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
                m_missing = QStringLiteral("%1 is not installed (scripts/setup.sh installs Xvfb, openbox and x11-utils)")
                                .arg(QLatin1String(tool));
                return;
            }
        }
        // Xvfb picks a free display itself and writes its number to the pipe.
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            m_error = QStringLiteral("no pipe for Xvfb");
            return;
        }
        m_server = spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1280x800x24",
                          "-nolisten", "tcp", "-noreset"},
                         nullptr, pipeFds[1]);
        close(pipeFds[1]);
        QByteArray number;
        pollfd reader{pipeFds[0], POLLIN, 0};
        while (!number.endsWith('\n') && poll(&reader, 1, 30000) > 0) {
            char c;
            if (read(pipeFds[0], &c, 1) != 1)
                break;
            number.append(c);
        }
        close(pipeFds[0]);
        if (!number.endsWith('\n')) {
            m_error = QStringLiteral("Xvfb did not start");
            end(m_server);
            return;
        }
        m_display = ':' + number.trimmed();
        m_manager = spawn({"openbox", "--sm-disable"}, m_display.constData());
    }

    ~ManagedDisplay() { stop(); }

    void stop()
    {
        end(m_manager);
        end(m_server);
    }

    bool missing() const { return !m_missing.isEmpty(); }
    QString whyMissing() const { return m_missing; }
    QString error() const { return m_error; }
    QByteArray display() const { return m_display; }

    // Once the application object exists: waits until openbox has taken the screen.
    void waitForWindowManager()
    {
        if (missing() || !m_error.isEmpty())
            return;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            QProcess xprop;
            xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            if (xprop.waitForFinished(5000) && xprop.readAllStandardOutput().contains("window id #"))
                return;
            if (waitpid(m_manager, nullptr, WNOHANG) == m_manager) {
                m_manager = -1;
                m_error = QStringLiteral("openbox ended at start");
                return;
            }
            QTest::qWait(50);
        }
        m_error = QStringLiteral("openbox did not take the screen within 30 seconds");
    }

private:
    pid_t m_server = -1;
    pid_t m_manager = -1;
    QByteArray m_display;
    QString m_missing;
    QString m_error;
};

ManagedDisplay *g_display = nullptr;

bool waitUntil(const std::function<bool()> &condition, int milliseconds = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The size the X server gives the window, whatever Qt believes.
QSize xWindowSize(WId window)
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    if (!xwininfo.waitForFinished(5000))
        return {};
    const QString out = QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
    const QRegularExpressionMatch width = QRegularExpression(QStringLiteral("Width: (\\d+)")).match(out);
    const QRegularExpressionMatch height = QRegularExpression(QStringLiteral("Height: (\\d+)")).match(out);
    if (!width.hasMatch() || !height.hasMatch())
        return {};
    return QSize(width.captured(1).toInt(), height.captured(1).toInt());
}

// Where the window and its frame lie, as the X server and the window manager have them:
// the window's own rectangle grown by the frame the manager draws (_NET_FRAME_EXTENTS).
// Qt caches the frame's size and now and then misses the manager's change of it when a
// window is maximised (openbox drops the borders), so Qt's frameGeometry() is not asked.
QRect xFrameGeometry(WId window)
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_FRAME_EXTENTS")});
    if (!xwininfo.waitForFinished(5000) || !xprop.waitForFinished(5000))
        return {};
    const QString info = QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
    const auto number = [&info](const char *name) {
        const QRegularExpressionMatch match =
            QRegularExpression(QLatin1String(name) + QStringLiteral(": *(-?\\d+)")).match(info);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    const QRegularExpressionMatch extents = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
                                                .match(QString::fromLatin1(xprop.readAllStandardOutput()));
    if (!extents.hasMatch())
        return {};
    const int left = extents.captured(1).toInt();
    const int right = extents.captured(2).toInt();
    const int top = extents.captured(3).toInt();
    const int bottom = extents.captured(4).toInt();
    return QRect(number("Absolute upper-left X") - left, number("Absolute upper-left Y") - top,
                 number("Width") + left + right, number("Height") + top + bottom);
}

// The window the window manager has made the active one, as the X server has it.
WId xActiveWindow()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    if (!xprop.waitForFinished(5000))
        return 0;
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    const QRegularExpressionMatch id = QRegularExpression(QStringLiteral("window id # (0x[0-9a-f]+)")).match(out);
    return id.hasMatch() ? id.captured(1).toULongLong(nullptr, 16) : 0;
}

// Whether the window manager has activated the window. Qt now and then misses the focus
// change that tells it (a dialog closing under the pointer), so the X server is asked too.
bool isActive(QWidget *window)
{
    return window->isActiveWindow() || xActiveWindow() == window->winId();
}

// Waits until the window manager has activated the window and Qt has handled everything
// the X server sent until then.
bool becomesActive(QWidget *window, int milliseconds = 20000)
{
    const bool active = waitUntil([window] { return isActive(window); }, milliseconds);
    QGuiApplication::sync();
    return active;
}

// For failure messages.
std::string activeWindows()
{
    QWidget *active = QApplication::activeWindow();
    return "X: " + std::to_string(xActiveWindow()) + ", Qt: "
           + (active ? active->windowTitle().toStdString() + " " + std::to_string(active->winId()) : std::string("none"))
           + ", modal: " + (QApplication::activeModalWidget() ? "yes" : "no");
}

// Works the program's real dialogs the way a user would: each step waits until its dialog
// is on the screen and the window manager has made it the active window, then answers it.
// A dialog nobody expected fails the test and is closed, so that nothing waits forever.
class DialogAnswerer
{
public:
    using Step = std::function<void(QWidget &dialog)>;

    DialogAnswerer()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
        m_timer.start();
    }

    void expect(Step step) { m_steps.push_back(std::move(step)); }
    bool done() const { return m_steps.empty(); }
    // After the test: questions are answered No, without complaint.
    bool closing = false;

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (m_busy || !modal || !modal->isVisible())
            return;
        if (modal != m_waitingFor) {
            m_waitingFor = modal;
            m_shown.start();
        }
        const bool outOfPatience = m_shown.elapsed() > 20000;
        if (modal == m_answered) {
            if (outOfPatience) {
                ADD_FAILURE() << "the dialog stayed open after its answer: " << modal->windowTitle().toStdString();
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
            }
            return;
        }
        if (!isActive(modal)) {
            if (!outOfPatience)
                return;
            ADD_FAILURE() << "the window manager never activated the dialog " << modal->windowTitle().toStdString();
            m_steps.clear();
        }
        m_busy = true;
        m_answered = modal;
        if (m_steps.empty()) {
            if (!closing)
                ADD_FAILURE() << "a dialog nobody expected: " << modal->windowTitle().toStdString();
            if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->button(QMessageBox::No))
                box->button(QMessageBox::No)->click();
            else if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        } else {
            const Step step = std::move(m_steps.front());
            m_steps.pop_front();
            step(*modal);
        }
        m_busy = false;
    }

    QTimer m_timer;
    std::deque<Step> m_steps;
    QPointer<QWidget> m_answered;
    QPointer<QWidget> m_waitingFor;
    QElapsedTimer m_shown;
    bool m_busy = false;
};

// The message box with this text (its start) answered with the button; when the main window
// is given, the step also waits, as the user would, until the window manager has made the
// main window active again.
DialogAnswerer::Step answer(const QString &textStart, QMessageBox::StandardButton button,
                            QWidget *waitForActive = nullptr)
{
    return [textStart, button, waitForActive](QWidget &dialog) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        if (!box || !box->button(button)) {
            ADD_FAILURE() << "expected a message box \"" << textStart.toStdString() << "\", got "
                          << dialog.windowTitle().toStdString();
            static_cast<QDialog &>(dialog).reject();
            return;
        }
        EXPECT_TRUE(box->text().startsWith(textStart)) << box->text().toStdString();
        box->button(button)->click();
        if (waitForActive) {
            EXPECT_TRUE(becomesActive(waitForActive)) << activeWindows();
        }
    };
}

// The message box with this text (its start) answered with Escape, as a user backs out.
DialogAnswerer::Step escape(const QString &textStart)
{
    return [textStart](QWidget &dialog) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        if (!box) {
            ADD_FAILURE() << "expected a message box \"" << textStart.toStdString() << "\", got "
                          << dialog.windowTitle().toStdString();
            static_cast<QDialog &>(dialog).reject();
            return;
        }
        EXPECT_TRUE(box->text().startsWith(textStart)) << box->text().toStdString();
        QTest::keyClick(box, Qt::Key_Escape);
    };
}

// The file dialog answered with the path, or cancelled when there is none.
DialogAnswerer::Step chooseFile(const QString &path)
{
    return [path](QWidget &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        if (!files) {
            ADD_FAILURE() << "expected a file dialog, got " << dialog.windowTitle().toStdString();
            static_cast<QDialog &>(dialog).reject();
            return;
        }
        if (path.isEmpty()) {
            files->reject();
            return;
        }
        // As a user does: the whole path into the name box, then Return.
        auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name) {
            ADD_FAILURE() << "the file dialog has no name box";
            files->reject();
            return;
        }
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    };
}

DialogAnswerer::Step chooseFirstLayout()
{
    return [](QWidget &dialog) {
        auto *select = qobject_cast<LayoutChooser *>(&dialog);
        if (!select) {
            ADD_FAILURE() << "expected the layout selection, got " << dialog.windowTitle().toStdString();
            static_cast<QDialog &>(dialog).reject();
            return;
        }
        select->setCurrentRow(0);
        select->accept();
    };
}

struct Placement
{
    const char *what;
    bool stored; // false: the first start, whose default is maximised
};

void PrintTo(const Placement &placement, std::ostream *out)
{
    *out << placement.what;
}

class UnderAWindowManager : public ::testing::TestWithParam<Placement>
{
protected:
    void SetUp() override
    {
        if (g_display->missing()) {
            GTEST_SKIP() << g_display->whyMissing().toStdString();
        }
        ASSERT_TRUE(g_display->error().isEmpty()) << g_display->error().toStdString();
        m_folder = std::make_unique<ScopedProgramDirectory>();
        ASSERT_TRUE(QFile::copy(QStringLiteral(LAYOUT_FILE), file(QStringLiteral("QLNML.LLO"))));
        const LabelLayout layout = loadLayoutFile(file(QStringLiteral("QLNML.LLO"))).layout(1);
        const RichText empty;
        for (const char *name : {"RECENT", "OTHER"}) {
            const RichText text = RichText::fromPlainText(QLatin1String(name));
            std::vector<const RichText *> cells(layout.cellCount(), &empty);
            cells[0] = &text;
            LabelPageFile::saveBytes(file(QLatin1String(name) + QStringLiteral(".QLN")),
                                     LabelPageFile::write(layout, cells));
        }
        writeFileBytes(file(QStringLiteral("BAD.QLN")), readFileBytes(file(QStringLiteral("OTHER.QLN"))).left(60));
        if (GetParam().stored) {
            writeFileBytes(file(QStringLiteral("QLNML.ini")),
                           "[MRU]\nF0=" + file(QStringLiteral("RECENT.QLN")).toUtf8()
                               + "\n[TMainForm_Placement]\nLeft=163\nTop=128\nRight=783\nBottom=578\nMaximized=1\n");
        }
    }

    void TearDown() override
    {
        if (m_window) {
            m_answerer.closing = true;
            m_window->close();
            EXPECT_TRUE(waitUntil([this] { return !m_window->isVisible(); }));
            m_window.reset();
        }
        m_folder.reset();
    }

    QString file(const QString &name) const { return m_folder->file(name); }
    QString cellOne() const { return m_window->page().cellText(1)->plainText(); }

    // Maximised over the whole screen, with Qt, the X server and the window's contents
    // agreeing on its size.
    bool fillsTheScreen() const
    {
        const MainWindow &form = *m_window;
        return form.isMaximized() && xFrameGeometry(form.winId()) == form.screen()->availableGeometry()
               && xWindowSize(form.winId()) == form.size() && form.centralWidget()->geometry().right() == form.rect().right()
               && form.centralWidget()->geometry().bottom() == form.rect().bottom();
    }

    void expectFillsTheScreen()
    {
        EXPECT_TRUE(waitUntil([this] { return fillsTheScreen(); }))
            << "window " << xFrameGeometry(m_window->winId()).width() << "x" << xFrameGeometry(m_window->winId()).height()
            << " (Qt: " << m_window->frameGeometry().width() << "x" << m_window->frameGeometry().height() << ")"
            << " on screen " << m_window->screen()->availableGeometry().width() << "x"
            << m_window->screen()->availableGeometry().height() << ", X window " << xWindowSize(m_window->winId()).width()
            << "x" << xWindowSize(m_window->winId()).height() << ", contents " << m_window->centralWidget()->width() << "x"
            << m_window->centralWidget()->height();
    }

    // Runs the command and waits until its dialogs are answered and the main window is
    // active again.
    void run(QAction *command)
    {
        command->trigger();
        EXPECT_TRUE(waitUntil([this] { return m_answerer.done(); }));
        EXPECT_TRUE(becomesActive(m_window.get())) << "main window " << m_window->winId() << "; " << activeWindows();
        // Keys sent to the editor reach the label's text only while Qt has the window
        // active; when Qt missed the manager's activation (see isActive), it is told.
        if (!waitUntil([this] { return m_window->isActiveWindow(); }, 2000))
            QApplication::setActiveWindow(m_window.get());
    }

    std::unique_ptr<ScopedProgramDirectory> m_folder;
    std::unique_ptr<MainWindow> m_window;
    DialogAnswerer m_answerer;
};

TEST_P(UnderAWindowManager, OpeningPagesLeavesTheMaximisedWindowAndTheShownPageAsTheyShouldBe)
{
    m_window = std::make_unique<MainWindow>();
    MainWindow &form = *m_window;
    form.show();
    ASSERT_TRUE(waitUntil([&] { return !form.isStartupPending(); }) && becomesActive(&form))
        << "start-up pending " << form.isStartupPending() << ", visible " << form.isVisible() << ", active window "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none")
        << ", window " << form.winId() << "; " << activeWindows();
    expectFillsTheScreen();
    EXPECT_EQ(form.currentFileName(), GetParam().stored ? file(QStringLiteral("RECENT.QLN")) : QString());

    {
        SCOPED_TRACE("File > Open of a page");
        m_answerer.expect(chooseFile(file(QStringLiteral("OTHER.QLN"))));
        run(control<QAction>(form, "openAction"));
        EXPECT_EQ(form.currentFileName(), file(QStringLiteral("OTHER.QLN")));
        EXPECT_EQ(cellOne(), QStringLiteral("OTHER"));
        EXPECT_FALSE(form.isModified());
        EXPECT_TRUE(form.isPageShown());
        EXPECT_TRUE(form.isEditorShown());
        expectFillsTheScreen();
    }
    {
        SCOPED_TRACE("File > Open of a damaged page after a change");
        QTest::keyClick(form.editor(), Qt::Key_End);
        QTest::keyClicks(form.editor(), QStringLiteral(" and more"));
        ASSERT_TRUE(form.isModified()) << "Qt active " << form.isActiveWindow() << ", editor's scene active "
                                       << form.editor()->scene()->isActive() << "; " << activeWindows();
        const QString caption = form.windowTitle();
        m_answerer.expect(answer(QStringLiteral("Save changes?"), QMessageBox::No));
        m_answerer.expect(chooseFile(file(QStringLiteral("BAD.QLN"))));
        m_answerer.expect(answer(QStringLiteral("Unable to open ") + file(QStringLiteral("BAD.QLN")), QMessageBox::Ok, &form));
        run(control<QAction>(form, "openAction"));
        EXPECT_EQ(form.currentFileName(), file(QStringLiteral("OTHER.QLN")));
        EXPECT_EQ(cellOne(), QStringLiteral("OTHER and more"));
        EXPECT_TRUE(form.isModified());
        EXPECT_TRUE(form.isPageShown());
        EXPECT_TRUE(form.isEditorShown());
        EXPECT_EQ(form.windowTitle(), caption);
        EXPECT_EQ(form.recentFiles().items().constFirst(), file(QStringLiteral("OTHER.QLN")));
        expectFillsTheScreen();
    }
    {
        SCOPED_TRACE("Cancel Changes");
        m_answerer.expect(answer(QStringLiteral("Cancel all changes?"), QMessageBox::Yes));
        run(control<QAction>(form, "cancelChangesAction"));
        EXPECT_EQ(form.currentFileName(), file(QStringLiteral("OTHER.QLN")));
        EXPECT_EQ(cellOne(), QStringLiteral("OTHER"));
        EXPECT_FALSE(form.isModified());
        expectFillsTheScreen();
    }
    {
        SCOPED_TRACE("Exit, Yes to saving, Cancel in the save dialog");
        m_answerer.expect(chooseFirstLayout());
        run(control<QAction>(form, "newAction"));
        QTest::keyClicks(form.editor(), QStringLiteral("Jane Doe"));
        m_answerer.expect(answer(QStringLiteral("Save changes?"), QMessageBox::Yes));
        m_answerer.expect(chooseFile(QString()));
        run(control<QAction>(form, "exitAction"));
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.isModified());
        EXPECT_TRUE(form.currentFileName().isEmpty());
        EXPECT_EQ(cellOne(), QStringLiteral("Jane Doe"));
        expectFillsTheScreen();
    }
    {
        SCOPED_TRACE("Exit, Escape in Save changes?");
        m_answerer.expect(escape(QStringLiteral("Save changes?")));
        run(control<QAction>(form, "exitAction"));
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.isModified());
        ASSERT_TRUE(form.isEditorShown());
        QTest::keyClicks(form.editor(), QStringLiteral("!"));
        EXPECT_EQ(cellOne(), QStringLiteral("Jane Doe!"));
        expectFillsTheScreen();
    }
}

INSTANTIATE_TEST_SUITE_P(Maximised, UnderAWindowManager,
                         ::testing::Values(Placement{"stored placement", true}, Placement{"first start", false}),
                         [](const ::testing::TestParamInfo<Placement> &info) {
                             return std::string(info.param.stored ? "StoredPlacement" : "FirstStart");
                         });

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ManagedDisplay display;
    g_display = &display;
    if (!display.missing() && display.error().isEmpty()) {
        qputenv("DISPLAY", display.display());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int result = 1;
    {
        QuillaneApplication application(argc, argv);
        display.waitForWindowManager();
        result = RUN_ALL_TESTS();
    }
    display.stop();
    return result;
}
