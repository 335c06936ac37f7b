#pragma once

#include <cstdint>

#include "page/LabelLayout.h"

// A label's text area as insets from the rectangle text may fill: the label's own
// rectangle, or for an elliptical label the rectangle of the label's proportions
// inscribed in the ellipse (its corners on the ellipse). Template files give one inset
// for all four sides this way; the layout record holds the text rectangle itself.
struct TextInsets
{
    std::int32_t top = 0; // 1/1000 in, each
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;

    std::int32_t smallest() const;
    bool allEqual() const { return top == left && left == bottom && bottom == right; }
    bool operator==(const TextInsets &) const = default;
};

// How far the inscribed rectangle lies inside an elliptical label along a side of this
// length (1/1000 in): length (1 - 1/sqrt 2) / 2, rounded; 0 for rectangles.
std::int32_t inscribedOffset(const LabelLayout &layout, std::int32_t length);

// Sets the text rectangle of the layout's label (size and shape already set) to the
// same inset on every side.
void setTextInset(LabelLayout &layout, std::int32_t inset);

// The insets of the layout's text rectangle.
TextInsets textInsets(const LabelLayout &layout);
