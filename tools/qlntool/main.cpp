// qlntool: the label page file and the layout file from the command line, through the
// same libraries as the program.

#include <QGuiApplication>

#include <cstdio>
#include <exception>

#include <malloc.h>

#include "QlnTool.h"

#include <QStringList>

namespace {
// Errors reach the user as one line of their own; Qt's chatter on a headless platform
// would only bury it.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "qlntool: %s\n", message.toLocal8Bit().constData());
}
} // namespace

int main(int argc, char **argv)
{
    // A fill makes and drops a few sheets of texts over and over: memory freed at the top
    // of the heap is kept for the next sheet instead of being handed back and faulted in
    // again (a fifth of a long fill's time went to the kernel). The PDF writer's page
    // buffers grow past glibc's usual 128 KB limit for mapping blocks of their own, which
    // were mapped and unmapped for every sheet: they come from the heap too. The peak stays
    // the same.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    qInstallMessageHandler(quietMessages);
    // Text needs fonts, and fonts need a GUI platform; none needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    try {
        return QlnTool::run(arguments);
    } catch (const QlnTool::UsageError &error) {
        // Still one line: the problem, and where the right form is told.
        const QByteArray help = !arguments.isEmpty() && QlnTool::isCommand(arguments[0])
                                    ? "qlntool " + arguments[0].toLocal8Bit() + " --help"
                                    : QByteArray("qlntool --help");
        std::fprintf(stderr, "qlntool: %s (see %s)\n", error.what(), help.constData());
        return QlnTool::UsageFailure;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "qlntool: %s\n", error.what());
        return QlnTool::Failure;
    }
}
