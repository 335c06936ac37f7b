/*
 * Test helpers that read geometry and pixels: spansAlong cuts rectangles along one row and merges
 * them, runsAlong groups neighbouring ink pixels of a row, and darkRuns and darkBounds both judge
 * ink with isDark, a grey level below 128.
 */
#include "common/PixelGrid.h"

#include <algorithm>

namespace PixelGrid {

namespace {

bool isDark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

} // namespace

std::vector<Span> spansAlong(const std::vector<QRectF> &rectangles, double row)
{
    std::vector<Span> spans;
    for (const QRectF &rect : rectangles) {
        // Half-open in y: a rectangle from 10 to 20 covers row 10 but not row 20.
        if (rect.top() <= row && row < rect.bottom())
            spans.push_back({rect.left(), rect.right()});
    }
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.from < b.from; });
    std::vector<Span> merged;
    for (const Span &span : spans) {
        // Sorted by start, a span that begins at or within 1e-9 of the last merged end joins it,
        // so [0,5) and [5,8) become [0,8).
        if (!merged.empty() && span.from <= merged.back().to + 1e-9)
            merged.back().to = std::max(merged.back().to, span.to);
        else
            merged.push_back(span);
    }
    return merged;
}

std::vector<Run> runsAlong(const QImage &image, int y, const std::function<bool(QRgb)> &isInk)
{
    std::vector<Run> runs;
    for (int x = 0; x < image.width(); ++x) {
        if (!isInk(image.pixel(x, y)))
            continue;
        // A pixel at the current run's end lengthens that run; after a gap a new run of length 1
        // starts.
        if (!runs.empty() && runs.back().end() == x)
            ++runs.back().length;
        else
            runs.push_back({x, 1});
    }
    return runs;
}

std::vector<Run> darkRuns(const QImage &image, int y)
{
    return runsAlong(image, y, isDark);
}

QRect darkBounds(const QImage &image)
{
    // Grey and colour pictures alike, read as 32-bit pixels.
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    int left = pixels.width();
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (!isDark(line[x]))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    // right stays -1 only when no pixel was dark, which gives an empty QRect.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace PixelGrid
