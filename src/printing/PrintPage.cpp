/*
 * Builds print sources from a live page or from a page read from its file. It wraps them in print
 * documents whose paint callbacks draw sheets through paintPageCopies, and runs a document on a
 * QPrinter. printDocumentOn sets the paper, then starts a PrinterJob and a QPainter. It counts
 * sheets through the newPage callback so progress can cancel, ends the painter and submits the
 * job. metricsOf supplies the printer geometry that the cell rectangles are built from.
 */
#include "printing/PrintPage.h"

#include <QPainter>
#include <QPrinter>

#include <memory>

#include "platform/QuillaneError.h"
#include "printing/LayoutPaper.h"
#include "printing/PrinterJob.h"
#include "richtext/CellPainter.h"
#include "richtext/RichText.h"
#include "page/LabelPage.h"
#include "page/LabelPage.h"
#include "page/LabelPageFile.h"

PrintSource PrintSource::fromPage(const LabelPage &page, const PrintChoice &choice)
{
    PrintSource source;
    source.layout = page.layout();
    source.nudges = choice.nudges;
    source.labelsToPrint = choice.labels;
    source.labelsPerPage = page.labelsPerPage();
    const LabelPage *p = &page;
    // Captures a pointer, not a copy, so the page must stay alive as long as the source is used.
    source.cellText = [p](int n) { return p->cellText(n); };
    return source;
}

PrintSource PrintSource::fromContents(const PageContents &page, const PrintChoice &choice)
{
    PrintSource source;
    source.layout = page.layout;
    source.nudges = choice.nudges;
    source.labelsToPrint = choice.labels;
    source.labelsPerPage = int(page.cells.size());
    const PageContents *p = &page;
    // Cell n is cells[n - 1], with no bounds check here. paintPageCopies asks only for n up to
    // labelsPerPage, which is set to cells.size().
    source.cellText = [p](int n) { return &p->cells[std::size_t(n - 1)]; };
    return source;
}

void paintPageCopies(QPainter &painter, const PrinterMetrics &metrics, const PrintSource &source,
               int copies, const std::function<bool()> &newPage)
{
    const std::vector<CellRect> rects = determinePrinterRectangles(source.layout, source.nudges, metrics);
    // Limited by the page's cells, the rectangles available (element 0 excluded) and the flag
    // array (500). A layout past the cell limit gives rects of size 1, so nothing is painted.
    const int cells = std::min({source.labelsPerPage, int(rects.size()) - 1, PrintSource::FlagCount - 1});
    for (int copy = 1; copy <= copies; ++copy) {
        // The first copy uses the sheet the painter was begun on; newPage is asked for only
        // between copies.
        if (copy > 1 && !newPage())
            throw QuillaneError(QStringLiteral("The printer did not accept a new page."));
        for (int n = 1; n <= cells; ++n) {
            if (!source.labelsToPrint[std::size_t(n)])
                continue;
            const RichText *text = source.cellText ? source.cellText(n) : nullptr;
            if (!text || text->isEmpty())
                continue;
            const CellRect &r = rects[std::size_t(n)];
            // right and bottom are inclusive: left 100 and right 399 give a width of 300.
            const int width = r.right - r.left + 1;
            const int height = r.bottom - r.top + 1;
            // The font's pixels per inch follow the printer's vertical resolution.
            CellPainter::paint(painter, *text, r.left, r.top, width, height, metrics.dpiY,
                               CellPainter::PrinterOutput);
        }
    }
}

PrinterMetrics metricsOf(const QPrinter &printer)
{
    PrinterMetrics metrics;
    metrics.dpiX = printer.logicalDpiX();
    metrics.dpiY = printer.logicalDpiY();
    // Offsets are read only in normal mode. printDocumentOn sets full-page off before it calls
    // this, so they are taken there.
    if (!printer.fullPage()) {
        const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
        metrics.offsetX = qRound(printable.left());
        metrics.offsetY = qRound(printable.top());
    }
    metrics.width = printer.width();
    metrics.height = printer.height();
    return metrics;
}

PrintDocument pageDocument(const PrintSource &source, int copies)
{
    PrintDocument document;
    document.paper = source.layout;
    // A negative copy count gives 0 sheets, which printDocumentOn prints as nothing.
    document.sheets = std::max(0, copies);
    // Every sheet is the page: a start part way prints the copies left.
    document.paintFrom = [source, copies](QPainter &painter, const PrinterMetrics &metrics,
                                          const std::function<bool()> &newPage, int first) {
        // Starting at sheet 2 of a 5-copy document paints the 3 copies left; a negative start
        // counts as 0.
        paintPageCopies(painter, metrics, source, copies - std::max(0, first), newPage);
    };
    // paint just calls paintFrom from sheet 0, so both ways in share one capture of the source.
    document.paint = [paintFrom = document.paintFrom](QPainter &painter, const PrinterMetrics &metrics,
                                                      const std::function<bool()> &newPage) {
        paintFrom(painter, metrics, newPage, 0);
    };
    return document;
}

