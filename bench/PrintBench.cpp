#include <benchmark/benchmark.h>

#include <QFile>
#include <QPageSize>
#include <QPrinter>

#include "BenchPages.h"
#include "printing/PrintPage.h"
#include "page/LabelPage.h"

namespace {

// A print run of every label of the 30-label page to Qt's PDF output at 600 dpi, as the
// print command (and qlntool print --pdf) runs it: printer set up, document begun, each
// cell painted, document ended and written.
void PrintToPdf(benchmark::State &state)
{
    const int labels = int(state.range(0));
    LabelPage page;
    BenchPages::loadPage(page, BenchPages::layoutFor(labels));
    PrintChoice choice;
    choice.labels.fill(true);
    const PrintSource source = PrintSource::fromPage(page, choice);
    const QString path = BenchPages::scratchFolder() + QStringLiteral("print%1.pdf").arg(labels);
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        BenchPages::setUpPdfPrinter(printer, path);
        printPageOn(printer, source, 1);
    }
    state.counters["pdf_KB"] = double(QFile(path).size()) / 1e3;
}
BENCHMARK(PrintToPdf)->ArgNames({"labels"})->Arg(30)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
