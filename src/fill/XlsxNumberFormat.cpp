/*
 * Turns a spreadsheet number-format code into the text that a cell value displays. The constructor
 * splits the code into at most four sections. parseSection turns each section into a list of
 * tokens, with flags for date, number, text, General and unsupported. format picks a section by
 * the value's sign and passes it to general, formatDate or formatNumber. builtInCode maps built-in
 * format ids to codes, two of them built from the current locale's short date. A code is parsed
 * once; formatting only reads the parsed sections, so one object can format many values.
 */
#include "fill/XlsxNumberFormat.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace {

// The locale's short date as a format code, its year widened to four digits: what a
// spreadsheet program shows for the built-in date format.
QString localeShortDateCode()
{
    // Qt date formats quote literal text with single quotes and write the month as M. The loop
    // rewrites both into the spreadsheet's syntax of escaped characters.
    const QString qt = QLocale().dateFormat(QLocale::ShortFormat);
    QString code;
    bool quoted = false;
    for (qsizetype i = 0; i < qt.size(); ++i) {
        const QChar c = qt[i];
        // Two single quotes in a row stand for one quote character, which is kept escaped. A lone
        // quote opens or closes a quoted run and adds nothing itself.
        if (c == QLatin1Char('\'')) {
            if (i + 1 < qt.size() && qt[i + 1] == QLatin1Char('\'')) {
                code += QStringLiteral("\\'");
                ++i;
            } else {
                quoted = !quoted;
            }
            continue;
        }
        // Quoted characters, and letters other than d, M and y, get a backslash so parseSection
        // keeps them as literal text. Without it, a Qt "h" or "a" would be read as an hour or an
        // AM/PM part.
        if (quoted || (c.isLetter() && c != QLatin1Char('d') && c != QLatin1Char('M') && c != QLatin1Char('y'))) {
            code += QLatin1Char('\\') + QString(c);
            continue;
        }
        // Qt's M becomes m. parseSection reads m as a month unless an hour comes before it or a
        // second after it.
        code += c == QLatin1Char('M') ? QChar(QLatin1Char('m')) : c;
    }
    // A two-digit year is widened: "dd.MM.yy" becomes "dd.mm.yy" and then "dd.mm.yyyy". A code
    // with three or more y is left as it is.
    if (!code.contains(QLatin1String("yyy")))
        code.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return code;
}

// Pads with leading zeros to at least digits characters and never cuts: padded(7, 2) is "07",
// padded(123, 2) is "123".
QString padded(qint64 n, int digits)
{
    return QString::number(n).rightJustified(digits, QLatin1Char('0'));
}

// format uses this to drop the minus sign when a negative value shows as all zeros, as -0.004 does
// under "0.00".
bool hasNonZeroDigit(const QString &text)
{
    for (const QChar c : text) {
        if (c.isDigit() && c != QLatin1Char('0'))
            return true;
    }
    return false;
}

} // namespace

QString XlsxNumberFormat::builtInCode(int id)
{
    // Ids not listed here, 0 included, fall to General.
    switch (id) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 12: return QStringLiteral("# ?/?");
    case 13: return QStringLiteral("# ??" "/??");
    // Formats 14 and 22 follow the current locale at each call, so their codes can differ from one
    // locale to another.
    case 14: return localeShortDateCode();
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return localeShortDateCode() + QStringLiteral(" h:mm");
    case 37: return QStringLiteral("#,##0 ;(#,##0)");
    case 38: return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mmss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default: return QStringLiteral("General");
    }
}

