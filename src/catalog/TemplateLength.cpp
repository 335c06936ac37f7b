#include "catalog/TemplateLength.h"

#include <algorithm>

#include "catalog/TemplateReader.h"

namespace {

// Thousandths of an inch per unit of the template format, as a fraction.
struct LengthUnit
{
    QLatin1StringView name;
    std::uint64_t numerator;
    std::uint64_t denominator;
};
constexpr LengthUnit LengthUnits[] = {
    {QLatin1StringView("pt"), 125, 9},     // 1000 / 72
    {QLatin1StringView("in"), 1000, 1},    //
    {QLatin1StringView("mm"), 5000, 127},  // 1000 / 25.4
    {QLatin1StringView("cm"), 50000, 127}, // 1000 / 2.54
    {QLatin1StringView("pc"), 500, 3},     // 12 pt
};

// The longest length accepted, 1000 in: no label sheet comes near it.
constexpr std::int32_t MaxLength = 1000 * 1000;
// Digits before the point a length may have (the longest, 72000 pt, has five).
constexpr int MaxIntegerDigits = 6;
// Digits after the point that are kept. A length exactly half-way between two thousandths
// has at most five decimals (in cm), so cutting off later digits never changes how it
// rounds; with six digits before the point the product with a unit's numerator stays
// below 2^64.
constexpr int KeptDecimals = 8;
constexpr std::uint64_t KeptDecimalsScale = 100'000'000;

} // namespace

std::optional<ExactLength> parseExactLength(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'+')
        ++i;
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const qsizetype integerBegin = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    const QStringView integerPart = text.mid(integerBegin, i - integerBegin);
    QStringView fractionPart;
    if (i < text.size() && text[i] == u'.') {
        const qsizetype fractionBegin = ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        fractionPart = text.mid(fractionBegin, i - fractionBegin);
    }
    if (integerPart.isEmpty() && fractionPart.isEmpty())
        return std::nullopt;
    qint64 exponent = 0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        bool negative = false;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            negative = text[j++] == u'-';
        if (j >= text.size() || !isDigit(text[j]))
            return std::nullopt;
        for (; j < text.size() && isDigit(text[j]); ++j)
            exponent = std::min<qint64>(exponent * 10 + (text[j].unicode() - u'0'), 100'000);
        if (negative)
            exponent = -exponent;
        i = j;
    }
    const QStringView unitName = text.mid(i).trimmed();
    const LengthUnit *unit = nullptr;
    if (unitName.isEmpty()) {
        unit = &LengthUnits[0];
    } else {
        for (const LengthUnit &candidate : LengthUnits) {
            if (unitName.compare(candidate.name, Qt::CaseInsensitive) == 0)
                unit = &candidate;
        }
    }
    if (!unit)
        return std::nullopt;

    // The digits without leading zeros and the number of them before the point.
    qsizetype skipped = 0;
    const qsizetype digitCount = integerPart.size() + fractionPart.size();
    const auto digitAt = [&](qsizetype index) {
        return index < integerPart.size() ? integerPart[index] : fractionPart[index - integerPart.size()];
    };
    while (skipped < digitCount && digitAt(skipped) == u'0')
        ++skipped;
    if (skipped == digitCount)
        return ExactLength{0, 1};
    const qint64 beforePoint = qint64(integerPart.size()) - skipped + exponent;
    if (beforePoint > MaxIntegerDigits)
        return std::nullopt;
    const qint64 keptDigits = beforePoint + KeptDecimals;
    std::uint64_t scaled = 0; // the length x 10^KeptDecimals, in the unit
    for (qint64 n = 0; n < keptDigits; ++n) {
        const qsizetype index = skipped + n;
        scaled = scaled * 10 + (index < digitCount ? std::uint64_t(digitAt(index).unicode() - u'0') : 0);
    }
    return ExactLength{scaled * unit->numerator, KeptDecimalsScale * unit->denominator};
}

std::optional<std::int32_t> rounded(const ExactLength &length, std::uint64_t factor)
{
    const std::uint64_t numerator = length.numerator * factor;
    std::uint64_t quotient = numerator / length.denominator;
    if (2 * (numerator % length.denominator) >= length.denominator)
        ++quotient;
    if (quotient > std::uint64_t(MaxLength) * factor)
        return std::nullopt;
    return std::int32_t(quotient);
}


std::optional<std::int32_t> parseTemplateLength(const QString &text)
{
    const std::optional<ExactLength> exact = parseExactLength(text);
    if (!exact)
        return std::nullopt;
    return rounded(*exact);
}
