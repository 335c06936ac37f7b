/*
 * Keeps one high-resolution printer for the whole program, made on first use and destroyed when
 * the application shuts down. Three dialogs are run here through Prompts::current(): the Print
 * Page flow, Print Setup and Printer Fine Tuning. Print Page sets the layout's paper on the
 * printer and marks which cells have no text. It then runs the label selection dialog and copies
 * its checks into the page. Last, it takes the program's nudges and prints the chosen copies under
 * a busy cursor.
 */
#include "printing/PrintCommands.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

#include "platform/CenterForm.h"
#include "platform/Cursors.h"
#include "platform/PrinterNudges.h"
#include "platform/Prompts.h"
#include "printing/LayoutPaper.h"
#include "printing/PrintPage.h"
#include "printing/LabelSelectionDialog.h"
#include "printing/FineTuningDialog.h"
#include "richtext/RichText.h"
#include "sheet/LabelPage.h"

namespace {
// A function-local static: the printer is made on the first call, not at static initialisation,
// and currentPrinter and releasePrinter share this one slot.
std::unique_ptr<QPrinter> &printerSlot()
{
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

// Registered through qAddPostRoutine, so the printer is destroyed while the QCoreApplication is
// being torn down.
void releasePrinter()
{
    printerSlot().reset();
}

} // namespace

QPrinter &currentPrinter()
{
    std::unique_ptr<QPrinter> &printer = printerSlot();
    // The post routine is registered only when a printer is created, so each printer made here is
    // released once.
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        qAddPostRoutine(releasePrinter);
    }
    return *printer;
}

bool runPrintPage(QWidget *parent, LabelPage &page, QPrinter &printer)
{
    // The layout's paper is shown by the dialog's Setup; the run sets it again, after
    // anything the user chose there, and says so when the printer cannot take it.
    LayoutPaper::apply(printer, page.layout());
    int copies = 0;
    {
        LabelSelectionDialog dialog(printer, parent);
        dialog.setPageLayout(page.layout());
        std::array<bool, LabelSelectionDialog::FlagCount> empty{};
        // Bounded by both the page's cell count and the dialog's flag count. The dialog's array is
        // zero-based: cell n goes in entry n - 1, so cell 1 is empty[0].
        for (int n = 1; n <= page.labelsPerPage() && n <= LabelSelectionDialog::FlagCount; ++n) {
            const RichText *text = page.cellText(n);
            // A cell with no text object counts as empty, just like one whose text is empty.
            empty[std::size_t(n - 1)] = !text || text->isEmpty();
        }
        dialog.setEmptyLabels(empty);
        centerForm(&dialog);
        if (Prompts::current().runDialog(dialog) != LabelSelectionDialog::PrintResult)
            return false;
        auto &flags = page.labelsToPrint();
        // The page's flags are one-based (entry 0 unused) and the dialog's are zero-based, so
        // flags[1] takes checked[0]. Stopping at flags.size() - 1 keeps i + 1 within range.
        for (std::size_t i = 0; i + 1 < flags.size(); ++i)
            flags[i + 1] = dialog.m_labelChecked[i];
        copies = dialog.copies();
    }
    // A copy count below 1 ends the command without printing, like leaving the dialog.
    if (copies < 1)
        return false;

    BusyCursor busy;
    // The nudges are read now, so a change made in Fine Tuning reaches the next run.
    page.setPrintNudges(programNudges());
    printPageOn(printer, PrintSource::fromPage(page), copies);
    return true;
}

bool runPrintSetup(QWidget *parent, QPrinter &printer, const LabelLayout *pageLayout)
{
    // Set before the dialog opens so that it shows the layout's paper. Any reason the printer
    // gives for refusing the paper is not used here.
    if (pageLayout)
        LayoutPaper::apply(printer, *pageLayout);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    // Turns off print-to-file, selection, page ranges and current page, leaving the printer and
    // its settings.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return Prompts::current().runDialog(dialog) == QDialog::Accepted;
}

bool runPrinterFineTuning(QWidget *parent, const LabelLayout *pageLayout, QPrinter *printer)
{
    FineTuningDialog dialog(parent);
    dialog.setCalibration(pageLayout, printer);
    centerForm(&dialog);
    return Prompts::current().runDialog(dialog) == QDialog::Accepted;
}
