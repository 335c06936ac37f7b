#include "catalog/SheetQuery.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <optional>

namespace {

enum class Unit { None, Inch, Millimetre, Centimetre };

// One piece of the typed text: a word, a number, a unit or the "x" between two lengths.
struct Token
{
    enum Kind { Word, Number, UnitName, Times };
    Kind kind = Word;
    QString text;
    double value = 0;
    bool integer = false;  // digits only: "2", "5160"
    bool fraction = false; // "5/8", "2-5/8": inch talk
    Unit unit = Unit::None;
    int word = 0; // which space-separated word of the typed text it comes from
};

// A length as typed: a number, perhaps a fraction, perhaps a unit.
struct Quantity
{
    QString text;
    double value = 0;
    bool integer = false;
    bool fraction = false;
    Unit unit = Unit::None;
};

const QString NumberPattern = QStringLiteral(R"((?:\d+-\d+/\d+|\d+/\d+|\d*\.\d+|\d+))");
const QString UnitPattern = QStringLiteral(R"((?:mm|cm|inches|inch|in|"))");

Unit unitNamed(const QString &name)
{
    if (name == QLatin1String("mm"))
        return Unit::Millimetre;
    if (name == QLatin1String("cm"))
        return Unit::Centimetre;
    if (name == QLatin1String("in") || name == QLatin1String("inch") || name == QLatin1String("inches")
        || name == QLatin1String("\""))
        return Unit::Inch;
    return Unit::None;
}

// "2", "2.625", ".5", "5/8", "2-5/8"; nothing for a zero denominator.
std::optional<Token> numberToken(const QString &text)
{
    Token token;
    token.kind = Token::Number;
    token.text = text;
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        token.value = text.toDouble();
        token.integer = !text.contains(QLatin1Char('.'));
        return token;
    }
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    const double whole = dash < 0 ? 0.0 : text.left(dash).toDouble();
    const double numerator = text.mid(dash + 1, slash - dash - 1).toDouble();
    const double denominator = text.mid(slash + 1).toDouble();
    if (denominator == 0)
        return std::nullopt;
    token.value = whole + numerator / denominator;
    token.fraction = true;
    return token;
}

// The typed text in lower case, with the typographic signs people paste ("×", "″", "½")
// written the plain way.
QString plainText(const QString &typed)
{
    QString text = typed.toLower();
    text.replace(QChar(0x00D7), QStringLiteral(" x "));
    for (const char16_t quote : {u'\u2033', u'\u201c', u'\u201d'})
        text.replace(QChar(quote), QLatin1Char('"'));
    text.replace(QStringLiteral("''"), QStringLiteral("\""));
    for (const char16_t dash : {u'\u2010', u'\u2013', u'\u2212'})
        text.replace(QChar(dash), QLatin1Char('-'));
    const struct
    {
        char16_t sign;
        const char *fraction;
    } vulgar[] = {{u'\u00bd', " 1/2"}, {u'\u00bc', " 1/4"}, {u'\u00be', " 3/4"}, {u'\u2153', " 1/3"},
                  {u'\u2154', " 2/3"}, {u'\u215b', " 1/8"}, {u'\u215c', " 3/8"}, {u'\u215d', " 5/8"},
                  {u'\u215e', " 7/8"}};
    for (const auto &v : vulgar)
        text.replace(QChar(v.sign), QLatin1String(v.fraction));
    return text;
}

// Splits one space-separated word into tokens: "63.5x38.1mm" gives a number, "x", a
// number and a unit; "2-5/8\"" a number and a unit; anything else stays one word.
void splitWord(const QString &word, std::vector<Token> &tokens)
{
    static const QRegularExpression sizeWord(QStringLiteral("^(?<a>") + NumberPattern + QStringLiteral(")(?<ua>")
                                             + UnitPattern + QStringLiteral(")?(?<times>x(?:(?<b>") + NumberPattern
                                             + QStringLiteral(")(?<ub>") + UnitPattern + QStringLiteral(")?)?)?$"));
    Token plain;
    plain.text = word;
    if (word == QLatin1String("x")) {
        plain.kind = Token::Times;
        tokens.push_back(plain);
        return;
    }
    if (unitNamed(word) != Unit::None) {
        plain.kind = Token::UnitName;
        plain.unit = unitNamed(word);
        tokens.push_back(plain);
        return;
    }
    const QRegularExpressionMatch match = sizeWord.match(word);
    if (!match.hasMatch()) {
        tokens.push_back(plain);
        return;
    }
    const std::optional<Token> first = numberToken(match.captured(u"a"));
    const bool hasTimes = match.hasCaptured(u"times");
    const bool hasSecond = match.hasCaptured(u"b");
    const std::optional<Token> second = hasSecond ? numberToken(match.captured(u"b")) : std::nullopt;
    // "5160x" is a word, "63.5x" or "1\"x" a length about to get its partner.
    const bool danglingTimes = hasTimes && !hasSecond && first && (!first->integer || match.hasCaptured(u"ua"));
    if (!first || (hasSecond && !second) || (hasTimes && !hasSecond && !danglingTimes)) {
        tokens.push_back(plain);
        return;
    }
    const auto addUnit = [&tokens](const QString &name) {
        if (name.isEmpty())
            return;
        Token unit;
        unit.kind = Token::UnitName;
        unit.text = name;
        unit.unit = unitNamed(name);
        tokens.push_back(unit);
    };
    const auto addTimes = [&tokens] {
        Token times;
        times.kind = Token::Times;
        times.text = QStringLiteral("x");
        tokens.push_back(times);
    };
    tokens.push_back(*first);
    addUnit(match.captured(u"ua"));
    if (second || danglingTimes)
        addTimes();
    if (second) {
        tokens.push_back(*second);
        addUnit(match.captured(u"ub"));
    }
}

