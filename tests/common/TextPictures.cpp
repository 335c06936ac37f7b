/*
 * Tools for comparing two grey pictures of text: the bands of rows that hold ink, and the grey
 * difference weighted by the reference's ink.
 */
#include "common/TextPictures.h"

#include <cstdlib>

namespace TextPictures {

QImage grey(const QImage &image)
{
    QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    grey.setDevicePixelRatio(1.0);
    return grey;
}

std::vector<std::pair<int, int>> textRows(const QImage &grey)
{
    std::vector<std::pair<int, int>> rows;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *line = grey.constScanLine(y);
        bool ink = false;
        for (int x = 0; x < grey.width() && !ink; ++x)
            ink = line[x] < 128;
        // Ink on rows 3, 4 and 6 gives the bands (3,4) and (6,6): a band grows only when ink
        // appears on the very next row.
        if (ink && !rows.empty() && rows.back().second == y - 1)
            rows.back().second = y;
        else if (ink)
            rows.emplace_back(y, y);
    }
    return rows;
}

double difference(const QImage &grey, const QImage &reference)
{
    // Pictures of different sizes count as fully apart.
    if (grey.size() != reference.size())
        return 1.0;
    double difference = 0;
    double ink = 0;
    for (int y = 0; y < reference.height(); ++y) {
        const uchar *p = grey.constScanLine(y);
        const uchar *r = reference.constScanLine(y);
        for (int x = 0; x < reference.width(); ++x) {
            difference += std::abs(int(p[x]) - int(r[x]));
            // Each reference pixel adds its darkness, 255 minus its grey, so white pixels add
            // nothing.
            ink += 255 - r[x];
        }
    }
    return ink > 0 ? difference / ink : 1.0;
}

} // namespace TextPictures
