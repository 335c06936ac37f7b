#pragma once

#include <QStringList>

// qlntool print FILE (--pdf OUT.pdf | --printer QUEUE) [--labels 1,3,5-9] [--copies N]
//               [--nudges TOP,LEFT,VERT,HORZ]
// Prints a label page file with the program's own geometry and print loop. Without
// --nudges the nudges stored in the preferences file are used. Throws QuillaneError
// with one line for the user on bad input or a failed print.
namespace QlnTool {
int PrintPageFile(const QStringList &args);
// The labels of a --labels value ("1,3,5-9") for a page of labelsPerPage cells.
QList<int> ParseLabels(const QString &text, int labelsPerPage);
}