XlsxNumberFormat::XlsxNumberFormat(const QString &code)
{
    // An empty code (some programs write one for format 0) is General.
    if (code.isEmpty())
        return;
    // Sections are split at semicolons outside quotes, brackets and escapes.
    qsizetype start = 0;
    bool quoted = false;
    bool bracket = false;
    // The loop runs up to i == code.size() so that the last section is added without a trailing
    // semicolon. A code ending in ';' adds an empty last section: "0;" gives "0" and "".
    for (qsizetype i = 0; i <= code.size(); ++i) {
        if (i == code.size() || (!quoted && !bracket && code[i] == QLatin1Char(';'))) {
            m_sections.append(parseSection(code.mid(start, i - start)));
            start = i + 1;
            // Text past the fourth section is ignored.
            if (m_sections.size() == 4)
                break;
            continue;
        }
        const QChar c = code[i];
        // A quote inside brackets does not start a quoted run, and brackets inside quotes are
        // plain text, so "[Red]" and "\"[x]\"" each keep their semicolons apart.
        if (c == QLatin1Char('"') && !bracket)
            quoted = !quoted;
        else if (c == QLatin1Char('[') && !quoted)
            bracket = true;
        else if (c == QLatin1Char(']') && !quoted)
            bracket = false;
        else if ((c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) && !quoted && !bracket)
            ++i;
    }
}

