#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

// A length of the label template format held exactly: numerator / denominator thousandths
// of an inch, so that a length half-way between two thousandths rounds the same whatever
// its unit. Used by the template reader; parseTemplateLength (TemplateReader.h) is the
// public face.
struct ExactLength
{
    std::uint64_t numerator = 0;
    std::uint64_t denominator = 1;

    double thousandths() const { return double(numerator) / double(denominator); }
};

// A number with an optional unit (pt, in, mm, cm, pc; none: points), at most 1000 in;
// nothing for anything else.
std::optional<ExactLength> parseExactLength(QStringView text);

// factor x length in thousandths, rounded half away from zero (lengths are never
// negative); nothing when over factor x 1000 in.
std::optional<std::int32_t> rounded(const ExactLength &length, std::uint64_t factor = 1);
