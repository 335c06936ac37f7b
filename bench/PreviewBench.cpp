#include <benchmark/benchmark.h>

#include <QPrinter>

#include <memory>

#include "BenchPages.h"
#include "BenchSupport.h"
#include "printing/PrintPage.h"
#include "printdialogs/PrintPreviewDialog.h"
#include "printing/SheetPreview.h"
#include "page/LabelPage.h"

namespace {

// The page read from its file: texts not laid out yet, as after opening a page (the
// screen lays them out at its own width, not the printer's).
std::unique_ptr<LabelPage> freshPage(int labels)
{
    auto page = std::make_unique<LabelPage>();
    BenchPages::loadPage(*page, BenchPages::layoutFor(labels));
    return page;
}

// Every label chosen.
PrintChoice everyLabel()
{
    PrintChoice choice;
    choice.labels.fill(true);
    return choice;
}

// From Print in the preview's label selection to the first sheet on the screen: the
// preview dialog made on the printer's metrics (600 dpi, Letter), shown at its opening
// zoom (the whole sheet in a window 900 pixels high), its first sheet drawn through the
// print loop and painted. Every label's text is laid out anew. Budget for 200 labels:
// 100 ms.
void PreviewFirstSheet(benchmark::State &state)
{
    const int labels = int(state.range(0));
    QPrinter printer(QPrinter::HighResolution);
    BenchPages::setUpPdfPrinter(printer, BenchPages::scratchFolder() + QStringLiteral("preview.pdf"));
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<LabelPage> page = freshPage(labels);
        const PrintSource source = PrintSource::fromPage(*page, everyLabel());
        state.ResumeTiming();
        auto dialog = std::make_unique<PrintPreviewDialog>(
            SheetPreview(pageDocument(source, 1), printerMetricsFor(printer, page->layout())));
        dialog->resize(720, 900);
        dialog->show();
        dialog->repaint();
        benchmark::DoNotOptimize(dialog->sheetImage().constBits());
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
    if (labels == 200)
        BenchSupport::timeBudget(state, 100.0);
}
BENCHMARK(PreviewFirstSheet)->ArgNames({"labels"})->Arg(30)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// One sheet drawn again at 100 % (96 dpi) with the texts laid out already: a zoom step or
// the way back to a sheet.
void PreviewSheetAgain(benchmark::State &state)
{
    const int labels = int(state.range(0));
    QPrinter printer(QPrinter::HighResolution);
    BenchPages::setUpPdfPrinter(printer, BenchPages::scratchFolder() + QStringLiteral("preview.pdf"));
    const std::unique_ptr<LabelPage> page = freshPage(labels);
    const SheetPreview preview(pageDocument(PrintSource::fromPage(*page, everyLabel()), 1), printerMetricsFor(printer, page->layout()));
    preview.sheet(0, 96);
    for (auto _ : state)
        benchmark::DoNotOptimize(preview.sheet(0, 96).constBits());
}
BENCHMARK(PreviewSheetAgain)->ArgNames({"labels"})->Arg(30)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