XlsxNumberFormat::Section XlsxNumberFormat::parseSection(const QString &code)
{
    Section s;
    // Consecutive literal text is joined into the previous literal token instead of adding a new
    // one.
    const auto literal = [&s](const QString &text) {
        if (!s.tokens.isEmpty() && s.tokens.back().kind == Kind::Literal)
            s.tokens.back().text += text;
        else
            s.tokens.append({Kind::Literal, text, 0, QChar()});
    };
    const auto add = [&s](Kind kind, int count = 0, const QString &text = QString(), QChar digit = QChar()) {
        s.tokens.append({kind, text, count, digit});
    };
    // Records a '/' outside quotes; together with digit placeholders, it marks a fraction format.
    bool slash = false;
    const qsizetype n = code.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = code[i];
        const QChar lower = c.toLower();
        // Quoted text is literal. An unclosed quote runs to the end of the section.
        if (c == QLatin1Char('"')) {
            qsizetype end = code.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                end = n;
            literal(code.mid(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < n)
                literal(QString(code[i + 1]));
            i += 2;
        } else if (c == QLatin1Char('_')) {
            literal(QStringLiteral(" ")); // the width of the next character
            i += 2;
        } else if (c == QLatin1Char('*')) {
            i += 2; // fills the column: no text
        } else if (c == QLatin1Char('[')) {
            qsizetype end = code.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0)
                end = n;
            const QString inner = code.mid(i + 1, end - i - 1);
            const QString letters = inner.toLower();
            i = end + 1;
            // A bracket is an elapsed-time part only when it holds one letter, h, m or s,
            // repeated. The letter count, capped at 20, is the minimum width: [hh] pads to two
            // digits.
            if (!letters.isEmpty() && letters.count(letters[0]) == letters.size()
                && (letters[0] == QLatin1Char('h') || letters[0] == QLatin1Char('m') || letters[0] == QLatin1Char('s'))) {
                add(letters[0] == QLatin1Char('h')   ? Kind::ElapsedHours
                    : letters[0] == QLatin1Char('m') ? Kind::ElapsedMinutes
                                                     : Kind::ElapsedSeconds,
                    int(std::min<qsizetype>(letters.size(), 20)));
                s.date = true;
            } else if (inner.startsWith(QLatin1Char('$'))) {
                // The literal is the text between '$' and the first dash: "[$€-407]" gives "€",
                // "[$USD]" gives "USD", and "[$-407]" gives nothing.
                const qsizetype dash = inner.indexOf(QLatin1Char('-'));
                literal(inner.mid(1, dash < 0 ? -1 : dash - 1)); // [$€-407]: the currency symbol
            } else if (inner.startsWith(QLatin1Char('<')) || inner.startsWith(QLatin1Char('>'))
                       || inner.startsWith(QLatin1Char('='))) {
                // Conditions such as "[>100]" make the whole section unsupported, so format shows
                // it as General.
                s.unsupported = true;
            } // colours and the like: no text
        } else if (QStringView(code).mid(i, 7).compare(QLatin1String("general"), Qt::CaseInsensitive) == 0) {
            add(Kind::General);
            s.general = true;
            i += 7;
        } else if (QStringView(code).mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0
                   || QStringView(code).mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            // The character after the first one is '/' only in the short A/P form; AM/PM has 'm'
            // there. The letters are kept as written, so "am/pm" shows "am" or "pm".
            const int length = code[i + 1] == QLatin1Char('/') ? 3 : 5;
            add(Kind::AmPm, 0, code.mid(i, length));
            s.date = true; // a time, even without an hour beside it
            i += length;
        } else if (lower == QLatin1Char('e') && i + 1 < n
                   && (code[i + 1] == QLatin1Char('+') || code[i + 1] == QLatin1Char('-'))) {
            // The placeholders after E+ or E- are counted, at most 10, as the minimum width of the
            // exponent. The sign character is kept so formatNumber knows whether to show '+'.
            qsizetype j = i + 2;
            while (j < n && (code[j] == QLatin1Char('0') || code[j] == QLatin1Char('#')))
                ++j;
            add(Kind::Exponent, int(std::min<qsizetype>(j - i - 2, 10)), QString(code[i + 1]));
            s.number = true;
            i = j;
        } else if (lower == QLatin1Char('y') || lower == QLatin1Char('m') || lower == QLatin1Char('d')
                   || lower == QLatin1Char('h') || lower == QLatin1Char('s') || lower == QLatin1Char('e')) {
            // A run of one date letter, case ignored, becomes one token with its length capped at
            // 20. 'e' is a year that always counts four letters. Because the exponent test comes
            // first, 'e' is a year only when no sign follows it.
            qsizetype j = i;
            while (j < n && code[j].toLower() == lower)
                ++j;
            const int count = int(std::min<qsizetype>(j - i, 20));
            add(lower == QLatin1Char('m')   ? Kind::Month
                : lower == QLatin1Char('d') ? Kind::Day
                : lower == QLatin1Char('h') ? Kind::Hour
                : lower == QLatin1Char('s') ? Kind::Second
                                            : Kind::Year,
                lower == QLatin1Char('e') ? 4 : count);
            s.date = true;
            i = j;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('?')) {
            // Each placeholder character is its own token, so formatNumber can place digits one by
            // one.
            add(Kind::Digit, 0, QString(), c);
            s.number = true;
            ++i;
        } else {
            switch (c.unicode()) {
            case '.': add(Kind::Point); break;
            case ',': add(Kind::Comma); break;
            case '%': add(Kind::Percent); break;
            case '@': add(Kind::Text); s.text = true; break;
            // The slash stays in the text as a literal but is remembered for the fraction check
            // below.
            case '/': slash = true; literal(QString(c)); break;
            default: literal(QString(c)); break;
            }
            ++i;
        }
    }
    if (s.date) {
        // "m" is the minute right after an hour or right before a second; seconds may
        // carry tenths, hundredths, thousandths ("ss.00").
        const auto neighbour = [&s](qsizetype i, int step) -> Kind {
            for (i += step; i >= 0 && i < s.tokens.size(); i += step) {
                const Kind k = s.tokens[i].kind;
                if (k != Kind::Literal && k != Kind::Point && k != Kind::Comma && k != Kind::Digit)
                    return k;
            }
            return Kind::Literal;
        };
        for (qsizetype i = 0; i < s.tokens.size(); ++i) {
            // Only m and mm can be minutes; mmm and longer are always month names. "h:mm" and
            // "mm:ss" give minutes, while "d-mm-yy" keeps a month.
            if (s.tokens[i].kind != Kind::Month || s.tokens[i].count > 2)
                continue;
            const Kind before = neighbour(i, -1);
            const Kind after = neighbour(i, 1);
            if (before == Kind::Hour || before == Kind::ElapsedHours || after == Kind::Second
                || after == Kind::ElapsedSeconds)
                s.tokens[i].kind = Kind::Minute;
        }
        // A point followed by digits becomes a single Fraction token counting those digits, at
        // most 3: "ss.000" gives Fraction with count 3. After the digits are removed, i stands on
        // the new token and the loop continues after it.
        for (qsizetype i = 0; i + 1 < s.tokens.size(); ++i) {
            if (s.tokens[i].kind != Kind::Point || s.tokens[i + 1].kind != Kind::Digit)
                continue;
            int digits = 0;
            while (i + 1 < s.tokens.size() && s.tokens[i + 1].kind == Kind::Digit) {
                s.tokens.removeAt(i + 1);
                ++digits;
            }
            s.tokens[i] = {Kind::Fraction, QString(), std::min(digits, 3), QChar()};
        }
        // A date section is never formatted as a number. Digit placeholders outside a fraction are
        // written as their own characters by formatDate.
        s.number = false;
    } else if (s.number && slash) {
        // Digits together with a slash make a fraction such as "# ?/?", which format shows as
        // General.
        s.unsupported = true;
    }
    return s;
}

