#pragma once

#include "platform/PrinterNudges.h"

// What the user measures on a calibration sheet held against a sheet of labels: how far
// the printed cross of the first label and of the last label lie from the real labels'
// top-left corners, in thousandths of an inch, right and down positive.
struct CalibrationOffsets
{
    int firstX = 0;
    int firstY = 0;
    int lastX = 0;
    int lastY = 0;

    bool operator==(const CalibrationOffsets &) const = default;
};

// The nudges that bring the print onto the labels, from the nudges the measured sheet was
// printed with. A cross printed d to the right of (below) its label must move d to the
// left (up), so the measured offsets are taken off: the first label gives the margins,
// and the change from the first label to the last one, spread over the columns - 1 and
// rows - 1 steps between them, gives the spacings. A layout of one column or one row has
// no such step: that spacing stays as it was. Each result is kept within -500 to 500.
PrinterNudges nudgesFromOffsets(const PrinterNudges &printedWith, const CalibrationOffsets &offsets,
                                int numberAcross, int numberDown);

// Millimetres measured on the sheet in thousandths of an inch, to the nearest.
int thousandthsFromMillimetres(double millimetres);
double millimetresFromThousandths(int thousandths);
