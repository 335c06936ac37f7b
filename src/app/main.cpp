#include <QFileInfo>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "accessories/ConfigurationReport.h"
#include "accessories/ProgramHelpViewer.h"
#include "app/MainWindow.h"
#include "app/ScriptedTyping.h"
#include "platform/Identity.h"
#include "widgetbase/QuillaneApplication.h"
#include "platform/SingleInstance.h"
#include "page/PageRecovery.h"

#include <memory>

namespace {

// Exit codes: 0 done (also when a running copy took the file), 2 bad command line.
constexpr int UsageError = 2;

const char UsageText[] =
    "Usage: quillane [OPTION]... [FILE.QLN]\n"
    "Design and print pages of mailing labels.\n"
    "\n"
    "FILE.QLN, a label page file, is opened after start-up instead of the page used last.\n"
    "When the program is running already, the running copy opens it and comes to the\n"
    "front, and this one ends.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "Qt's own options (-platform NAME, -display DISPLAY, -style STYLE, ...) work as usual.\n"
    "\n"
    "Exit status: 0 ok, 2 bad command line.\n";

// --help and --version are answered before the application object exists, so that they
// work without a display.
bool answeredAtOnce(int argc, char **argv, int *exitCode)
{
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (std::strcmp(argument, "--") == 0)
            break;
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            std::fputs(UsageText, stdout);
            *exitCode = 0;
            return true;
        }
        if (std::strcmp(argument, "--version") == 0 || std::strcmp(argument, "-v") == 0) {
            std::printf("quillane %s\n", ApplicationVersion.toLocal8Bit().constData());
            *exitCode = 0;
            return true;
        }
    }
    return false;
}

void usageError(const QString &message)
{
    std::fprintf(stderr, "quillane: %s\nTry 'quillane --help' for more information.\n",
                 message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (answeredAtOnce(argc, argv, &exitCode))
        return exitCode;
    // The lock is named after the program file as started, without its folder.
    const QString programName = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "quillane")).fileName();
    QuillaneApplication application(argc, argv);
    // No display name: Qt would append it to every window title, and the captions are
    // exactly the program's own. The desktop entry names the program in task switchers
    // and docks, and its icon goes with every window.
    QuillaneApplication::setDesktopFileName(QStringLiteral("quillane"));
    QuillaneApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillane.svg")));

    // What is left once Qt has taken its own options.
    QString fileToOpen;
    bool optionsEnded = false;
    const QStringList arguments = QuillaneApplication::arguments().mid(1);
    for (const QString &argument : arguments) {
        if (!optionsEnded && argument == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            usageError(QStringLiteral("unknown option ") + argument);
            return UsageError;
        } else if (!fileToOpen.isEmpty()) {
            usageError(QStringLiteral("one label page file at a time: ") + argument);
            return UsageError;
        } else {
            fileToOpen = QFileInfo(argument).absoluteFilePath();
        }
    }

    SingleInstance instance(programName, fileToOpen);
    if (!instance.isFirst())
        return 0;

    takeStartupDateTimePatterns();
    ProgramHelpViewer help; // installs itself as the program's help viewer
    MainWindow window;
    if (!fileToOpen.isEmpty())
        window.setStartupFile(fileToOpen);
    instance.setActivationHandler([&window](const QString &file) {
        // Outside the socket's signal: opening a page runs dialogs and events of its own.
        QTimer::singleShot(0, &window, [&window, file] {
            if (file.isEmpty())
                window.bringToFront();
            else
                window.openFileFromOutside(file);
        });
    });
    // For the tests that kill the program while it types: shorter recovery delays
    // ("quiet,longest" in ms) and a scripted typist. Users set neither.
    const QStringList delays = qEnvironmentVariable("QUILLANE_RECOVERY_DELAYS").split(QLatin1Char(','));
    if (delays.size() == 2)
        window.recovery().setDelays(delays.at(0).toInt(), delays.at(1).toInt());
    std::unique_ptr<ScriptedTyping> typist;
    if (qEnvironmentVariableIsSet("QUILLANE_TYPING_LOG")) {
        const int interval = qEnvironmentVariableIntValue("QUILLANE_TYPING_INTERVAL");
        typist = std::make_unique<ScriptedTyping>(window, qEnvironmentVariable("QUILLANE_TYPING_LOG"),
                                                  interval > 0 ? interval : 5);
    }
    window.show();
    return QuillaneApplication::exec();
}
