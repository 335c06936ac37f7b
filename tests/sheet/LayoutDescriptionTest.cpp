/*
 * Checks the text lines that describe a layout record. Inch values are given in thousandths and
 * written with two decimals and the locale's separator, and the paper-size line is dropped for
 * unknown codes.
 */
#include <QLocale>

#include <gtest/gtest.h>

#include "SheetTestLayouts.h"
#include "common/TestSupport.h"
#include "page/LayoutDescription.h"

namespace {

TEST(layoutDescription, InchesRoundHalfAwayFromZeroWithTheLocaleSeparator)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // 2625 thousandths is 2.625 inches, exactly half a hundredth, so it rounds away from zero to
    // 2.63, and -125 likewise becomes -0.13; 4 rounds down to 0.00 and 5 rounds up to 0.01.
    const struct {
        int thousandths;
        const char *english;
        const char *german;
    } cases[] = {
        {2625, "2.63", "2,63"},   {188, "0.19", "0,19"},     {8500, "8.50", "8,50"},
        {125, "0.13", "0,13"},    {0, "0.00", "0,00"},       {4, "0.00", "0,00"},
        {5, "0.01", "0,01"},      {-125, "-0.13", "-0,13"},  {1000, "1.00", "1,00"},
        {123456789, "123456.80", "123456,80"}, {99999994, "99999.99", "99999,99"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(inchesText(c.thousandths, english), QLatin1String(c.english)) << c.thousandths;
        EXPECT_EQ(inchesText(c.thousandths, german), QLatin1String(c.german)) << c.thousandths;
    }
}

TEST(layoutDescription, SevenLinesOrSixForAnUnknownPaper)
{
    LabelLayout layout = thirtyUp();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QStringList expected{
        QStringLiteral("Number Across  :  3"),           QStringLiteral("Number Down  :  10"),
        QStringLiteral("Label Width  :  2.63 inches"),   QStringLiteral("Label Height  :  1.00 inches"),
        QStringLiteral("Left Margin  :  0.50 inches"),   QStringLiteral("Top Margin  :  0.50 inches"),
        QStringLiteral("Paper Size  :  Letter"),
    };
    EXPECT_EQ(describeLayoutRecord(layout, english), expected);
    const char *const papers[] = {"Letter", "A4", "Letter Landscape", "A4 Landscape"};
    // Paper codes 0 to 3 each name their paper in the last line.
    for (int paper = 0; paper < 4; ++paper) {
        layout.paperSize = paper;
        EXPECT_EQ(describeLayoutRecord(layout, english).constLast(),
                  QStringLiteral("Paper Size  :  ") + QLatin1String(papers[paper]));
    }
    // Any other code leaves out the paper line, so the first six lines come out unchanged.
    for (int paper : {-1, 4, 99}) {
        layout.paperSize = paper;
        EXPECT_EQ(describeLayoutRecord(layout, english), expected.mid(0, 6)) << paper;
    }
    const QLocale french(QLocale::French, QLocale::France);
    // The French locale also writes a comma.
    EXPECT_EQ(describeLayoutRecord(layout, french).at(2), QStringLiteral("Label Width  :  2,63 inches"));
}

} // namespace
