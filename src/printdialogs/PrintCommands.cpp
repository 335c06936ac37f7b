/*
 * Runs the print commands on a label page. Print Page, Print Preview and Export as PDF all go
 * through chooseLabels, which marks the labels that hold no text so the label selection dialog can
 * refuse a blank selection, and which yields the chosen labels, copies and nudges, or nothing when
 * the dialog was left. Print Page sets the layout's paper on the printer first, then prints the
 * choice under the busy cursor through printChoice. Print Preview hands the same choice to
 * previewThenPrint, whose Print button calls back into printChoice. Export as PDF gives the dialog
 * a high-resolution PDF printer that is used only there, then asks for a file and writes through
 * PdfExport. Print Setup and Fine Tuning wrap Qt's printer dialog and the fine-tuning dialog and
 * report whether the user confirmed.
 */
#include "printdialogs/PrintCommands.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

#include "widgetbase/CenterWindow.h"
#include "widgetbase/Cursors.h"
#include "platform/PrinterNudges.h"
#include "widgetbase/Prompts.h"
#include "printdialogs/FineTuningDialog.h"
#include "printdialogs/LabelSelectionDialog.h"
#include "widgetbase/CenterWindow.h"
#include "widgetbase/Cursors.h"
#include "widgetbase/Prompts.h"
#include "printdialogs/FineTuningDialog.h"
#include "printdialogs/LabelSelectionDialog.h"
#include "printing/LayoutPaper.h"
#include "printing/PdfExport.h"
#include "printing/PrintPage.h"
#include "printdialogs/PrintPreviewDialog.h"
#include "printing/SheetPreview.h"
#include "richtext/RichText.h"
#include "page/LabelPage.h"

namespace {

// The print run's choice from the label selection dialog, nudges included; nothing when
// the dialog was left without one.
std::optional<PrintChoice> chooseLabels(QWidget *parent, const LabelPage &page, QPrinter &printer,
                                        const PrinterNudges &nudges, LabelSelectionDialog::Purpose purpose)
{
    LabelSelectionDialog dialog(printer, parent);
    dialog.setPurpose(purpose);
    dialog.setPageLayout(page.layout());
    // The array starts all false, so any label past the page's count or past FlagCount counts as
    // holding text. Cell numbers start at 1 and indexes at 0: cell 1 is index 0, cell 30 is index
    // 29. A null cell text and an empty one both count as empty.
    std::array<bool, LabelSelectionDialog::FlagCount> empty{};
    for (int n = 1; n <= page.labelsPerPage() && n <= LabelSelectionDialog::FlagCount; ++n) {
        const RichText *text = page.cellText(n);
        empty[std::size_t(n - 1)] = !text || text->isEmpty();
    }
    dialog.setEmptyLabels(empty);
    centerWindow(&dialog);
    // An accepted dialog that reports fewer than one copy is treated like a cancel, so the callers
    // never run with zero copies.
    if (Prompts::current().runDialog(dialog) != QDialog::Accepted || dialog.copies() < 1)
        return std::nullopt;
    return dialog.choice(nudges);
}

// The print run of the choice, with the busy cursor.
void printChoice(const LabelPage &page, QPrinter &printer, const PrintChoice &choice)
{
    // The busy cursor is a scoped object, held only while the document is built and sent to the
    // printer.
    BusyCursor busy;
    printDocumentOn(printer, pageDocument(page, choice));
}

} // namespace

bool runPrintPage(QWidget *parent, const LabelPage &page, QPrinter &printer, const PrinterNudges &nudges)
{
    // The layout's paper is shown by the dialog's Setup; the run sets it again, after
    // anything the user chose there, and says so when the printer cannot take it.
    LayoutPaper::apply(printer, page.layout());
    const std::optional<PrintChoice> choice =
        chooseLabels(parent, page, printer, nudges, LabelSelectionDialog::Purpose::Print);
    if (!choice)
        return false;
    printChoice(page, printer, *choice);
    return true;
}

