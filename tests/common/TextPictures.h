#pragma once

#include <QImage>

#include <utility>
#include <vector>

// Comparing two pictures of the same text, as a reader would: where its lines lie and how
// much of its ink differs.
namespace TextPictures {

// The picture in grey levels, one pixel per device pixel (its device pixel ratio dropped).
QImage grey(const QImage &image);

// The rows of text: runs of pixel rows holding ink (darker than mid grey), as first and
// last row. The same runs in both pictures means the same lines in the same places.
std::vector<std::pair<int, int>> textRows(const QImage &grey);

// How far a grey picture is from a reference of the same size: the sum of the grey
// differences over the sum of the reference's ink (its darkness), so 1 is as far as a
// blank picture; 1 too when the reference holds no ink.
double difference(const QImage &grey, const QImage &reference);

// The most Difference between a label drawn on the page and the same label drawn by the
// editor over it. Both draw the same glyphs on the same pixel grid, so they can differ only
// in pixels that the label's edge cuts on a fractional ratio: at 1.5 up to 0.03 % of the
// ink, otherwise nothing. A picture shrunk by one pixel into the text rectangle moves the
// text beyond the dropped row and column (1.5 % of the ink where they fall in the margin,
// 40 % where they cut the words); one drawn at one pixel per pixel and blown up to a ratio
// of 1.5 or 2 differs by a third of the ink and more. Half a percent lies well clear of
// both.
constexpr double MostDifference = 0.005;

} // namespace TextPictures