bool XlsxNumberFormat::isDate() const
{
    // Only the first section decides. A format built with no code, or with an empty one, is not a
    // date.
    return !m_sections.isEmpty() && m_sections.front().date;
}

QString XlsxNumberFormat::general(double value)
{
    // Infinity and NaN are written by QString::number without localisation.
    if (!std::isfinite(value))
        return QString::number(value);
    // Zero, including -0.0, is "0".
    if (value == 0)
        return QStringLiteral("0");
    const QLocale locale;
    const double magnitude = std::fabs(value);
    QString text;
    // From magnitude 1e15 and below 1e-9, scientific notation is used with at most six significant
    // digits, and trailing zeros of the mantissa are dropped: 1.5e20 is written 1.50000E+20 and
    // trimmed to 1.5E+20.
    if (magnitude >= 1e15 || magnitude < 1e-9) {
        text = QString::number(value, 'E', 5);
        const qsizetype e = text.indexOf(QLatin1Char('E'));
        QString mantissa = text.left(e);
        while (mantissa.endsWith(QLatin1Char('0')))
            mantissa.chop(1);
        if (mantissa.endsWith(QLatin1Char('.')))
            mantissa.chop(1);
        text = mantissa + text.mid(e);
    } else {
        // The decimals are what is left of 15 significant digits after the integer digits. 1234.5
        // has 4 integer digits, so it gets 11 decimals, and trimming zeros gives 1234.5. A value
        // below 1 counts one integer digit, so 0.001234 gets 14 decimals.
        const int integerDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
        text = QString::number(value, 'f', std::max(0, 15 - integerDigits));
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
        if (text == QLatin1String("-0"))
            text = QStringLiteral("0");
    }
    // Only the decimal point is localised. No group separators are added, and the E of the
    // exponent stays.
    return text.replace(QLatin1Char('.'), locale.decimalPoint());
}

QString XlsxNumberFormat::format(double value, bool date1904) const
{
    if (m_sections.isEmpty() || !std::isfinite(value))
        return general(value);
    // At most three sections serve numbers by sign; a fourth, for text, is never chosen here.
    const qsizetype numeric = std::min<qsizetype>(m_sections.size(), 3);
    qsizetype index = 0;
    // With two sections, negatives take the second and zero takes the first. With three, zero
    // takes the third. "0;(0)" shows -5 as "(5)", because the section gets the magnitude.
    if (value < 0 && numeric >= 2)
        index = 1;
    else if (value == 0 && numeric >= 3)
        index = 2;
    const Section &section = m_sections[index];
    // A section for text (with @) shows a number as General does.
    if (section.unsupported || section.text)
        return general(value);
    // A negative value cannot be a date and shows as General.
    if (section.date)
        return value < 0 ? general(value) : formatDate(section, value, date1904);
    const QString text = formatNumber(section, std::fabs(value));
    // Only a single-purpose section gets the minus sign added.
    if (value < 0 && index == 0 && hasNonZeroDigit(text))
        return QLatin1Char('-') + text;
    return text;
}

