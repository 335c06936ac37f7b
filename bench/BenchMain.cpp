#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cstdio>
#include <thread>

#include "BenchSupport.h"
#include "widgetbase/QuillaneApplication.h"

namespace {

QString cpuModel()
{
    QFile file(QStringLiteral("/proc/cpuinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("model name"))
            return QString::fromLatin1(line.mid(line.indexOf(':') + 1).trimmed());
    }
    return QStringLiteral("unknown");
}

// A render node is what a GPU would bring; the benchmarks paint on the CPU either way.
QString gpu()
{
    const QStringList nodes = QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System);
    return nodes.isEmpty() ? QStringLiteral("none (Qt raster painting on the CPU)")
                           : QStringLiteral("render node present, unused (Qt raster painting on the CPU)");
}

QtMessageHandler g_standardMessages = nullptr;

// The offscreen platform says this for every window shown; it tells nothing here.
void quietPlatformMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QStringLiteral("propagateSizeHints")))
        return;
    if (g_standardMessages)
        g_standardMessages(type, context, message);
}

} // namespace

// Fonts, layout and widgets need a GUI application; the offscreen platform needs no display.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_standardMessages = qInstallMessageHandler(quietPlatformMessages);
    QuillaneApplication app(argc, argv);
    BenchSupport::QuietPrompts prompts;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::AddCustomContext("machine", QStringLiteral("%1 cores (%2), GPU: %3, %4")
                                               .arg(std::thread::hardware_concurrency())
                                               .arg(cpuModel(), gpu(), QSysInfo::prettyProductName())
                                               .toStdString());
    benchmark::AddCustomContext("build", BenchSupport::buildDescription());
    BenchSupport::BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
