#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchSupport.h"

namespace {

// The figures of /usr/bin/time -v: wall seconds and the peak resident set in kB.
struct TimeReport
{
    double wallSeconds = -1;
    double cpuSeconds = -1;
    double peakKilobytes = -1;
};

TimeReport readTimeReport(const QString &path)
{
    TimeReport report;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return report;
    double user = 0;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        const QByteArray value = line.mid(line.lastIndexOf(": ") + 2);
        if (line.startsWith("Elapsed (wall clock)")) {
            report.wallSeconds = 0;
            for (const QByteArray &part : value.split(':'))
                report.wallSeconds = report.wallSeconds * 60 + part.toDouble();
        } else if (line.startsWith("User time")) {
            user = value.toDouble();
        } else if (line.startsWith("System time")) {
            report.cpuSeconds = user + value.toDouble();
        } else if (line.startsWith("Maximum resident set size")) {
            report.peakKilobytes = value.toDouble();
        }
    }
    return report;
}

// A whole `qlntool fill` run, as a print shop would start it: N addresses ("Person N",
// "N Main Street", "Town K", a ZIP code) merged as three lines into the 30-label US Letter
// address sheet, written to a PDF. The figures are the process's wall time and its peak
// memory (/usr/bin/time -v), which should not grow with the list: 1,000,000 addresses
// (bench/fill-sizes.sh 1000000, on demand) within 25 % of 10,000. Budgets: a million in 60 s
// on two cores, so 0.6 s for 10,000 and 6 s for 100,000; 50 MB at any length. The second
// argument picks the figure the budget table takes: 0 the time, 1 the peak memory.
void QlnToolFillToPdf(benchmark::State &state)
{
    const int records = int(state.range(0));
    const bool memory = state.range(1) != 0;
    QTemporaryDir folder;
    const QString list = folder.filePath(QStringLiteral("list.csv"));
    const QString model = folder.filePath(QStringLiteral("model.QLN"));
    const QString rtf = folder.filePath(QStringLiteral("model.rtf"));
    {
        QFile file(list);
        QFile modelText(rtf);
        if (!file.open(QIODevice::WriteOnly) || !modelText.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the list");
            return;
        }
        file.write("Name,Street,City,Zip\n");
        QByteArray chunk;
        for (int r = 1; r <= records; ++r) {
            chunk += "Person " + QByteArray::number(r) + ',' + QByteArray::number(r) + " Main Street,Town "
                     + QByteArray::number(r % 997) + ',' + QByteArray::number(r % 100000).rightJustified(5, '0') + '\n';
            if (chunk.size() > 1 << 20) {
                file.write(chunk);
                chunk.clear();
            }
        }
        file.write(chunk);
        modelText.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 \\'abName\\'bb\\par \\'abStreet\\'bb\\par "
                        "\\'abCity\\'bb \\'abZip\\'bb}");
    }
    QProcess make;
    make.start(QStringLiteral(QLNTOOL_PROGRAM),
               {QStringLiteral("make"), model, QStringLiteral("--layout"),
                QStringLiteral("Address 1\" x 2-5/8\", 30/sheet (5160, 8160, 5260, 5960)"), QStringLiteral("--cell"),
                QStringLiteral("1=@") + rtf});
    if (!make.waitForFinished(60000) || make.exitCode() != 0) {
        state.SkipWithError("qlntool make failed");
        return;
    }
    const QString timeReport = folder.filePath(QStringLiteral("time.txt"));
    TimeReport report;
    for (auto _ : state) {
        QProcess fill;
        fill.start(QStringLiteral("/usr/bin/time"),
                   {QStringLiteral("-v"), QStringLiteral("-o"), timeReport, QStringLiteral(QLNTOOL_PROGRAM),
                    QStringLiteral("fill"), model, QStringLiteral("--list"), list, QStringLiteral("--pdf"),
                    folder.filePath(QStringLiteral("out.pdf")), QStringLiteral("--nudges"),
                    QStringLiteral("0,0,0,0")});
        if (!fill.waitForFinished(-1) || fill.exitCode() != 0) {
            state.SkipWithError(("qlntool fill failed: " + fill.readAllStandardError().toStdString()).c_str());
            return;
        }
        report = readTimeReport(timeReport);
        state.SetIterationTime(report.wallSeconds);
    }
    state.counters["cpu_s"] = report.cpuSeconds;
    if (memory)
        BenchSupport::memoryFigure(state, report.peakKilobytes * 1024 / 1e6, 50);
    else
        BenchSupport::timeBudget(state, records * 0.06);
}
BENCHMARK(QlnToolFillToPdf)->Args({10000, 0})->Args({10000, 1})->Args({100000, 0})->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
