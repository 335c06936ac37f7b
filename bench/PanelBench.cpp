#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchPages.h"
#include "BenchSupport.h"
#include "richtext/RichText.h"
#include "sheet/TQLNPagePanel.h"

namespace {

// The page panel shown on the offscreen screen at 96 PPI, the page loaded as opening a
// file loads it, at the zoom asked for.
class ShownPanel
{
public:
    ShownPanel(int labels, int zoom)
    {
        m_panel.SetScreenPixelsPerInch(96);
        BenchPages::LoadPanel(m_panel, BenchPages::LayoutFor(labels));
        m_panel.SetMagnification(zoom);
        m_panel.show();
        QApplication::processEvents();
    }
    TQLNPagePanel &Panel() { return m_panel; }
    // A full repaint as the screen asks for one: the request, then the paint event.
    void Repaint()
    {
        m_panel.RepaintRequest();
        m_panel.repaint();
    }

private:
    TQLNPagePanel m_panel;
};

double FrameBudget(int labels)
{
    return labels == 200 ? 16.7 : 4.0;
}

// Every cell's text unchanged since the last paint (scrolling, another window moved over
// the page, the selection moving on).
// Both pages, each at 100 % and 60 %.
void BothPagesAtBothZooms(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgNames({"labels", "zoom"});
    for (const int labels : {30, 200}) {
        for (const int zoom : {100, 60})
            benchmark->Args({labels, zoom});
    }
}

void PagePanelRepaint(benchmark::State &state)
{
    const int labels = int(state.range(0));
    ShownPanel shown(labels, int(state.range(1)));
    for (auto _ : state)
        shown.Repaint();
    BenchSupport::TimeBudget(state, FrameBudget(labels));
}
BENCHMARK(PagePanelRepaint)
    ->Apply(BothPagesAtBothZooms)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The repaint after a keystroke: one cell's text replaced (as the editor does), then the
// whole page painted.
void PagePanelRepaintAfterEdit(benchmark::State &state)
{
    const int labels = int(state.range(0));
    ShownPanel shown(labels, int(state.range(1)));
    const RichText texts[2] = {BenchPages::Address(1), BenchPages::Address(2)};
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        *shown.Panel().CellText(labels / 2) = texts[++n % 2];
        state.ResumeTiming();
        shown.Repaint();
    }
    BenchSupport::TimeBudget(state, FrameBudget(labels));
}
BENCHMARK(PagePanelRepaintAfterEdit)
    ->Apply(BothPagesAtBothZooms)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The first paint after a page was opened (or the zoom changed): nothing of the page
// has been drawn before.
void PagePanelFirstPaint(benchmark::State &state)
{
    const int labels = int(state.range(0));
    ShownPanel shown(labels, int(state.range(1)));
    const QByteArray page = BenchPages::PageBytes(BenchPages::LayoutFor(labels));
    for (auto _ : state) {
        state.PauseTiming();
        shown.Panel().ReadLabelPage(page);
        state.ResumeTiming();
        shown.Repaint();
    }
}
BENCHMARK(PagePanelFirstPaint)
    ->Apply(BothPagesAtBothZooms)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A zoom step: the page at the new size, every cell drawn at the new scale.
void PagePanelZoomStep(benchmark::State &state)
{
    const int labels = int(state.range(0));
    ShownPanel shown(labels, 100);
    int zoom = 100;
    for (auto _ : state) {
        zoom = zoom == 100 ? 60 : 100;
        shown.Panel().SetMagnification(zoom);
        shown.Repaint();
    }
}
BENCHMARK(PagePanelZoomStep)->ArgNames({"labels"})->Arg(30)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
