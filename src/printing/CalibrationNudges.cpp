#include "printing/CalibrationNudges.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLimit = 500;

int Kept(qint64 value)
{
    return int(std::clamp<qint64>(value, -kLimit, kLimit));
}

// The nudge to a pitch: the drift from the first label to the last, per step between
// them, rounded to the nearest thousandth (halves away from zero).
int Spacing(int printedWith, int first, int last, int count)
{
    if (count < 2)
        return printedWith;
    const double perStep = (double(last) - double(first)) / double(count - 1);
    return Kept(qint64(printedWith) - std::llround(perStep));
}

} // namespace

PrinterNudges NudgesFromOffsets(const PrinterNudges &printedWith, const CalibrationOffsets &offsets,
                                int numberAcross, int numberDown)
{
    PrinterNudges nudges;
    nudges.TopMarginNudge = Kept(qint64(printedWith.TopMarginNudge) - offsets.firstY);
    nudges.LeftMarginNudge = Kept(qint64(printedWith.LeftMarginNudge) - offsets.firstX);
    nudges.VerticalSpacing = Spacing(printedWith.VerticalSpacing, offsets.firstY, offsets.lastY, numberDown);
    nudges.HorizontalSpacing = Spacing(printedWith.HorizontalSpacing, offsets.firstX, offsets.lastX, numberAcross);
    return nudges;
}

int ThousandthsFromMillimetres(double millimetres)
{
    const double thousandths = millimetres * 1000.0 / 25.4;
    if (!std::isfinite(thousandths))
        return 0;
    return int(std::llround(qBound(-1.0e9, thousandths, 1.0e9)));
}

double MillimetresFromThousandths(int thousandths)
{
    return double(thousandths) * 25.4 / 1000.0;
}
