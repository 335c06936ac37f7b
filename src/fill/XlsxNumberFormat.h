#pragma once

#include <QList>
#include <QString>

// A number format of an Office Open XML workbook (a cell style's numFmt), applied the
// way the spreadsheet displays a number: dates and times (d, m, y, h, s, AM/PM, elapsed
// [h]:mm, tenths of seconds), decimals, leading zeros ("00000" for postal codes), digit
// patterns with literal text ("(###) ###-####"), thousands separators, percent,
// scientific notation, quoted text and escaped characters, and up to four sections
// (positive; negative; zero; text). Separators, month and day names come from the
// locale, as the spreadsheet program takes them from the system; the built-in short
// date (format 14) is the locale's short date with a four-digit year.
//
// A number in a section for text ("@", also "[Red]@"), or of an empty format code, shows
// as General does, as the spreadsheet program shows it.
//
// Not shown as the program would: fractions ("# ?/?") and conditions ("[>100]") give the
// number as General does; colours, fill characters and column-width padding are left
// out (they do not change the text).
class XlsxNumberFormat
{
public:
    // The format code of a built-in format id; General for ids without one here (the
    // locale-dependent currency and East Asian formats).
    static QString builtInCode(int id);

    XlsxNumberFormat() = default;
    explicit XlsxNumberFormat(const QString &code);

    // Whether the format shows dates or times (its first section does).
    bool isDate() const;
    // The text a number of this format displays; date1904 when the workbook counts days
    // from 1904 instead of 1900.
    QString format(double value, bool date1904) const;

    // A number as the General format shows it: up to 15 significant digits, scientific
    // notation below 1e-9 and from 1e15.
    static QString general(double value);

private:
    enum class Kind { Literal, General, Digit, Point, Comma, Percent, Exponent, Text, Year, Month, Minute, Day, Hour,
                      Second, Fraction, AmPm, ElapsedHours, ElapsedMinutes, ElapsedSeconds };
    struct Token
    {
        Kind kind = Kind::Literal;
        QString text;   // a literal; the AM/PM or A/P written
        int count = 0;  // letters of a date part; digits of an exponent; its sign shown
        QChar digit;    // '0', '#' or '?'
    };
    struct Section
    {
        QList<Token> tokens;
        bool date = false;
        bool number = false;
        bool general = false;
        bool unsupported = false; // fractions and conditions
        bool text = false;        // a section for text (@)
    };

    static Section parseSection(const QString &code);
    QString formatDate(const Section &section, double value, bool date1904) const;
    static QString formatNumber(const Section &section, double value);

    QList<Section> m_sections;
};
