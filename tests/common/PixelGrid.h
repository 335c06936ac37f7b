#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QRgb>

#include <functional>
#include <vector>

// Reading drawings and their pictures on a pixel grid: where a drawing's rectangles cross a
// line, and where ink lies along a row of pixels.
namespace PixelGrid {

// A stretch of a line, [from, to).
struct Span
{
    double from;
    double to;
};

// Where the rectangles cross the line y = row, left to right, merged where they touch or
// overlap.
std::vector<Span> spansAlong(const std::vector<QRectF> &rectangles, double row);

// Pixels in a row, [start, end()).
struct Run
{
    int start;
    int length;
    int end() const { return start + length; }
};

// The runs of pixels along row y that are ink.
std::vector<Run> runsAlong(const QImage &image, int y, const std::function<bool(QRgb)> &isInk);
// The runs of dark pixels (darker than mid grey) along row y.
std::vector<Run> darkRuns(const QImage &image, int y);
// The smallest rectangle holding every dark pixel; empty when there is none.
QRect darkBounds(const QImage &image);

} // namespace PixelGrid
