/*
 * Converts between a layout's text rectangle and insets, measured from the label's edges or, for
 * an ellipse, from the inscribed rectangle. setTextInset writes the rectangle from one inset and
 * textInsets reads four back; both add inscribedOffset and clamp wide sums to 32 bits.
 */
#include "catalog/LabelTextArea.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// Records read from files may hold any values: the sums are taken wide and clamped.
std::int32_t clamped(qint64 value)
{
    return std::int32_t(std::clamp<qint64>(value, INT32_MIN, INT32_MAX));
}

} // namespace

std::int32_t TextInsets::smallest() const
{
    return std::min({top, left, bottom, right});
}

std::int32_t inscribedOffset(const LabelLayout &layout, std::int32_t length)
{
    if (!layout.isEllipse() || length <= 0)
        return 0;
    // A side of 1000 gives 1000 × 0.2929 / 2 = 146.4, so 146.
    return std::int32_t(std::llround(double(length) * (1.0 - 1.0 / std::numbers::sqrt2) / 2.0));
}

void setTextInset(LabelLayout &layout, std::int32_t inset)
{
    const qint64 x = qint64(inscribedOffset(layout, layout.labelWidth)) + inset;
    const qint64 y = qint64(inscribedOffset(layout, layout.labelHeight)) + inset;
    layout.textLeft = clamped(x);
    // Right and bottom are coordinates from the label's left and top, so each is the size less
    // offset and inset.
    layout.textRight = clamped(layout.labelWidth - x);
    layout.textTop = clamped(y);
    layout.textBottom = clamped(layout.labelHeight - y);
}

TextInsets textInsets(const LabelLayout &layout)
{
    const qint64 x = inscribedOffset(layout, layout.labelWidth);
    const qint64 y = inscribedOffset(layout, layout.labelHeight);
    return {clamped(layout.textTop - y), clamped(layout.textLeft - x),
            clamped(qint64(layout.labelHeight) - y - layout.textBottom),
            clamped(qint64(layout.labelWidth) - x - layout.textRight)};
}
