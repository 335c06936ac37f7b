#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "platform/PrinterNudges.h"

class QPrinter;
class QWidget;
class LabelPage;
struct LabelLayout;
struct PrintDocument;

// The Print Page command once a queue is found to print on: sets the printer's paper to the
// layout's page (LayoutPaper), asks which labels and how many copies (label selection
// dialog, which refuses a choice of empty labels alone) and prints that choice with the
// nudges given and the busy cursor; the page does not change. Returns true when a
// print run took place; false when the dialog was left without printing. A printer that
// cannot take the paper, or fails, is thrown as QuillaneError (the document aborted, the
// cursor restored).
bool runPrintPage(QWidget *parent, const LabelPage &page, QPrinter &printer, const PrinterNudges &nudges);

// Print Preview: asks which labels and how many copies as Print Page does (the label
// selection dialog, its button reading Preview), then shows the sheets as the print run
// draws them with the nudges given: on the printer's paper and geometry when
// printerAvailable, otherwise on the layout's paper alone (Print is disabled then). The
// preview's Print prints that choice as Print Page does. Returns true when it printed.
// Errors as runPrintPage.
bool runPrintPreview(QWidget *parent, const LabelPage &page, QPrinter &printer, const PrinterNudges &nudges,
                     bool printerAvailable);

// The print preview of a print run, the one both Print Preview and the fill's Preview
// show: one copy of document (its sheets, each marked "x copies") with the outlines of
// layout's labels where the nudges put them, on printer's paper and geometry, or without
// a printer (null) on the layout's paper alone with Print disabled ("No printer is
// available"). print is what its Print runs, given the preview as the parent of what it
// asks; it returns false to stay in the preview, true to close it.
void previewThenPrint(QWidget *parent, const PrintDocument &document, const LabelLayout &layout,
                      const PrinterNudges &nudges, int copies, QPrinter *printer,
                      const std::function<bool(QWidget *preview)> &print);

// Export as PDF: asks which labels, how many copies and whether the printer's nudges
// (printerNudges) apply (the label selection dialog, its button reading Export; the nudges are off unless
// chosen), then the file (the save dialog, proposing proposedPath), and writes the PDF
// through PdfExport::write with the title. The page does not change. Returns the path
// written, nothing when the user cancelled. Throws QuillaneError when the file cannot be
// written (no file is left under its name).
std::optional<QString> runExportPdf(QWidget *parent, const LabelPage &page, const PrinterNudges &printerNudges,
                                    const QString &proposedPath, const QString &title);

// Print Setup: the printer dialog for choosing the printer and its settings, showing the
// paper of pageLayout (the page shown, null when none is). Returns true when the user
// confirmed; the caller then takes the queue chosen as the one it prints on.
bool runPrintSetup(QWidget *parent, QPrinter &printer, const LabelLayout *pageLayout = nullptr);

// Printer Fine Tuning: the fine-tuning dialog, starting from nudges. Returns true when the
// user pressed OK, in which case nudges holds the new values and the caller saves the
// preferences; otherwise nudges is left as it was.
// pageLayout: the layout of the page shown, null when none is; printer: where a test print
// goes, null when no printer is available. Without either, there is no test print.
bool runPrinterFineTuning(QWidget *parent, PrinterNudges &nudges, const LabelLayout *pageLayout = nullptr,
                          QPrinter *printer = nullptr);
