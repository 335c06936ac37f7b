#include "platform/LengthConversion.h"

#include <cmath>

namespace {

// Literal suffix L keeps each constant at its nearest 80-bit value.
constexpr long double kThousandth = 0.001L;
constexpr long double kHundredth = 0.01L;
constexpr long double kFiveThousandth = 0.0002L;
constexpr long double kOneNinetySixth = 1.0L / 96.0L;

int Truncate(long double value)
{
    return static_cast<int>(std::trunc(value));
}

// volatile keeps each intermediate product rounded to the 64-bit significand, in the
// order written, whatever the optimiser would like to fold.
int Scaled(long double v, long double factor, long double resolution)
{
    volatile long double product = v * factor;
    volatile long double result = product * resolution;
    return Truncate(result);
}

} // namespace

int ScreenPixels(int x, int ppi)
{
    return Scaled(x, kThousandth, ppi);
}

int DesignPixels(int n, int ppi)
{
    if (ppi == 96)
        return n;
    return Scaled(n, kOneNinetySixth, ppi);
}

int Magnify(int v, int magnification)
{
    volatile long double factor = static_cast<long double>(magnification) * kHundredth;
    volatile long double result = static_cast<long double>(v) * factor;
    return Truncate(result);
}

int PrinterPixels(int v, int d)
{
    return Scaled(v, kThousandth, d);
}

int MiniaturePixels(int v, int ppi)
{
    return Scaled(v, kFiveThousandth, ppi);
}
