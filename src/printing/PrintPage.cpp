#include "printing/PrintPage.h"

#include <QPainter>
#include <QPrinter>

#include "platform/QuillaneError.h"
#include "printing/LayoutPaper.h"
#include "richtext/CellPainter.h"
#include "richtext/RichText.h"
#include "sheet/TQLNPagePanel.h"

PrintSource PrintSource::FromPanel(const TQLNPagePanel &panel)
{
    PrintSource source;
    source.layout = panel.CurrentLayout();
    source.nudges.TopMarginNudge = panel.TopMarginNudgeThousandthInches();
    source.nudges.LeftMarginNudge = panel.LeftMarginNudgeThousandthInches();
    source.nudges.VerticalSpacing = panel.VerticalSpacingThousandthInches();
    source.nudges.HorizontalSpacing = panel.HorizontalSpacingThousandthInches();
    source.labelsToPrint = panel.LabelsToPrint();
    source.labelsPerPage = panel.LabelsPerPage();
    const TQLNPagePanel *p = &panel;
    source.cellText = [p](int n) { return p->CellText(n); };
    return source;
}

void PrintPage(QPainter &painter, const PrinterMetrics &metrics, const PrintSource &source,
               int copies, const std::function<bool()> &newPage)
{
    const std::vector<CellRect> rects = DeterminePrinterRectangles(source.layout, source.nudges, metrics);
    const int cells = std::min({source.labelsPerPage, int(rects.size()) - 1, PrintSource::FlagCount - 1});
    for (int copy = 1; copy <= copies; ++copy) {
        if (copy > 1 && !newPage())
            throw QuillaneError(QStringLiteral("The printer did not accept a new page."));
        for (int n = 1; n <= cells; ++n) {
            if (!source.labelsToPrint[std::size_t(n)])
                continue;
            const RichText *text = source.cellText ? source.cellText(n) : nullptr;
            if (!text || text->IsEmpty())
                continue;
            const CellRect &r = rects[std::size_t(n)];
            const int width = r.Right - r.Left + 1;
            const int height = r.Bottom - r.Top + 1;
            // The font's pixels per inch follow the printer's vertical resolution.
            CellPainter::Paint(painter, *text, r.Left, r.Top, width, height, metrics.dpiY,
                               CellPainter::PrinterOutput);
        }
    }
}

PrinterMetrics MetricsOf(const QPrinter &printer)
{
    PrinterMetrics metrics;
    metrics.dpiX = printer.logicalDpiX();
    metrics.dpiY = printer.logicalDpiY();
    if (!printer.fullPage()) {
        const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
        metrics.offsetX = qRound(printable.left());
        metrics.offsetY = qRound(printable.top());
    }
    return metrics;
}

void PrintDocumentOn(QPrinter &printer, const TLabelLayoutRecord &paper, const PrintDocumentPainter &paint)
{
    LayoutPaper::require(printer, paper);
    const QString name = printer.outputFormat() == QPrinter::PdfFormat
        ? printer.outputFileName() : printer.printerName();
    const auto failure = [&name](const QString &what) {
        return QuillaneError(QStringLiteral("Printing on ") + name + QStringLiteral(" failed: ") + what);
    };
    printer.setDocName(QString());
    printer.setCopyCount(1);
    printer.setFullPage(false);
    QPainter painter;
    if (!printer.isValid() || !painter.begin(&printer))
        throw failure(QStringLiteral("the printer could not start the document."));
    try {
        paint(painter, MetricsOf(printer), [&printer] { return printer.newPage(); });
    } catch (const QuillaneError &error) {
        printer.abort();
        painter.end();
        throw failure(error.Message());
    } catch (const std::exception &error) {
        printer.abort();
        painter.end();
        throw failure(QString::fromLocal8Bit(error.what()));
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw failure(QStringLiteral("the document could not be completed."));
}

void PrintPageOn(QPrinter &printer, const PrintSource &source, int copies)
{
    if (copies < 1)
        return;
    PrintDocumentOn(printer, source.layout, [&](QPainter &painter, const PrinterMetrics &metrics,
                                                const std::function<bool()> &newPage) {
        PrintPage(painter, metrics, source, copies, newPage);
    });
}

void PrintSheetsOn(QPrinter &printer, const TLabelLayoutRecord &paper, int sheetCount,
                   const std::function<PrintSource(int)> &sheet, int copies)
{
    if (copies < 1 || sheetCount < 1)
        return;
    PrintDocumentOn(printer, paper, [&](QPainter &painter, const PrinterMetrics &metrics, const std::function<bool()> &newPage) {
        bool first = true;
        for (int copy = 1; copy <= copies; ++copy) {
            for (int index = 0; index < sheetCount; ++index) {
                if (!first && !newPage())
                    throw QuillaneError(QStringLiteral("The printer did not accept a new page."));
                first = false;
                PrintPage(painter, metrics, sheet(index), 1, newPage);
            }
        }
    });
}
