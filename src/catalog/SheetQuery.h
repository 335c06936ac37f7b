#pragma once

#include <QString>

#include <vector>

// What the user typed into the sheet search, taken apart into terms that must all match.
// A term is a word (matched where a word of a sheet's text starts) or a label size the
// user wrote in inches or millimetres, which may take several words ("2 5/8", "63.5 x 38.1").
class SheetQuery
{
public:
    // One reading of a typed size, in thousandths of an inch. A single length matches a
    // label whose width or height lies within its tolerance; a pair needs both, either
    // way round.
    struct Size
    {
        double first = 0;
        double firstTolerance = 0;
        double second = -1; // negative: a single length
        double secondTolerance = 0;

        bool matches(double width, double height) const;
    };

    struct Term
    {
        // Lower case; empty for a size written with a unit or a fraction, which matches
        // by size only, unless it is a pair typed as one word ("5x9", part of names too).
        // A plain decimal ("2.625", or a part number such as "3274.1") is a size and its
        // text too.
        QString text;
        // The readings of a size: a length without a unit is tried as inches and as
        // millimetres. Empty for a plain word.
        std::vector<Size> sizes;
    };

    explicit SheetQuery(const QString &typed);

    const std::vector<Term> &terms() const { return m_terms; }
    bool isEmpty() const { return m_terms.empty(); }

    // Tolerances: 0.01 in for inches, 0.3 mm for millimetres (in thousandths of an inch).
    static constexpr double InchTolerance = 10.0;
    static constexpr double MillimetreTolerance = 0.3 / 25.4 * 1000.0;

private:
    std::vector<Term> m_terms;
};
