#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchPages.h"
#include "BenchSupport.h"
#include "richtext/RichText.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"

namespace {

// The page panel shown on the offscreen screen at 96 PPI, the page loaded as opening a
// file loads it, at the zoom asked for.
class ShownPanel
{
public:
    ShownPanel(int labels, int zoom)
    {
        m_panel.setScreenPixelsPerInch(96);
        BenchPages::loadPage(m_page, BenchPages::layoutFor(labels));
        m_panel.setZoom(zoom);
        m_panel.show();
        QApplication::processEvents();
    }
    PagePanel &panel() { return m_panel; }
    LabelPage &page() { return m_page; }
    // A full repaint as the screen asks for one: the request, then the paint event.
    void repaint()
    {
        m_panel.requestRepaint();
        m_panel.repaint();
    }

private:
    LabelPage m_page;
    PagePanel m_panel{&m_page};
};

double frameBudget(int labels)
{
    return labels == 200 ? 16.7 : 4.0;
}

// Every cell's text unchanged since the last paint (scrolling, another window moved over
// the page, the selection moving on).
// Both pages, each at 100 % and 60 %.
void bothPagesAtBothZooms(benchmark::internal::Benchmark *benchmark)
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
        shown.repaint();
    BenchSupport::timeBudget(state, frameBudget(labels));
}
BENCHMARK(PagePanelRepaint)
    ->Apply(bothPagesAtBothZooms)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The repaint after a keystroke: one cell's text replaced (as the editor does), then the
// whole page painted.
void PagePanelRepaintAfterEdit(benchmark::State &state)
{
    const int labels = int(state.range(0));
    ShownPanel shown(labels, int(state.range(1)));
    const RichText texts[2] = {BenchPages::address(1), BenchPages::address(2)};
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        *shown.page().cellText(labels / 2) = texts[++n % 2];
        state.ResumeTiming();
        shown.repaint();
    }
    BenchSupport::timeBudget(state, frameBudget(labels));
}
BENCHMARK(PagePanelRepaintAfterEdit)
    ->Apply(bothPagesAtBothZooms)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The first paint after a page was opened (or the zoom changed): nothing of the page
// has been drawn before.
void PagePanelFirstPaint(benchmark::State &state)
{
    const int labels = int(state.range(0));
    ShownPanel shown(labels, int(state.range(1)));
    const QByteArray page = BenchPages::pageBytes(BenchPages::layoutFor(labels));
    for (auto _ : state) {
        state.PauseTiming();
        shown.page().readBytes(page);
        state.ResumeTiming();
        shown.repaint();
    }
}
BENCHMARK(PagePanelFirstPaint)
    ->Apply(bothPagesAtBothZooms)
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
        shown.panel().setZoom(zoom);
        shown.repaint();
    }
}
BENCHMARK(PagePanelZoomStep)->ArgNames({"labels"})->Arg(30)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
