#pragma once

class QPrinter;
class QWidget;
class TQLNPagePanel;
struct TLabelLayoutRecord;

// The program's current printer: the system's default printer until Print Setup or the
// label selection dialog's Setup picks another. Lives until the application ends.
QPrinter &CurrentPrinter();

// The Print Page command after the availability check: asks which labels and how many
// copies (label selection dialog), copies the program's nudges and the choice into the
// panel and prints with the busy cursor. Returns true when a print run took place;
// false when the dialog was left without printing (nothing changes then). A printer
// failure aborts the document, restores the cursor and is thrown as QuillaneError.
bool RunPrintPage(QWidget *parent, TQLNPagePanel &panel, QPrinter &printer);

// Print Setup: the printer dialog for choosing the printer and its settings. Returns
// true when the user confirmed. The caller checks the availability again either way.
bool RunPrintSetup(QWidget *parent, QPrinter &printer);

// Printer Fine Tuning: the fine-tuning dialog. Returns true when the user pressed OK,
// in which case Nudges() holds the new values and the caller saves the preferences.
// pageLayout: the layout of the page shown, null when none is; printer: where a test print
// goes, null when no printer is available. Without either, there is no test print.
bool RunPrinterFineTuning(QWidget *parent, const TLabelLayoutRecord *pageLayout = nullptr,
                          QPrinter *printer = nullptr);
