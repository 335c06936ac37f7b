#pragma once

#include <vector>

#include "platform/PrinterNudges.h"
#include "page/PageGeometry.h"
#include "page/LabelLayout.h"

// What the print run needs to know of the printer's drawing surface: its resolution on
// each axis, where its printable area starts on the paper and how large it is, in printer
// pixels.
struct PrinterMetrics
{
    int dpiX = 600;
    int dpiY = 600;
    int offsetX = 0;
    int offsetY = 0;
    // The printable area's size; 0: the size of the device painted on. A preview, which
    // paints the printer's pixels scaled onto a smaller image, gives it.
    int width = 0;
    int height = 0;
};

// One cell on the printer page, in printer pixels relative to the top left of the
// printable area: (x, y) is where the label's top-left corner is printed, text its text
// rectangle as determinePrinterRectangles gives it.
struct PrinterCell
{
    int x = 0;
    int y = 0;
    CellRect text;
};

// Every cell of the layout on the printer page, element n for cell n (element 0 unused):
// the one construction the print run and the calibration sheet share. A layout with more
// cells than a page holds gives no cells.
std::vector<PrinterCell> determinePrinterCells(const LabelLayout &layout, const PrinterNudges &nudges,
                                               const PrinterMetrics &metrics);

// The text rectangle of every cell of the layout on the printer page, in printer pixels
// relative to the top left of the printable area: the cell's measured place on the
// paper, moved by the nudges (added in thousandths of an inch before converting) and by
// the printable area's offsets. Element n is cell n; element 0 is unused. The bottom
// reaches one tenth of an inch below the layout's textBottom so a last line that just
// touches it still prints. A layout with more cells than a page holds gives no cells.
std::vector<CellRect> determinePrinterRectangles(const LabelLayout &layout,
                                                 const PrinterNudges &nudges,
                                                 const PrinterMetrics &metrics);
