/*
 * Checks how XlsxNumberFormat turns a stored number into the text a spreadsheet cell shows, one
 * table of code, value and expected text per test. The number cases run under the C locale, the
 * date cases under US English, and a last test shows the built-in date code and the separators
 * following whichever locale is in force. Each test sets its locale through a ScopedLocale that
 * lives for the whole check, so the locale is in place before any format is built or applied.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "fill/XlsxNumberFormat.h"
#include "ScopedLocale.h"

namespace {

// Serial day numbers as workbooks store them (1900 date system).
constexpr double March14th2024 = 45365;
constexpr double HalfPastTwoPm = 0.6041666666666666; // 14:30

// Among the cases: 0.1 + 0.2 shows as 0.3 because General rounds away binary noise; 2.5 under "0"
// gives 3, half rounded away from zero; -0.001 under "0.00" loses its sign once it rounds to zero;
// a trailing comma divides by a thousand (123456 gives 123.456, then 123); "##0.0E+0" keeps the
// exponent a multiple of three (12345 gives 12.345E+3, then 12.3E+3); the second section serves
// negatives without adding its own sign; the third serves zero.
TEST(XlsxNumberFormat, ShowsNumbersAsTheSpreadsheetDoes)
{
    // The C locale fixes '.' as the decimal point and ',' as the group separator, which the
    // expected strings assume.
    const ScopedLocale locale{QLocale::c()};
    const struct
    {
        const char *code;
        double value;
        const char *shown;
    } cases[] = {
        {"General", 7, "7"},
        {"General", 12.5, "12.5"},
        {"General", 0.1 + 0.2, "0.3"},
        {"General", 4915112345678, "4915112345678"},
        {"General", -3.25, "-3.25"},
        {"General", 1e20, "1E+20"},
        {"00000", 2134, "02134"},
        {"00000", 62704, "62704"},
        {"0", 2.5, "3"},
        {"0.00", 12.5, "12.50"},
        {"0.00", -0.001, "0.00"},
        {"0.0#", 3.14159, "3.14"},
        {"0.0#", 3, "3.0"},
        {"#,##0", 1234567, "1,234,567"},
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"#,##0 ;(#,##0)", -1234, "(1,234)"},
        {"0%", 0.25, "25%"},
        {"0.00%", 0.125, "12.50%"},
        {"0.00E+00", 12345, "1.23E+04"},
        {"##0.0E+0", 12345, "12.3E+3"},
        {"0.00E+00", 0.00012, "1.20E-04"},
        {"(###) ###-####", 5551234567, "(555) 123-4567"},
        {"00000-0000", 123456789, "12345-6789"},
        {"#,##0,\"K\"", 123456, "123K"},
        {"\"No. \"0", 42, "No. 42"},
        {"[$\u20ac-407] #,##0.00", 9.5, "\u20ac 9.50"},
        {"[Red]0.00;[Blue]-0.00", -2, "-2.00"},
        {"0;-0;\"zero\"", 0, "zero"},
        // A section for text shows a number as General does, whatever colour it asks for.
        {"@", 5, "5"},
        {"@", 4915112345678, "4915112345678"},
        {"[Red]@", 12.5, "12.5"},
        {"\"Tel. \"@", 42, "42"},
        {"0.00;-0.00;0;@", 1.5, "1.50"},
        {"", 2134, "2134"}, // an empty code: General
        {"", -0.5, "-0.5"},
        {"0%E+0", 1e307, "1E+307"},       // too large as a percentage: as General
        {"# ?/?", 1.5, "1.5"},            // fractions: as General
        {"[>100]0;0.00", 150, "150"},     // conditions: as General
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " with " << c.value);
        // The false selects the 1900 date system, as in the date test, so the number cases do not
        // depend on it.
        EXPECT_EQ(XlsxNumberFormat(QString::fromUtf8(c.code)).format(c.value, false).toStdString(), c.shown);
    }
}

// Notable cases: serial 60 shows the leap day 1900-02-29 that spreadsheets count, so 61 is March
// 1st; [h] counts elapsed hours without wrapping (1.5 days gives 36:00); 0.99999999 rounds up to
// the next minute and carries into the next day; "mmmmm" gives only the month's first letter; a
// serial 1462 lower under the 1904 system shows the same day; -1 precedes the first date and falls
// back to the plain number.
TEST(XlsxNumberFormat, ShowsDatesAndTimesAsTheSpreadsheetDoes)
{
    // US English supplies the English day and month names and the month-first order the built-in
    // codes show here.
    const ScopedLocale locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    const struct
    {
        QString code;
        double value;
        bool date1904;
        const char *shown;
    } cases[] = {
        {XlsxNumberFormat::builtInCode(14), March14th2024, false, "3/14/2024"},
        {XlsxNumberFormat::builtInCode(14), March14th2024 - 1462, true, "3/14/2024"},
        {XlsxNumberFormat::builtInCode(15), March14th2024, false, "14-Mar-24"},
        {XlsxNumberFormat::builtInCode(22), March14th2024 + HalfPastTwoPm, false, "3/14/2024 14:30"},
        {QStringLiteral("mm/dd/yyyy"), March14th2024, false, "03/14/2024"},
        {QStringLiteral("dd.mm.yyyy"), March14th2024, false, "14.03.2024"},
        {QStringLiteral("yyyy-mm-dd"), 36525, false, "1999-12-31"},
        {QStringLiteral("dddd, mmmm d, yyyy"), March14th2024, false, "Thursday, March 14, 2024"},
        {QStringLiteral("ddd d mmm yy"), March14th2024, false, "Thu 14 Mar 24"},
        {QStringLiteral("mmmmm"), March14th2024, false, "M"},
        {QStringLiteral("h:mm AM/PM"), HalfPastTwoPm, false, "2:30 PM"},
        {QStringLiteral("hh:mm a/p"), 0.25, false, "06:00 a"},
        // Only the half of the day, without the hour.
        {QStringLiteral("AM/PM"), HalfPastTwoPm, false, "PM"},
        {QStringLiteral("AM/PM"), March14th2024 + 0.25, false, "AM"},
        {QStringLiteral("A/P"), HalfPastTwoPm, false, "P"},
        {QStringLiteral("a/p"), 0.1, false, "a"},
        {QStringLiteral("hh:mm:ss"), 0.5 + 1.0 / 86400 * 7, false, "12:00:07"},
        {QStringLiteral("[h]:mm"), 1.5, false, "36:00"},
        {QStringLiteral("mm:ss.0"), 75.25 / 86400, false, "01:15.3"},
        {QStringLiteral("yyyy-mm-dd hh:mm"), March14th2024 + 0.99999999, false, "2024-03-15 00:00"},
        {QStringLiteral("\"Since \"yyyy"), March14th2024, false, "Since 2024"},
        {QStringLiteral("[$-409]mmmm d, yyyy;@"), March14th2024, false, "March 14, 2024"},
        {QStringLiteral("yyyy-mm-dd"), 60, false, "1900-02-29"}, // the leap day spreadsheets count
        {QStringLiteral("yyyy-mm-dd"), 61, false, "1900-03-01"},
        {QStringLiteral("yyyy-mm-dd"), -1, false, "-1"},       // no date before the first
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.code.toStdString() << " with " << c.value);
        const XlsxNumberFormat format(c.code);
        // Every code in the table counts as a date, including the one ending in a text section and
        // the -1 case, whose output is not a date.
        EXPECT_TRUE(format.isDate());
        EXPECT_EQ(format.format(c.value, c.date1904).toStdString(), c.shown);
    }
    EXPECT_FALSE(XlsxNumberFormat(QStringLiteral("0.00")).isDate());
    // A quoted d is literal text, so it does not make the code a date.
    EXPECT_FALSE(XlsxNumberFormat(QStringLiteral("\"d\"0")).isDate());
}

// The locale's short date with its year widened: what the built-in date format shows
// on the user's system.
TEST(XlsxNumberFormat, TheBuiltInDateFollowsTheLocale)
{
    const struct
    {
        QLocale locale;
        const char *shown;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "14.03.2024"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "14/03/2024"},
        {QLocale::c(), "14 Mar 2024"},
    };
    // Each locale stays in force only for its own case, because ScopedLocale is scoped to the loop
    // body.
    for (const auto &c : cases) {
        const ScopedLocale locale{c.locale};
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(XlsxNumberFormat(XlsxNumberFormat::builtInCode(14)).format(March14th2024, false).toStdString(), c.shown);
    }
    // Under German the group and decimal separators swap, both in a pattern code and in the
    // General form that general() produces.
    const ScopedLocale german{QLocale(QLocale::German, QLocale::Germany)};
    EXPECT_EQ(XlsxNumberFormat(QStringLiteral("#,##0.00")).format(1234.5, false), QStringLiteral("1.234,50"));
    EXPECT_EQ(XlsxNumberFormat::general(2.5), QStringLiteral("2,5"));
}

} // namespace