double thousandths(double value, Unit unit)
{
    switch (unit) {
    case Unit::Millimetre: return value / 25.4 * 1000.0;
    case Unit::Centimetre: return value / 2.54 * 1000.0;
    case Unit::Inch:
    case Unit::None: break;
    }
    return value * 1000.0;
}

double tolerance(Unit unit)
{
    return unit == Unit::Inch ? SheetQuery::InchTolerance : SheetQuery::MillimetreTolerance;
}

// The units to try for lengths typed without one: the partner's unit, inches for
// fractions, otherwise both inches and millimetres.
std::vector<Unit> readings(const Quantity &a, const Quantity *b)
{
    if (a.unit != Unit::None)
        return {a.unit};
    if (b && b->unit != Unit::None)
        return {b->unit};
    if (a.fraction || (b && b->fraction))
        return {Unit::Inch};
    return {Unit::Inch, Unit::Millimetre};
}

SheetQuery::Size sizeIn(const Quantity &q, Unit unit)
{
    SheetQuery::Size size;
    size.first = thousandths(q.value, unit);
    size.firstTolerance = tolerance(unit);
    return size;
}

} // namespace

bool SheetQuery::Size::matches(double width, double height) const
{
    // A hair over the tolerance, so a figure exactly at the edge is not lost to rounding.
    const auto near = [](double a, double b, double allowed) { return std::abs(a - b) <= allowed + 1e-6; };
    if (second < 0)
        return near(width, first, firstTolerance) || near(height, first, firstTolerance);
    return (near(width, first, firstTolerance) && near(height, second, secondTolerance))
           || (near(width, second, secondTolerance) && near(height, first, firstTolerance));
}

SheetQuery::SheetQuery(const QString &typed)
{
    std::vector<Token> tokens;
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = plainText(typed).split(spaces, Qt::SkipEmptyParts);
    for (int w = 0; w < int(words.size()); ++w) {
        const std::size_t first = tokens.size();
        splitWord(words[w], tokens);
        for (std::size_t t = first; t < tokens.size(); ++t)
            tokens[t].word = w;
    }

    std::size_t i = 0;
    const auto isA = [&tokens](std::size_t at, Token::Kind kind) {
        return at < tokens.size() && tokens[at].kind == kind;
    };
    // A length from i on: a number, a fraction after a whole number ("2 5/8"), a unit.
    const auto readQuantity = [&]() {
        Quantity q;
        const Token &number = tokens[i++];
        q.text = number.text;
        q.value = number.value;
        q.integer = number.integer;
        q.fraction = number.fraction;
        if (number.integer && isA(i, Token::Number) && tokens[i].fraction && tokens[i].value < 1) {
            q.text += QLatin1Char(' ') + tokens[i].text;
            q.value += tokens[i].value;
            q.integer = false;
            q.fraction = true;
            ++i;
        }
        if (isA(i, Token::UnitName)) {
            q.unit = tokens[i].unit;
            ++i;
        }
        return q;
    };

    while (i < tokens.size()) {
        if (!isA(i, Token::Number)) {
            Term word;
            word.text = tokens[i++].text;
            m_terms.push_back(word);
            continue;
        }
        const int firstWord = tokens[i].word;
        const Quantity a = readQuantity();
        Term term;
        if (isA(i, Token::Times) && isA(i + 1, Token::Number)) {
            ++i;
            const int lastWord = tokens[i].word;
            const Quantity b = readQuantity();
            // A pair typed as one word ("5x9") may also be part of a product's name
            // ("Russian A3 5x9").
            if (firstWord == lastWord)
                term.text = words[firstWord];
            for (const Unit unit : readings(a, &b)) {
                Size size = sizeIn(a, a.unit != Unit::None ? a.unit : unit);
                const Size other = sizeIn(b, b.unit != Unit::None ? b.unit : unit);
                size.second = other.first;
                size.secondTolerance = other.firstTolerance;
                term.sizes.push_back(size);
            }
            m_terms.push_back(term);
            continue;
        }
        // "63.5 x" while the second length is still being typed.
        if (isA(i, Token::Times) && i + 1 == tokens.size())
            ++i;
        if (a.integer && a.unit == Unit::None) {
            term.text = a.text; // "5160": a part number, not a size
        } else {
            if (!a.fraction && a.unit == Unit::None)
                term.text = a.text;
            for (const Unit unit : readings(a, nullptr))
                term.sizes.push_back(sizeIn(a, unit));
        }
        m_terms.push_back(term);
    }
}