bool runPrintPreview(QWidget *parent, const LabelPage &page, QPrinter &printer, const PrinterNudges &nudges,
                     bool printerAvailable)
{
    if (printerAvailable)
        LayoutPaper::apply(printer, page.layout());
    const std::optional<PrintChoice> choice =
        chooseLabels(parent, page, printer, nudges, LabelSelectionDialog::Purpose::Preview);
    if (!choice)
        return false;

    // What printChoice will print, one sheet per copy (shown once, marked with the copies).
    bool printed = false;
    // The callback ignores the preview widget it is given. It records that printing happened, so
    // this function returns true only when the preview's Print ran. Returning true tells the
    // preview to close. The references it captures stay valid because the callback can only run
    // while previewThenPrint is still executing.
    previewThenPrint(parent, pageDocument(PrintSource::fromPage(page, *choice), 1), page.layout(), choice->nudges,
                     choice->copies, printerAvailable ? &printer : nullptr, [&](QWidget *) {
                         printChoice(page, printer, *choice);
                         printed = true;
                         return true;
                     });
    return printed;
}

void previewThenPrint(QWidget *parent, const PrintDocument &document, const LabelLayout &layout,
                      const PrinterNudges &nudges, int copies, QPrinter *printer,
                      const std::function<bool(QWidget *preview)> &print)
{
    // SheetPreview is built in either branch, so it is held in an optional and constructed in
    // place. Without a printer, a local high-resolution PDF QPrinter supplies the metrics for the
    // layout's paper.
    std::optional<SheetPreview> preview;
    if (printer) {
        preview.emplace(document, printerMetricsFor(*printer, layout));
    } else {
        QPrinter paper(QPrinter::HighResolution);
        setUpPdfPrinter(paper);
        preview.emplace(document, printerMetricsFor(paper, layout));
    }
    // The preview is moved into the dialog, which leaves the optional holding a moved-from object
    // that is not used again.
    PrintPreviewDialog dialog(std::move(*preview), parent);
    dialog.setOutlines(layout, nudges);
    dialog.setCopies(copies);
    if (printer)
        dialog.setPrint([&dialog, &print] { return print(&dialog); });
    else
        dialog.setPrint({}, QStringLiteral("No printer is available"));
    centerWindow(&dialog);
    // The dialog's result is ignored. Whether anything printed is reported only through the print
    // callback.
    Prompts::current().runDialog(dialog);
}

std::optional<QString> runExportPdf(QWidget *parent, const LabelPage &page, const PrinterNudges &printerNudges,
                                    const QString &proposedPath, const QString &title)
{
    // The dialog's printer is only where it would read copies from; the PDF has its own.
    QPrinter unused(QPrinter::HighResolution);
    setUpPdfPrinter(unused);
    const std::optional<PrintChoice> choice =
        chooseLabels(parent, page, unused, printerNudges, LabelSelectionDialog::Purpose::ExportPdf);
    if (!choice)
        return std::nullopt;

    FileDialogRequest request;
    request.title = QStringLiteral("Export as PDF");
    request.directory = QFileInfo(proposedPath).absolutePath();
    request.fileName = QFileInfo(proposedPath).fileName();
    request.filter = QStringLiteral("PDF files (*.pdf)");
    request.defaultSuffix = QStringLiteral("pdf");
    // Nothing is returned when the save dialog is cancelled, and no file is written.
    const std::optional<QString> path = Prompts::current().saveFileName(parent, request);
    if (!path)
        return std::nullopt;

    PrintDocument document = pageDocument(page, *choice);
    // The title is set on this copy of the document only, just before writing.
    document.title = title;
    BusyCursor busy;
    PdfExport::write(document, *path);
    return path;
}

bool runPrintSetup(QWidget *parent, QPrinter &printer, const LabelLayout *pageLayout)
{
    // Applying the layout first makes the printer dialog open showing the layout's paper.
    if (pageLayout)
        LayoutPaper::apply(printer, *pageLayout);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("printSetupDialog"));
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    // Only the printer and its settings are left to choose. Printing to a file, printing a
    // selection, page ranges and the current page are not offered.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return Prompts::current().runDialog(dialog) == QDialog::Accepted;
}

bool runPrinterFineTuning(QWidget *parent, PrinterNudges &nudges, const LabelLayout *pageLayout, QPrinter *printer)
{
    FineTuningDialog dialog(nudges, parent);
    dialog.setCalibration(pageLayout, printer);
    centerWindow(&dialog);
    if (Prompts::current().runDialog(dialog) != QDialog::Accepted)
        return false;
    // The caller's nudges are overwritten only on OK, so a cancelled dialog leaves them exactly as
    // they were.
    nudges = dialog.workingValues();
    return true;
}
