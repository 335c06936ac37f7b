#pragma once

#include <QStringList>

// qlntool calibrate --layout NAME (--pdf OUT.pdf | --printer QUEUE) [--nudges TOP,LEFT,VERT,HORZ]
// Prints the calibration sheet of a layout (a table name or a catalog product) with the program's own printer
// geometry. Without --nudges the nudges stored in the preferences file are used. Throws
// QuillaneError with one line for the user on bad input or a failed print.
namespace QlnTool {
int calibrateLayout(const QStringList &args);
}
