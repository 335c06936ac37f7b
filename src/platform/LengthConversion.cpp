#include "platform/LengthConversion.h"

#include <cmath>

namespace {

// Literal suffix L keeps each constant at its nearest 80-bit value.
constexpr long double Thousandth = 0.001L;
constexpr long double Hundredth = 0.01L;
constexpr long double FiveThousandth = 0.0002L;
constexpr long double OneNinetySixth = 1.0L / 96.0L;

int truncate(long double value)
{
    return static_cast<int>(std::trunc(value));
}

// volatile keeps each intermediate product rounded to the 64-bit significand, in the
// order written, whatever the optimiser would like to fold.
int scaled(long double v, long double factor, long double resolution)
{
    volatile long double product = v * factor;
    volatile long double result = product * resolution;
    return truncate(result);
}

} // namespace

int screenPixels(int x, int ppi)
{
    return scaled(x, Thousandth, ppi);
}

int designPixels(int n, int ppi)
{
    if (ppi == 96)
        return n;
    return scaled(n, OneNinetySixth, ppi);
}

int applyZoom(int v, int zoom)
{
    volatile long double factor = static_cast<long double>(zoom) * Hundredth;
    volatile long double result = static_cast<long double>(v) * factor;
    return truncate(result);
}

int printerPixels(int v, int d)
{
    return scaled(v, Thousandth, d);
}

int miniaturePixels(int v, int ppi)
{
    return scaled(v, FiveThousandth, ppi);
}
