#include <benchmark/benchmark.h>

#include <QFile>

#include "BenchPages.h"
#include "BenchSupport.h"
#include "richtext/RichText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "sheet/TQLNPagePanel.h"

namespace {

QString PagePath(int labels)
{
    return BenchPages::ScratchFolder() + QStringLiteral("page%1.QLN").arg(labels);
}

// Open: the file read, every cell's RTF read into a new holder, the panel sized to the
// page and its repaint requested (the paint is PagePanelFirstPaint's figure).
void OpenPageFile(benchmark::State &state)
{
    const int labels = int(state.range(0));
    const QString path = PagePath(labels);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(BenchPages::PageBytes(BenchPages::LayoutFor(labels))) < 0)
            state.SkipWithError("cannot write the page file");
    }
    TQLNPagePanel panel;
    for (auto _ : state)
        panel.ReadLabelPageFile(path);
    if (panel.LabelsPerPage() != labels)
        state.SkipWithError("the page did not open");
    state.counters["file_KB"] = double(QFile(path).size()) / 1e3;
    if (labels == 200)
        BenchSupport::TimeBudget(state, 20.0);
}
BENCHMARK(OpenPageFile)->ArgNames({"labels"})->Arg(30)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// Save: every cell's RTF written, the page encoded and put in place through a temporary
// file beside the target (QSaveFile).
void SavePageFile(benchmark::State &state)
{
    const int labels = int(state.range(0));
    const QString path = PagePath(labels) + QStringLiteral(".saved");
    TQLNPagePanel panel;
    BenchPages::LoadPanel(panel, BenchPages::LayoutFor(labels));
    for (auto _ : state)
        panel.WriteLabelPageFile(path);
    state.counters["file_KB"] = double(QFile(path).size()) / 1e3;
    if (labels == 200)
        BenchSupport::TimeBudget(state, 20.0);
}
BENCHMARK(SavePageFile)->ArgNames({"labels"})->Arg(30)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void WriteRtf(benchmark::State &state)
{
    const RichText text = BenchPages::FiveLineAddress();
    for (auto _ : state)
        benchmark::DoNotOptimize(RtfWriter::Write(text));
    state.counters["rtf_bytes"] = double(RtfWriter::Write(text).size());
}
BENCHMARK(WriteRtf)->Unit(benchmark::kMicrosecond);

void ReadRtf(benchmark::State &state)
{
    const QByteArray rtf = RtfWriter::Write(BenchPages::FiveLineAddress()) + QByteArray(4, '\0');
    for (auto _ : state)
        benchmark::DoNotOptimize(RtfReader::Read(rtf));
}
BENCHMARK(ReadRtf)->Unit(benchmark::kMicrosecond);

// The copy the editor makes into the cell's holder on every accepted keystroke.
void CopyRichText(benchmark::State &state)
{
    const RichText source = BenchPages::FiveLineAddress();
    for (auto _ : state) {
        RichText copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(CopyRichText)->Unit(benchmark::kMicrosecond);

} // namespace
