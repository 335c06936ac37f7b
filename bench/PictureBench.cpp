#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTextCursor>

#include "BenchPages.h"
#include "BenchSupport.h"
#include "printing/PrintPage.h"
#include "richtext/CellPainter.h"
#include "richtext/LabelPicture.h"
#include "richtext/RichText.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"

namespace {

// The 30-label page with the logo at the start of every label; returns how many labels
// the logo makes too tall for their text rectangle (their last lines are not painted).
int loadPageWithLogos(LabelPage &page)
{
    const LabelLayout layout = BenchPages::thirtyLabelLayout();
    BenchPages::loadPage(page, layout);
    const LabelPicture picture = BenchPages::logo();
    const int width = layout.textRight - layout.textLeft; // 1/1000 in
    const int height = layout.textBottom - layout.textTop;
    int tooTall = 0;
    for (int n = 1; n <= page.labelsPerPage(); ++n) {
        QTextCursor cursor(&page.cellText(n)->document());
        LabelPictures::insert(cursor, picture);
        cursor.insertText(QStringLiteral(" "));
        tooTall += CellPainter::formattedHeight(*page.cellText(n), width, 1000) > height ? 1 : 0;
    }
    return tooTall;
}

// The page with a logo in each of its 30 labels, shown at the zoom, every cell drawn anew
// (as after opening the page or a zoom step) or from the cells' kept pictures.
void PagePanelWithLogos(benchmark::State &state)
{
    const int zoom = int(state.range(0));
    const bool firstPaint = state.range(1) != 0;
    LabelPage page;
    loadPageWithLogos(page);
    PagePanel panel(&page);
    panel.setScreenPixelsPerInch(96);
    panel.setZoom(zoom);
    panel.show();
    QApplication::processEvents();
    for (auto _ : state) {
        if (firstPaint) {
            state.PauseTiming();
            for (int n = 1; n <= page.labelsPerPage(); ++n)
                *page.cellText(n) = RichText(*page.cellText(n)); // new revisions: drawn anew
            state.ResumeTiming();
        }
        panel.requestRepaint();
        panel.repaint();
    }
    if (!firstPaint)
        BenchSupport::timeBudget(state, 4.0);
}
BENCHMARK(PagePanelWithLogos)
    ->ArgNames({"zoom", "first"})
    ->Args({60, 0})
    ->Args({100, 0})
    ->Args({200, 0})
    ->Args({60, 1})
    ->Args({100, 1})
    ->Args({200, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Printing that page to Qt's PDF output at 600 dpi, as PrintToPdf does without logos.
void PrintToPdfWithLogos(benchmark::State &state)
{
    LabelPage page;
    state.counters["too_tall"] = loadPageWithLogos(page);
    PrintChoice choice;
    choice.labels.fill(true);
    const PrintSource source = PrintSource::fromPage(page, choice);
    const QString path = BenchPages::scratchFolder() + QStringLiteral("logos.pdf");
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        BenchPages::setUpPdfPrinter(printer, path);
        printPageOn(printer, source, 1);
    }
    state.counters["pdf_KB"] = double(QFile(path).size()) / 1e3;
}
BENCHMARK(PrintToPdfWithLogos)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
