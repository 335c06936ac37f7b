/*
 * Turns offsets measured on a calibration sheet into printer nudges, and converts measurements
 * between millimetres and thousandths of an inch.
 */
#include "printing/CalibrationNudges.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

constexpr int NudgeLimit = 500;

int kept(qint64 value)
{
    // Clamped in 64 bits, so the subtraction before it cannot overflow an int.
    return int(std::clamp<qint64>(value, -NudgeLimit, NudgeLimit));
}

// The nudge to a pitch: the drift from the first label to the last, per step between
// them, rounded to the nearest thousandth (halves away from zero).
int spacing(int printedWith, int first, int last, int count)
{
    if (count < 2)
        return printedWith;
    // With the first label at 10 and the last at 40 over 4 labels, each step is 10, so the nudge
    // becomes printedWith - 10. A step of 2.5 rounds to 3.
    const double perStep = (double(last) - double(first)) / double(count - 1);
    return kept(qint64(printedWith) - std::llround(perStep));
}

} // namespace

PrinterNudges nudgesFromOffsets(const PrinterNudges &printedWith, const CalibrationOffsets &offsets,
                                int numberAcross, int numberDown)
{
    PrinterNudges nudges;
    nudges.topMarginNudge = kept(qint64(printedWith.topMarginNudge) - offsets.firstY);
    nudges.leftMarginNudge = kept(qint64(printedWith.leftMarginNudge) - offsets.firstX);
    nudges.verticalSpacing = spacing(printedWith.verticalSpacing, offsets.firstY, offsets.lastY, numberDown);
    nudges.horizontalSpacing = spacing(printedWith.horizontalSpacing, offsets.firstX, offsets.lastX, numberAcross);
    return nudges;
}

int thousandthsFromMillimetres(double millimetres)
{
    const double thousandths = millimetres * 1000.0 / 25.4;
    if (!std::isfinite(thousandths))
        return 0;
    // 1 mm is 39.37 thousandths and gives 39. NaN and infinities give 0, and the bound keeps the
    // result within an int.
    return int(std::llround(qBound(-1.0e9, thousandths, 1.0e9)));
}

double millimetresFromThousandths(int thousandths)
{
    return double(thousandths) * 25.4 / 1000.0;
}
