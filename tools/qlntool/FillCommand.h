#pragma once

#include <QStringList>

// qlntool fill MODEL.QLN --list ADDRESSES.csv (--pdf OUT.pdf | --printer QUEUE | --pages DIR)
//              [--start N] [--copies N] [--nudges TOP,LEFT,VERT,HORZ]
// Fills the labels from an address list with label 1 of the model page as the model,
// starting at label N of the first sheet, and prints the sheets or writes one label page
// file per sheet (MODEL-001.QLN, ...). Warnings go to standard error, one line each;
// bad input throws QuillaneError with one line for the user.
namespace QlnTool {
int fillFromList(const QStringList &args);
}
