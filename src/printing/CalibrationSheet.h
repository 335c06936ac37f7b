#pragma once

#include "platform/PrinterNudges.h"
#include "printing/PrintGeometry.h"
#include "printing/PrintPage.h"
#include "page/LabelLayout.h"

class QPainter;
class QPrinter;

// The calibration sheet of a layout: for every label its outline (labelWidth x labelHeight,
// an ellipse for round labels, corners rounded by the layout's radius) and its text
// rectangle in thin lines, a small cross at its top-left corner with the label's number
// beside it, rulers in hundredths of an inch and in millimetres from the paper's corner
// along the top and left edges, and a line naming the layout and the nudges. The labels are placed by determinePrinterCells, the construction the print
// run uses, so held against a sheet of labels the sheet shows where a print with these
// nudges really lands.
namespace CalibrationSheet {

// How far the rulers reach into the page from the printable area's top and left edges,
// and the arms of each label's cross, in inches.
constexpr double RulerDepth = 0.27;
constexpr double CrossArm = 0.1;

// Paints the sheet on a painter begun on a page of a device with these metrics.
void paint(QPainter &painter, const PrinterMetrics &metrics, const LabelLayout &layout,
           const PrinterNudges &nudges);

// The sheet as a print document of one sheet on the layout's paper.
PrintDocument document(const LabelLayout &layout, const PrinterNudges &nudges);

// The document on the printer. Failures as printDocumentOn.
void printOn(QPrinter &printer, const LabelLayout &layout, const PrinterNudges &nudges);

} // namespace CalibrationSheet
