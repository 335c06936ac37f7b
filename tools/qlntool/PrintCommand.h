#pragma once

#include <QStringList>

#include <functional>
#include <map>
#include <memory>

#include "platform/PrinterNudges.h"
#include "printing/PrintProgress.h"

class QPrinter;
struct PrintDocument;

// qlntool print FILE (--pdf OUT.pdf | --printer QUEUE) [--labels 1,3,5-9] [--copies N]
//               [--nudges TOP,LEFT,VERT,HORZ]
// Prints a label page file with the program's own geometry and print loop, on the paper
// of its layout. Without --nudges the nudges stored in the preferences file are used.
// Throws QuillaneError with one line for the user on bad input (also when every chosen
// label is empty) or a failed print.
namespace QlnTool {
int printPageFile(const QStringList &args);
// The labels of a --labels value ("1,3,5-9") for a page of labelsPerPage cells.
QList<int> parseLabels(const QString &text, int labelsPerPage);

// The "--name value" pairs of args from index from on: each calls its option's handler
// with the value; an unknown option or a missing value fails with one line.
using OptionHandlers = std::map<QString, std::function<void(const QString &value)>>;
void readOptions(const QStringList &args, int from, const OptionHandlers &handlers);
// Shared with calibrate: a whole number, else "WHAT must be a whole number: TEXT".
int wholeNumber(const QString &text, const QString &what);
// The nudges in the program's preferences file (iniFileName(): beside the program when it
// is portable, else under $XDG_CONFIG_HOME/quillane), 0 where missing.
PrinterNudges storedNudges();
// A --nudges value TOP,LEFT,VERT,HORZ, each within -500 to 500.
PrinterNudges parseNudges(const QString &text);
// The printer for --pdf OUT.pdf (600 dpi, whole page printable) or --printer QUEUE. The
// print run sets the paper from the layout.
std::unique_ptr<QPrinter> outputPrinter(const QString &pdf, const QString &queue);
// The document to --pdf OUT.pdf (600 dpi, whole page printable, written through
// PdfExport: a failed or interrupted run leaves no part of a file under that name) or
// to --printer QUEUE. Cancelled when progress says so.
PrintOutcome printDocumentTo(const PrintDocument &document, const QString &pdf, const QString &queue,
                             const PrintProgress &progress = {});
}