QString XlsxNumberFormat::formatDate(const Section &section, double value, bool date1904) const
{
    if (value >= 2958466) // past 9999-12-31
        return general(value);
    // The finest Fraction among the section's tokens sets the rounding scale, so the value is
    // rounded once at that precision. With "ss.00", it is rounded to hundredths of a second.
    int digits = 0;
    bool twelveHours = false;
    for (const Token &t : section.tokens) {
        if (t.kind == Kind::Fraction)
            digits = std::max(digits, t.count);
        if (t.kind == Kind::AmPm)
            twelveHours = true;
    }
    const qint64 scale = digits == 0 ? 1 : digits == 1 ? 10 : digits == 2 ? 100 : 1000;
    // The value is rounded as a whole count of scaled seconds before it is split, so a carry moves
    // into the next second, minute or day and never shows 60 seconds. Example: 1.5 at scale 1 is
    // 129600, which gives days 1, seconds 43200 and hour 12.
    const qint64 total = std::llround(value * 86400.0 * double(scale));
    const qint64 days = total / (86400 * scale);
    const qint64 seconds = (total / scale) % 86400;
    const qint64 part = total % scale;
    const qint64 hour = seconds / 3600;

    // Day 0 and day 60 of the 1900 system have no QDate. Day 0 shows as 1900, month 1, day 0, with
    // weekday 6. Day 60 shows as 29 February 1900, with weekday 3. Both use Qt's numbering, where
    // Monday is 1.
    int year = 1900;
    int month = 1;
    int day = 0;
    int weekday = 6;
    QDate date;
    // In the 1904 system, day 0 is 1904-01-01.
    if (date1904)
        date = QDate(1904, 1, 1).addDays(days);
    else if (days == 60) // the 29 February 1900 that spreadsheets count
        month = 2, day = 29, weekday = 3;
    else if (days > 0)
        date = days < 60 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
    if (date.isValid()) {
        year = date.year();
        month = date.month();
        day = date.day();
        weekday = date.dayOfWeek();
    }

    const QLocale locale;
    QString text;
    for (const Token &t : section.tokens) {
        switch (t.kind) {
        case Kind::Literal: text += t.text; break;
        case Kind::Point: text += QLatin1Char('.'); break;
        case Kind::Comma: text += QLatin1Char(','); break;
        case Kind::Percent: text += QLatin1Char('%'); break;
        case Kind::Digit: text += t.digit; break;
        // y and yy show the last two digits of the year; three letters or more show four digits.
        case Kind::Year: text += t.count <= 2 ? padded(year % 100, 2) : padded(year, 4); break;
        case Kind::Month:
            // m and mm are numbers; mmm and mmmm are the locale's short and long names; five or
            // more letters give the first letter of the long name.
            text += t.count == 1   ? QString::number(month)
                    : t.count == 2 ? padded(month, 2)
                    : t.count == 3 ? locale.monthName(month, QLocale::ShortFormat)
                    : t.count == 4 ? locale.monthName(month, QLocale::LongFormat)
                                   : locale.monthName(month, QLocale::LongFormat).left(1);
            break;
        case Kind::Day:
            // ddd and longer show weekday names, with the long name from four letters on.
            text += t.count == 1   ? QString::number(day)
                    : t.count == 2 ? padded(day, 2)
                    : t.count == 3 ? locale.dayName(weekday, QLocale::ShortFormat)
                                   : locale.dayName(weekday, QLocale::LongFormat);
            break;
        case Kind::Hour: {
            // Under AM/PM, hours run 12, 1, …, 11. Padding stops at two digits, so at 9 o'clock h
            // shows "9" and hh shows "09".
            const qint64 h = twelveHours ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            text += padded(h, std::min(t.count, 2));
            break;
        }
        // The minute within the hour comes from the seconds of the day.
        case Kind::Minute: text += padded(seconds / 60 % 60, std::min(t.count, 2)); break;
        case Kind::Second: text += padded(seconds % 60, std::min(t.count, 2)); break;
        case Kind::Fraction:
            // The scaled part is padded to the widest fraction, then cut to this token's count.
            // With "ss.00" and a part of 7, it shows ".07", using the locale's decimal point.
            text += locale.decimalPoint() + padded(part, digits).left(t.count);
            break;
        case Kind::AmPm: {
            const qsizetype slash = t.text.indexOf(QLatin1Char('/'));
            // Before noon the text before the slash shows, and from noon the text after it: AM/PM
            // gives AM or PM, and a/p gives a or p.
            text += hour < 12 ? t.text.left(slash) : t.text.mid(slash + 1);
            break;
        }
        // Elapsed parts include whole days, and the count is only a minimum width: 1.5 under [h]
        // shows 36.
        case Kind::ElapsedHours: text += padded(days * 24 + hour, t.count); break;
        case Kind::ElapsedMinutes: text += padded(days * 1440 + seconds / 60, t.count); break;
        case Kind::ElapsedSeconds: text += padded(days * 86400 + seconds, t.count); break;
        default: break;
        }
    }
    return text;
}

