/*
 * Checks five length conversions, each a function of a value and a resolution or percentage,
 * against a fixed table of expected integer results. A second test sweeps a range of values to
 * prove that a 100% zoom leaves every one unchanged.
 */
#include <gtest/gtest.h>

#include "platform/LengthConversion.h"

namespace {

// One row of the table; what labels a failure and convert is called with value and resolution.
struct ConversionCase
{
    const char *what;
    int (*convert)(int, int);
    int value;
    int resolution;
    int expected;
};

// The published figures: an exact product comes out one pixel low because 0.001, 0.01
// and 0.0002 are held slightly below their true values in 80-bit precision.
const ConversionCase Cases[] = {
    {"screen 1000 at 96", screenPixels, 1000, 96, 95},
    {"screen 2625 at 96", screenPixels, 2625, 96, 251},
    {"screen 500 at 96", screenPixels, 500, 96, 47},
    {"screen 2625 at 120", screenPixels, 2625, 120, 314},
    {"screen 500 at 120", screenPixels, 500, 120, 59},
    {"screen 0", screenPixels, 0, 96, 0},
    {"printer 1000 at 600", printerPixels, 1000, 600, 599},
    {"printer 2750 at 600", printerPixels, 2750, 600, 1649},
    {"printer 500 at 600", printerPixels, 500, 600, 299},
    {"printer 1000 at 300", printerPixels, 1000, 300, 299},
    {"printer 8500 at 300", printerPixels, 8500, 300, 2550},
    {"printer 188 at 600", printerPixels, 188, 600, 112},
    {"printer -500 at 600 truncates toward zero", printerPixels, -500, 600, -299},
    {"printer 510 at 600", printerPixels, 510, 600, 306},
    {"miniature 8500", miniaturePixels, 8500, 96, 163},
    {"miniature 11000", miniaturePixels, 11000, 96, 211},
    {"miniature 1000", miniaturePixels, 1000, 96, 19},
    {"miniature 2750", miniaturePixels, 2750, 96, 52},
    {"applyZoom 100 at 60%", applyZoom, 100, 60, 59},
    {"applyZoom 251 at 90%", applyZoom, 251, 90, 225},
    {"applyZoom 251 at 100% is unchanged", applyZoom, 251, 100, 251},
    {"applyZoom 2 at 90%", applyZoom, 2, 90, 1},
    {"design 15 at 96 is unchanged", designPixels, 15, 96, 15},
    {"design 2 at 120", designPixels, 2, 120, 2},
    {"design 96 at 120", designPixels, 96, 120, 120},
};

// The table shows designPixels returning its value unchanged at 96 and scaling 96 to 120 at a
// resolution of 120.
TEST(LengthConversion, PublishedFigures)
{
    for (const ConversionCase &c : Cases)
        EXPECT_EQ(c.convert(c.value, c.resolution), c.expected) << c.what;
}

TEST(LengthConversion, MagnifyAtFullSizeNeverChangesALength)
{
    // ASSERT stops at the first wrong value, so a broken conversion reports one line rather than
    // thousands.
    for (int v = -3000; v <= 3000; ++v)
        ASSERT_EQ(applyZoom(v, 100), v) << v;
}

} // namespace
