#pragma once

#include <QStringList>

#include <memory>

#include "platform/PrinterNudges.h"

class QPrinter;
struct TLabelLayoutRecord;

// qlntool print FILE (--pdf OUT.pdf | --printer QUEUE) [--labels 1,3,5-9] [--copies N]
//               [--nudges TOP,LEFT,VERT,HORZ]
// Prints a label page file with the program's own geometry and print loop. Without
// --nudges the nudges stored in the preferences file are used. Throws QuillaneError
// with one line for the user on bad input or a failed print.
namespace QlnTool {
int PrintPageFile(const QStringList &args);
// The labels of a --labels value ("1,3,5-9") for a page of labelsPerPage cells.
QList<int> ParseLabels(const QString &text, int labelsPerPage);

// Shared by the commands that print.
int WholeNumber(const QString &text, const QString &what);
// The nudges of the preferences file.
PrinterNudges StoredNudges();
// "TOP,LEFT,VERT,HORZ", each within -500 to 500.
PrinterNudges ParseNudges(const QString &text);
// A PDF file (600 dpi, no margins) or a print queue, its paper the layout's page size.
std::unique_ptr<QPrinter> MakePrinter(const QString &pdf, const QString &queue, const TLabelLayoutRecord &layout);
}
