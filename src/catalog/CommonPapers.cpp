#include "catalog/CommonPapers.h"

#include <cstdlib>

const std::vector<PaperSize> &commonPaperSizes()
{
    static const std::vector<PaperSize> sizes = {
        {QStringLiteral("US-Letter"), QStringLiteral("US Letter"), 8500, 11000},
        {QStringLiteral("A4"), QStringLiteral("A4"), 8268, 11693},
        {QStringLiteral("US-Legal"), QStringLiteral("US Legal"), 8500, 14000},
        {QStringLiteral("US-Executive"), QStringLiteral("US Executive"), 7250, 10500},
        {QStringLiteral("A5"), QStringLiteral("A5"), 5827, 8268},
        {QStringLiteral("A6"), QStringLiteral("A6"), 4134, 5827},
        {QStringLiteral("A3"), QStringLiteral("A3"), 11693, 16535},
    };
    return sizes;
}

const PaperSize *findCommonPaper(const QString &id, std::int32_t width, std::int32_t height)
{
    for (const PaperSize &size : commonPaperSizes()) {
        if (size.id == id && size.width == width && size.height == height)
            return &size;
    }
    return nullptr;
}

std::int32_t layoutPaperCode(std::int32_t pageWidth, std::int32_t pageHeight)
{
    const auto near = [](std::int32_t a, std::int32_t b) { return std::llabs(qint64(a) - qint64(b)) <= 10; };
    const struct {
        std::int32_t width, height, code;
    } codes[] = {{8500, 11000, 0}, {8268, 11693, 1}, {11000, 8500, 2}, {11693, 8268, 3}};
    for (const auto &c : codes) {
        if (near(pageWidth, c.width) && near(pageHeight, c.height))
            return c.code;
    }
    return 4;
}
