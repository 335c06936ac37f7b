#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

#include "page/LabelLayout.h"

// The units the user sees lengths in.
enum class LengthUnit { Inches, Millimetres };

// A length of 1/1000 in as the user reads it: "2.625 in", "66.7 mm", with the decimal
// mark of the default locale.
QString formatLength(std::int64_t thousandths, LengthUnit unit);

// Why a sheet cannot be printed as described, one sentence a problem, lengths in the
// user's units; empty when the sheet is possible. Checked: sizes and counts above zero,
// margins not negative, pitches above zero and not smaller than the labels (labels would
// overlap), the last column and row on the paper (column and row gaps included), at most
// LabelLayout::MaxCells labels, a text area inside the label with room for text (the
// inset measured as LabelTextArea measures it), and a corner radius of at most half the
// label's smaller side.
QStringList sheetProblems(const LabelLayout &layout, LengthUnit unit);
