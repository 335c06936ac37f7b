#pragma once

#include <QLocale>
#include <QString>

#include <vector>

#include "catalog/SheetTemplate.h"

// One line of a sheet's description, with the same length in millimetres beside it
// (empty for lines without a length).
struct DescriptionLine
{
    QString text;
    QString millimetres;

    bool operator==(const DescriptionLine &) const = default;
};

// The description of a sheet: first the layout record's lines exactly as the layout
// table's entries have always been described (counts, sizes in inches, paper), each
// length with its millimetres beside it; then, for sheets that are products of a
// catalog, the product, its other part numbers, its kind, the pitches, a paper the
// record has no name for and a label shape other than a rectangle.
std::vector<DescriptionLine> describeSheet(const SheetTemplate &sheet, const QLocale &locale);

// x thousandths of an inch in millimetres with one decimal, rounded half away from zero,
// with the locale's decimal separator and the unit ("66.7 mm").
QString millimetresText(int thousandths, const QLocale &locale);

// True where labels are measured in inches: where the locale's measurement system is the
// US one or its paper is Letter.
bool measuresInInches(const QLocale &locale);

// A label's width x height in the locale's unit: "2.63 x 1.00 in" or "66.7 x 25.4 mm".
QString labelSizeText(const LabelLayout &layout, const QLocale &locale);

// The sheet's paper as the user knows it: Letter, A4, Letter Landscape, A4 Landscape,
// the template's paper name, or the page's size.
QString paperText(const SheetTemplate &sheet, const QLocale &locale);
