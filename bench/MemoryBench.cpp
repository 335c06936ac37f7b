#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchPages.h"
#include "BenchSupport.h"
#include "platform/Identity.h"

namespace {

// VmHWM, the peak resident set of the process so far, in kB; -1 when unreadable.
qint64 peakResidentKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The real program, started offscreen from a program folder of its own whose preferences
// name the page as the most recent file, so that its first activation opens and shows it
// (labels 0: no page, the empty window). The figure is the process's own VmHWM once it has
// stopped growing for two seconds: start-up, the page read and its first paint are over.
void GuiPeakMemory(benchmark::State &state)
{
    const int labels = int(state.range(0));
    QTemporaryDir folder;
    // A name of its own: the single-instance lock is named after the program file.
    const QString program = folder.filePath(QStringLiteral("quillane-memory-bench"));
    if (!QFile::copy(QStringLiteral(QUILLANE_PROGRAM), program)
        || !QFile::copy(BenchPages::shippedLayoutFile(), folder.filePath(LayoutFileName))) {
        state.SkipWithError("cannot set up the program folder");
        return;
    }
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    if (labels > 0) {
        const QString page = folder.filePath(QStringLiteral("page.QLN"));
        QFile pageFile(page);
        QFile ini(folder.filePath(ApplicationPrefix + QStringLiteral(".ini")));
        if (!pageFile.open(QIODevice::WriteOnly) || !ini.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the page");
            return;
        }
        pageFile.write(BenchPages::pageBytes(BenchPages::layoutFor(labels)));
        ini.write("[MRU]\nF0=" + page.toLocal8Bit() + '\n');
    }

    double peakMegabytes = 0;
    for (auto _ : state) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(program, {});
        if (!process.waitForStarted(10000)) {
            state.SkipWithError("the program did not start");
            return;
        }
        QElapsedTimer clock;
        clock.start();
        qint64 peak = -1;
        qint64 stableSince = 0;
        while (clock.elapsed() < 60000 && !process.waitForFinished(50)) {
            const qint64 now = peakResidentKilobytes(process.processId());
            if (now != peak) {
                peak = now;
                stableSince = clock.elapsed();
            } else if (clock.elapsed() - stableSince >= 2000 && clock.elapsed() >= 3000) {
                break;
            }
        }
        const bool running = process.state() == QProcess::Running;
        state.SetIterationTime(double(stableSince) / 1e3);
        process.kill();
        process.waitForFinished(10000);
        if (!running || peak <= 0) {
            state.SkipWithError("the program ended before it settled");
            return;
        }
        peakMegabytes = double(peak) * 1024 / 1e6;
    }
    BenchSupport::memoryFigure(state, peakMegabytes, labels == 200 ? 80.0 : 0.0);
}
BENCHMARK(GuiPeakMemory)
    ->ArgNames({"labels"})
    ->Arg(0)
    ->Arg(200)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
