#include "FuzzSupport.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Damaged pictures make Qt's image readers warn once per input (libpng and libjpeg
// messages); printed, they would cost the fuzzer a good part of its time and bury its
// own lines. Critical and fatal messages are still printed.
void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

void ensureGuiApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    qInstallMessageHandler(quietMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quillane-fuzz";
    static char *argv[] = {name, nullptr};
    // Never destroyed: the process ends with it, and Qt's font caches stay reachable
    // instead of being half torn down at exit and reported as leaks.
    static QGuiApplication *application = new QGuiApplication(argc, argv);
    Q_UNUSED(application);
}

QByteArray inputBytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

void fuzzCheckFailed(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}
