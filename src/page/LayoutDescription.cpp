/*
 * Formats layout values for display. inchesText turns thousandths of an inch into inches with two
 * decimals and the locale's decimal point, rounding half away from zero. describeLayoutRecord
 * builds one "label  :  value" line per field shown, adding the paper size only for codes 0 to 3.
 */
#include "page/LayoutDescription.h"

#include <QLocale>

#include <cstdlib>

#include "page/LayoutTable.h"

namespace {

// Rounds v (in units) half away from zero to a multiple of step.
long long roundTo(long long v, long long step)
{
    // For v = -1235 and step 10: (1235 + 5) / 10 * 10 = 1240, and the result is -1240, so halves
    // go away from zero.
    const long long magnitude = (std::llabs(v) + step / 2) / step * step;
    return v < 0 ? -magnitude : magnitude;
}

} // namespace

QString inchesText(int thousandths, const QLocale &locale)
{
    // Widened to long long so llabs of the most negative int cannot overflow.
    long long v = thousandths;
    long long whole = std::llabs(v) / 1000;
    // Six integer digits give step 100 and seven give step 1000: 123456789 becomes "123456.80" and
    // 2147483647 becomes "2147484.00", seven significant digits each.
    if (whole >= 100000) {
        // Only seven significant digits are kept; the rest are written as zeros.
        const int integerDigits = static_cast<int>(QString::number(whole).size());
        long long step = 1;
        for (int i = 0; i < 3 - (7 - integerDigits); ++i)
            step *= 10;
        v = roundTo(v, step);
    } else {
        // Rounds to hundredths: 1234 gives "1.23" and 1235 gives "1.24".
        v = roundTo(v, 10);
    }
    const long long magnitude = std::llabs(v);
    const long long hundredths = magnitude / 10;
    // The sign comes from the rounded value, so -5 rounds to -10 and shows "-0.01", while -4
    // rounds to 0 and shows "0.00" without a sign.
    return (v < 0 ? QStringLiteral("-") : QString()) + QString::number(hundredths / 100)
           + locale.decimalPoint() + QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QStringList describeLayoutRecord(const LabelLayout &layout, const QLocale &locale)
{
    QStringList lines{
        QStringLiteral("Number Across  :  ") + QString::number(layout.numberAcross),
        QStringLiteral("Number Down  :  ") + QString::number(layout.numberDown),
        QStringLiteral("Label Width  :  ") + inchesText(layout.labelWidth, locale) + QStringLiteral(" inches"),
        QStringLiteral("Label Height  :  ") + inchesText(layout.labelHeight, locale) + QStringLiteral(" inches"),
        QStringLiteral("Left Margin  :  ") + inchesText(layout.leftMargin, locale) + QStringLiteral(" inches"),
        QStringLiteral("Top Margin  :  ") + inchesText(layout.topMargin, locale) + QStringLiteral(" inches"),
    };
    static const char *const Papers[] = {"Letter", "A4", "Letter Landscape", "A4 Landscape"};
    // Indexes Papers directly, so any code outside 0 to 3 leaves out the paper size line instead
    // of reading past the array.
    if (layout.paperSize >= 0 && layout.paperSize <= 3)
        lines.append(QStringLiteral("Paper Size  :  ") + QLatin1String(Papers[layout.paperSize]));
    return lines;
}