PrintDocument pageDocument(const LabelPage &page, const PrintChoice &choice)
{
    return pageDocument(PrintSource::fromPage(page, choice), choice.copies);
}

PrintDocument sheetsDocument(const LabelLayout &paper, int sheetCount, std::function<PrintSource(int)> sheet,
                             int copies)
{
    PrintDocument document;
    document.paper = paper;
    // For example, 3 sheets times 2 copies give 6 sheets, and k = 4 is sheet 1 of copy 2.
    document.sheets = copies < 1 || sheetCount < 1 ? 0 : sheetCount * copies;
    // Sheet k of the document is sheet k % sheetCount of copy k / sheetCount + 1; the
    // sheets before the first are never asked for. Both ways in share one callback, so
    // that what it keeps is kept once.
    document.paintFrom = [sheetCount, sheet = std::make_shared<const std::function<PrintSource(int)>>(std::move(sheet)),
                          total = document.sheets](QPainter &painter, const PrinterMetrics &metrics,
                                                   const std::function<bool()> &newPage, int first) {
        const int start = std::max(0, first);
        for (int k = start; k < total; ++k) {
            // paintPageCopies is called with one copy, so it never asks for a new page itself.
            // Each sheet after the start gets one here.
            if (k > start && !newPage())
                throw QuillaneError(QStringLiteral("The printer did not accept a new page."));
            // The sheet callback is asked once per sheet, and the source it returns lives only
            // while that sheet is painted.
            paintPageCopies(painter, metrics, (*sheet)(k % sheetCount), 1, newPage);
        }
    };
    document.paint = [paintFrom = document.paintFrom](QPainter &painter, const PrinterMetrics &metrics,
                                                      const std::function<bool()> &newPage) {
        paintFrom(painter, metrics, newPage, 0);
    };
    return document;
}

PrintOutcome printDocumentOn(QPrinter &printer, const PrintDocument &document, const PrintProgress &progress)
{
    // A document without a paint callback is treated like one without sheets.
    if (document.sheets < 1 || !document.paint)
        return PrintOutcome::Finished;
    // Throws before any job or painter is started, so a refused paper begins nothing.
    LayoutPaper::require(printer, document.paper);
    const QString name = printer.outputFormat() == QPrinter::PdfFormat
        ? printer.outputFileName() : printer.printerName();
    const auto failure = [&name](const QString &what) {
        return QuillaneError(QStringLiteral("Printing on ") + name + QStringLiteral(" failed: ") + what);
    };
    printer.setDocName(document.title);
    // The printer's own copy count is 1 because copies are already separate sheets. Full-page off
    // matches what metricsOf reads.
    printer.setCopyCount(1);
    printer.setFullPage(false);
    PrinterJob job(printer);
    if (!job.isReady())
        throw failure(QStringLiteral("the printer could not start the document."));
    QPainter painter;
    if (!printer.isValid() || !painter.begin(&printer))
        throw failure(QStringLiteral("the printer could not start the document."));

    // A sheet is done when the next one is asked for, and the last when the painter
    // returns. A cancel refuses the next sheet, which ends the painter with an error.
    int done = 0;
    bool cancelled = false;
    const auto sheetDone = [&] {
        ++done;
        // done is capped at the sheet total when reported. A false answer from progress marks the
        // run cancelled.
        cancelled = progress && !progress(std::min(done, document.sheets), document.sheets);
        return !cancelled;
    };
    const auto stop = [&] {
        printer.abort();
        painter.end();
    };
    try {
        // The finished sheet is reported before the next is started. After a cancel, the && skips
        // printer.newPage and returns false, and the paint code then throws QuillaneError.
        document.paint(painter, metricsOf(printer), [&] { return sheetDone() && printer.newPage(); });
        if (!cancelled)
            sheetDone();
    } catch (const QuillaneError &error) {
        stop();
        // A QuillaneError caused by the cancel's refused page is a cancel, not a failure.
        if (cancelled)
            return PrintOutcome::Cancelled;
        throw failure(error.message());
    } catch (const std::exception &error) {
        stop();
        throw failure(QString::fromLocal8Bit(error.what()));
    }
    // Reached when progress cancels after the last sheet: the document is aborted rather than
    // submitted.
    if (cancelled) {
        stop();
        return PrintOutcome::Cancelled;
    }
    // A painter that fails to end, or a printer in its error state, means the job is never
    // submitted.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw failure(QStringLiteral("the document could not be completed."));
    job.submit(failure);
    return PrintOutcome::Finished;
}

void printPageOn(QPrinter &printer, const PrintSource &source, int copies)
{
    // Runs without progress, and the outcome is dropped.
    printDocumentOn(printer, pageDocument(source, copies));
}

void printSheetsOn(QPrinter &printer, const LabelLayout &paper, int sheetCount,
                   const std::function<PrintSource(int)> &sheet, int copies)
{
    printDocumentOn(printer, sheetsDocument(paper, sheetCount, sheet, copies));
}
