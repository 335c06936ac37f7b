#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// A named paper size of the template format, lengths in thousandths of an inch.
struct PaperSize
{
    QString id;   // "US-Letter", "A4"
    QString name; // "US Letter", "A4"
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The template format's table of paper sizes.
class PaperSizes
{
public:
    // The sizes shipped with the program's catalog.
    static const PaperSizes &builtIn();
    // Reads a paper-size file (Glabels-paper-sizes / Paper-size id name width height);
    // throws QuillaneError when it is not well-formed.
    static PaperSizes read(const QByteArray &xml);

    const std::vector<PaperSize> &sizes() const { return m_sizes; }
    const PaperSize *find(const QString &id) const;

    void add(PaperSize size) { m_sizes.push_back(std::move(size)); }

private:
    std::vector<PaperSize> m_sizes;
};

// The layout record's paper code for a page: 0 Letter, 1 A4, 2 Letter Landscape,
// 3 A4 Landscape (within 0.01 in), otherwise OtherPaperCode.
constexpr std::int32_t OtherPaperCode = 4;
std::int32_t paperCodeFor(std::int32_t pageWidth, std::int32_t pageHeight);
