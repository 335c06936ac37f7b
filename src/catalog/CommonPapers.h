#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "catalog/PaperSizes.h"

// The paper sizes the layout designer offers by name, with the template format's ids,
// lengths in thousandths of an inch as the template format's own figures convert
// (210 mm = 8268).
const std::vector<PaperSize> &commonPaperSizes();

// The common size with that id and exactly these dimensions, or nothing.
const PaperSize *findCommonPaper(const QString &id, std::int32_t width, std::int32_t height);

// The layout record's paper code for a page: 0 Letter, 1 A4, 2 Letter Landscape,
// 3 A4 Landscape (within 0.01 in), otherwise 4.
std::int32_t layoutPaperCode(std::int32_t pageWidth, std::int32_t pageHeight);