QString XlsxNumberFormat::formatNumber(const Section &section, double value)
{
    // The unscaled value is kept for General in case percent scaling overflows below.
    const double shown = value;
    const QLocale locale;
    const QList<Token> &tokens = section.tokens;
    // A section with General, or with no digit placeholders, shows only its literals, its percent
    // signs and the General text. Percent signs here do not scale the value. "\"n/a\"" shows n/a
    // for every number.
    if (section.general || !section.number) {
        QString text;
        for (const Token &t : tokens) {
            if (t.kind == Kind::Literal)
                text += t.text;
            else if (t.kind == Kind::General)
                text += general(value);
            else if (t.kind == Kind::Percent)
                text += QLatin1Char('%');
        }
        return text;
    }

    // Where the integer digits end (a point or the exponent) and the fraction's do.
    qsizetype point = -1;
    qsizetype exponent = -1;
    int percent = 0;
    // point is the first point before any exponent; later points are not written. The first
    // exponent counts. Every percent sign multiplies the value by 100.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Kind::Point && point < 0 && exponent < 0)
            point = i;
        else if (tokens[i].kind == Kind::Exponent && exponent < 0)
            exponent = i;
        else if (tokens[i].kind == Kind::Percent)
            ++percent;
    }
    const qsizetype integerEnd = point >= 0 ? point : exponent >= 0 ? exponent : tokens.size();
    const qsizetype fractionEnd = exponent >= 0 ? exponent : tokens.size();
    QList<qsizetype> integerDigits;
    QString fractionPattern;
    bool grouped = false;
    int thousands = 0; // commas after the last integer digit divide by 1000 each
    // A comma between integer placeholders turns on grouping; commas after the last placeholder
    // each divide by 1000. "#,##0" groups, "0," divides by a thousand, and "#,##0,," does both,
    // dividing by a million. Commas before the first placeholder are ignored.
    for (qsizetype i = 0; i < integerEnd; ++i) {
        if (tokens[i].kind == Kind::Digit) {
            if (thousands > 0 && !integerDigits.isEmpty())
                grouped = true;
            thousands = 0;
            integerDigits.append(i);
        } else if (tokens[i].kind == Kind::Comma && !integerDigits.isEmpty()) {
            ++thousands;
        }
    }
    // The fraction pattern is the placeholder characters between the point and the exponent or the
    // end.
    for (qsizetype i = point + 1; point >= 0 && i < fractionEnd; ++i) {
        if (tokens[i].kind == Kind::Digit)
            fractionPattern += tokens[i].digit;
    }
    for (int i = 0; i < percent; ++i)
        value *= 100;
    for (int i = 0; i < thousands; ++i)
        value /= 1000;
    if (!std::isfinite(value))
        return general(shown); // a percentage of the largest numbers
    const int decimals = int(std::min<qsizetype>(fractionPattern.size(), 30));

    QString exponentText;
    if (exponent >= 0) {
        // width is the count of integer placeholders, at least 1. A '#' among several placeholders
        // makes the power a multiple of width (engineering notation); otherwise the mantissa gets
        // width integer digits. Under "##0.0E+0", 12345 has log 4, which rounds down to the
        // multiple 3, so it shows 12.3E+3. Under "0.00E+00" it shows 1.23E+04.
        const int width = std::max<int>(1, int(integerDigits.size()));
        bool engineering = false;
        for (const qsizetype i : std::as_const(integerDigits))
            engineering = engineering || tokens[i].digit == QLatin1Char('#');
        engineering = engineering && width > 1;
        int power = 0;
        // Zero keeps power 0, so "0.00E+00" shows 0.00E+00.
        if (value > 0) {
            power = int(std::floor(std::log10(value)));
            power = engineering ? int(std::floor(double(power) / width)) * width : power - (width - 1);
            // Rounding may carry into one digit more (9.99 shown as 10.0): one step up.
            const QString rounded = QString::number(value / std::pow(10.0, power), 'f', decimals);
            if (rounded.indexOf(QLatin1Char('.')) > width || (!rounded.contains(QLatin1Char('.')) && rounded.size() > width))
                power += engineering ? width : 1;
            value /= std::pow(10.0, power);
        }
        const Token &e = tokens[exponent];
        // Negative powers show a minus. A plus shows only when the code wrote E+, so under "0E-0"
        // the value 5000 shows 5E3.
        const QString sign = power < 0 ? QStringLiteral("-") : e.text == QLatin1String("+") ? QStringLiteral("+") : QString();
        exponentText = QLatin1Char('E') + sign + padded(std::abs(power), e.count);
    }

    const QString fixed = QString::number(value, 'f', decimals);
    const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? fixed : fixed.left(dot);
    QString fraction = dot < 0 ? QString() : fixed.mid(dot + 1);
    if (whole == QLatin1String("0"))
        whole.clear(); // the placeholders decide whether a zero shows
    for (qsizetype k = fraction.size() - 1; k >= 0 && fraction[k] == QLatin1Char('0'); --k) {
        if (fractionPattern[k] == QLatin1Char('#'))
            fraction.chop(1);
        else if (fractionPattern[k] == QLatin1Char('?'))
            fraction[k] = QLatin1Char(' ');
        else
            break;
    }

    // The integer digits go into the placeholders from the right; the leftmost takes
    // whatever is left; literals between placeholders stay where they stand.
    QList<QString> placed(tokens.size());
    // Grouping puts all integer digits into the first placeholder. They are padded with zeros to
    // the number of '0' placeholders and split every three digits with the locale's separator.
    // 1234567 under "#,##0" gives 1,234,567, and 0 gives "0" from its one '0'.
    if (grouped) {
        int zeros = 0;
        for (const qsizetype i : std::as_const(integerDigits))
            zeros += tokens[i].digit == QLatin1Char('0') ? 1 : 0;
        QString digits = whole.rightJustified(zeros, QLatin1Char('0'));
        for (qsizetype k = digits.size() - 3; k > 0; k -= 3)
            digits.insert(k, locale.groupSeparator());
        if (!integerDigits.isEmpty())
            placed[integerDigits.front()] = digits;
    } else {
        // Without grouping, each placeholder from the right takes one digit, and the leftmost
        // takes all that remain. Unused placeholders show 0, a space or nothing for '0', '?' and
        // '#'. So 123 under "00000" gives 00123.
        qsizetype next = whole.size();
        for (qsizetype k = integerDigits.size() - 1; k >= 0; --k) {
            const qsizetype i = integerDigits[k];
            if (k == 0 && next > 0) {
                placed[i] = whole.left(next);
            } else if (next > 0) {
                placed[i] = whole.mid(--next, 1);
            } else {
                placed[i] = tokens[i].digit == QLatin1Char('0')   ? QStringLiteral("0")
                            : tokens[i].digit == QLatin1Char('?') ? QStringLiteral(" ")
                                                                  : QString();
            }
        }
    }

    QString text;
    qsizetype fractionIndex = 0;
    const qsizetype firstDigit = integerDigits.isEmpty() ? integerEnd : integerDigits.front();
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        switch (t.kind) {
        case Kind::Literal:
            // A grouped number is one run of digits: literals among its placeholders go.
            if (!grouped || i < firstDigit || i > integerDigits.back())
                text += t.text;
            break;
        case Kind::Digit:
            // Integer placeholders write their placed text. Fraction placeholders take the next
            // fraction character and write nothing once the trimmed fraction runs out.
            if (i < integerEnd)
                text += placed[i];
            else if (i < fractionEnd && fractionIndex < fraction.size())
                text += fraction[fractionIndex++];
            break;
        case Kind::Point:
            // Only the first point is written, as the locale's decimal point, even when trimming
            // removed the whole fraction: 5 under "0.#" shows "5.".
            if (i == point)
                text += locale.decimalPoint();
            break;
        case Kind::Percent: text += QLatin1Char('%'); break;
        case Kind::Exponent: text += exponentText; break;
        default: break;
        }
    }
    return text;
}
