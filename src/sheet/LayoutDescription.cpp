/*
 * Turns a layout record into the text lines the chooser shows: both counts, four lengths in
 * inches, and a paper name when the code is known. Lengths arrive in thousandths of an inch and
 * are written with two decimals, using the locale's decimal point.
 */
#include "sheet/LayoutDescription.h"

#include <QLocale>

#include <cstdlib>

#include "sheet/TLabelLayoutTable.h"

namespace {

// Rounds v (in units) half away from zero to a multiple of step.
long long RoundTo(long long v, long long step)
{
    // Example: RoundTo(-1235, 10) computes (1235 + 5) / 10 * 10 = 1240 and returns -1240.
    const long long magnitude = (std::llabs(v) + step / 2) / step * step;
    return v < 0 ? -magnitude : magnitude;
}

} // namespace

QString InchesText(int thousandths, const QLocale &locale)
{
    long long v = thousandths;
    long long whole = std::llabs(v) / 1000;
    // At six or more whole digits, step is 10^(digits - 4). For 123456789, step is 100, giving
    // 123456800 and the text 123456.80, which has seven significant digits.
    if (whole >= 100000) {
        // Only seven significant digits are kept; the rest are written as zeros.
        const int integerDigits = static_cast<int>(QString::number(whole).size());
        long long step = 1;
        for (int i = 0; i < 3 - (7 - integerDigits); ++i)
            step *= 10;
        v = RoundTo(v, step);
    } else {
        // Below that, rounds to hundredths: 1234 gives 1.23, 1235 gives 1.24, and -5 gives -0.01.
        v = RoundTo(v, 10);
    }
    const long long magnitude = std::llabs(v);
    const long long hundredths = magnitude / 10;
    // The sign is prepended separately and the fraction is zero-padded, so 5 hundredths reads
    // 0.05.
    return (v < 0 ? QStringLiteral("-") : QString()) + QString::number(hundredths / 100)
           + locale.decimalPoint() + QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QStringList DescribeLayoutRecord(const TLabelLayoutRecord &layout, const QLocale &locale)
{
    QStringList lines{
        QStringLiteral("Number Across  :  ") + QString::number(layout.NumberAcross),
        QStringLiteral("Number Down  :  ") + QString::number(layout.NumberDown),
        QStringLiteral("Label Width  :  ") + InchesText(layout.LabelWidth, locale) + QStringLiteral(" inches"),
        QStringLiteral("Label Height  :  ") + InchesText(layout.LabelHeight, locale) + QStringLiteral(" inches"),
        QStringLiteral("Left Margin  :  ") + InchesText(layout.LeftMargin, locale) + QStringLiteral(" inches"),
        QStringLiteral("Top Margin  :  ") + InchesText(layout.TopMargin, locale) + QStringLiteral(" inches"),
    };
    static const char *const kPapers[] = {"Letter", "A4", "Letter Landscape", "A4 Landscape"};
    // Paper codes outside 0 to 3 simply add no Paper Size line.
    if (layout.PaperSize >= 0 && layout.PaperSize <= 3)
        lines.append(QStringLiteral("Paper Size  :  ") + QLatin1String(kPapers[layout.PaperSize]));
    return lines;
}

std::optional<QStringList> DescribeLayout(const TLabelLayoutTable &table, const QString &name)
{
    // The first 1-based entry whose name matches wins, described in the default locale.
    for (int i = 1; i <= table.LayoutCount(); ++i) {
        if (SameLayoutName(table.Layout(i).LayoutName, name))
            return DescribeLayoutRecord(table.Layout(i), QLocale());
    }
    return std::nullopt;
}
