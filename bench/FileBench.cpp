#include <benchmark/benchmark.h>

#include <QFile>

#include "BenchPages.h"
#include "BenchSupport.h"
#include "richtext/RichText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"
#include "page/PageRecovery.h"

namespace {

QString pagePath(int labels)
{
    return BenchPages::scratchFolder() + QStringLiteral("page%1.QLN").arg(labels);
}

// Open: the file read, every cell's RTF read into a new holder, the panel sized to the
// page and its repaint requested (the paint is PagePanelFirstPaint's figure).
void OpenPageFile(benchmark::State &state)
{
    const int labels = int(state.range(0));
    const QString path = pagePath(labels);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(BenchPages::pageBytes(BenchPages::layoutFor(labels))) < 0)
            state.SkipWithError("cannot write the page file");
    }
    LabelPage page;
    PagePanel panel(&page);
    for (auto _ : state)
        page.readFile(path);
    if (page.labelsPerPage() != labels)
        state.SkipWithError("the page did not open");
    state.counters["file_KB"] = double(QFile(path).size()) / 1e3;
    if (labels == 200)
        BenchSupport::timeBudget(state, 20.0);
}
BENCHMARK(OpenPageFile)->ArgNames({"labels"})->Arg(30)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// Save: every cell's RTF written, the page encoded and put in place through a temporary
// file beside the target (QSaveFile).
void SavePageFile(benchmark::State &state)
{
    const int labels = int(state.range(0));
    const QString path = pagePath(labels) + QStringLiteral(".saved");
    LabelPage page;
    BenchPages::loadPage(page, BenchPages::layoutFor(labels));
    for (auto _ : state)
        page.writeFile(path);
    state.counters["file_KB"] = double(QFile(path).size()) / 1e3;
    if (labels == 200)
        BenchSupport::timeBudget(state, 20.0);
}
BENCHMARK(SavePageFile)->ArgNames({"labels"})->Arg(30)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The recovery copy the timer writes while the page has unsaved changes: Save's work plus
// the trailer and its SHA-256. It runs on the window's thread, so this is the pause a user
// typing on may feel once in a while (5 s after the last key, at most every 30 s).
void WriteRecoveryCopy(benchmark::State &state)
{
    const int labels = int(state.range(0));
    LabelPage page;
    BenchPages::loadPage(page, BenchPages::layoutFor(labels));
    PageRecovery recovery(page, BenchPages::scratchFolder() + QStringLiteral("recovery/"));
    recovery.setDocument([] { return true; }, [] { return QStringLiteral("/home/user/ADDRESS.QLN"); });
    for (auto _ : state) {
        if (!recovery.update())
            state.SkipWithError("the copy could not be written");
    }
    state.counters["file_KB"] = double(QFile(recovery.copyPath()).size()) / 1e3;
    recovery.discard();
    if (labels == 200)
        BenchSupport::timeBudget(state, 20.0);
}
BENCHMARK(WriteRecoveryCopy)->ArgNames({"labels"})->Arg(30)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void WriteRtf(benchmark::State &state)
{
    const RichText text = BenchPages::fiveLineAddress();
    for (auto _ : state)
        benchmark::DoNotOptimize(RtfWriter::write(text));
    state.counters["rtf_bytes"] = double(RtfWriter::write(text).size());
}
BENCHMARK(WriteRtf)->Unit(benchmark::kMicrosecond);

void ReadRtf(benchmark::State &state)
{
    const QByteArray rtf = RtfWriter::write(BenchPages::fiveLineAddress()) + QByteArray(4, '\0');
    for (auto _ : state)
        benchmark::DoNotOptimize(RtfReader::read(rtf));
}
BENCHMARK(ReadRtf)->Unit(benchmark::kMicrosecond);

// The copy the editor makes into the cell's holder on every accepted keystroke.
void CopyRichText(benchmark::State &state)
{
    const RichText source = BenchPages::fiveLineAddress();
    for (auto _ : state) {
        RichText copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(CopyRichText)->Unit(benchmark::kMicrosecond);

} // namespace
