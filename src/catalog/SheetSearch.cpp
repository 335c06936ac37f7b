/*
 * Filters a catalog's sheets by typed search text and a paper filter. SheetSearchIndex copies what
 * a search needs from each sheet once: its text lower-cased with one field a line, its label size,
 * its paper code and its shape. search then parses the text with SheetQuery and keeps a sheet's
 * index only when its paper passes and every term matches. A term matches first by any of its size
 * readings; after that, if it has text, by a shape name (only for terms without sizes) or by an
 * occurrence at a word start. searchSheets builds a new index for a single search.
 */
#include "catalog/SheetSearch.h"

#include <optional>

#include "catalog/SheetCatalog.h"
#include "catalog/SheetQuery.h"

// Only the territory decides, not the language: the same language can give Letter in one territory
// and A4 in another.
PaperFilter defaultPaperFilter(const QLocale &locale)
{
    // The territories whose usual paper is US Letter.
    switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Philippines:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::CostaRica:
    case QLocale::Guatemala:
    case QLocale::ElSalvador:
    case QLocale::Nicaragua:
    case QLocale::Panama:
    case QLocale::PuertoRico:
    case QLocale::Belize:
        return PaperFilter::Letter;
    default:
        return PaperFilter::A4;
    }
}

bool paperPasses(PaperFilter filter, int paperCode)
{
    switch (filter) {
    case PaperFilter::Any: return true;
    // Portrait and landscape codes of the same paper both pass, so Letter lets 0 and 2 through and
    // A4 lets 1 and 3.
    case PaperFilter::Letter: return paperCode == 0 || paperCode == 2;
    case PaperFilter::A4: return paperCode == 1 || paperCode == 3;
    case PaperFilter::Other: return paperCode < 0 || paperCode > 3;
    }
    // Reached only for a value outside the enum, which lets every paper through.
    return true;
}

LabelShape labelShape(const LabelLayout &layout)
{
    if (!layout.isEllipse())
        return LabelShape::Rectangle;
    // Round needs exactly equal sides: 1500 x 1500 is round, 1500 x 1499 oval. Any non-ellipse
    // counts as a rectangle, whatever its corner radius.
    return layout.labelWidth == layout.labelHeight ? LabelShape::Round : LabelShape::Oval;
}

namespace {

// Whether a word or number starts at `at` of text: a letter not after a letter, a digit
// or a decimal point not after a digit or a point (so "3.5" and ".5" are not found inside
// "63.5"). A typed word that starts otherwise ("(round)", "#10") matches wherever it
// occurs.
bool startsWordAt(const QString &text, qsizetype at)
{
    // Nothing comes before the first character, so a match there always starts a word, and at(at -
    // 1) is never read at -1.
    if (at == 0)
        return true;
    const QChar first = text.at(at);
    const QChar before = text.at(at - 1);
    if (first.isLetter())
        return !before.isLetter();
    // "160" in "5160" follows the digit '6' and is rejected; "8160" in "j8160" follows a letter
    // and is accepted.
    if (first.isDigit() || first == QLatin1Char('.'))
        return !before.isDigit() && before != QLatin1Char('.');
    return true;
}

bool containsAtWordStart(const QString &text, const QString &word)
{
    // After a rejected hit the search goes on from the next character. For "160" in "5160 160",
    // the hit at 1 follows '5' and is rejected, and the hit at 5 follows a space and is accepted.
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        if (startsWordAt(text, at))
            return true;
    }
    return false;
}

// The shape a typed word names, if it names one.
std::optional<LabelShape> shapeNamed(const QString &word)
{
    static const struct
    {
        const char *word;
        LabelShape shape;
    } names[] = {
        {"round", LabelShape::Round},     {"circle", LabelShape::Round},
        {"circular", LabelShape::Round},  {"oval", LabelShape::Oval},
        {"ellipse", LabelShape::Oval},    {"elliptical", LabelShape::Oval},
    };
    for (const auto &name : names) {
        // Only an exact comparison names a shape, so "rounds" is not a shape name and is matched
        // as text.
        if (word == QLatin1String(name.word))
            return name.shape;
    }
    return std::nullopt;
}

} // namespace

SheetSearchIndex::SheetSearchIndex(const SheetCatalog &catalog)
{
    m_entries.reserve(catalog.sheets().size());
    const QChar line = QLatin1Char('\n');
    for (const SheetTemplate &sheet : catalog.sheets()) {
        Entry entry;
        // The newline is neither a letter nor a digit, so the first word of each field starts a
        // word. Typed words are split at whitespace, so they cannot span two fields.
        entry.text = (sheet.brand + line + sheet.part + line + sheet.equivalents.join(line) + line + sheet.description
                      + line + sheet.categories.join(line))
                         .toLower();
        entry.labelWidth = sheet.layout.labelWidth;
        entry.labelHeight = sheet.layout.labelHeight;
        entry.paperCode = sheet.layout.paperSize;
        entry.shape = labelShape(sheet.layout);
        m_entries.push_back(std::move(entry));
    }
}

std::vector<int> SheetSearchIndex::search(const QString &text, PaperFilter paper) const
{
    const SheetQuery query(text);
    // Sizes are tried first. A size term with empty text (one with a unit or a fraction) fails
    // once no size fits. A shape word compares shapes and never text, so "round" does not find
    // "Rounded".
    const auto termMatches = [](const SheetQuery::Term &term, const Entry &entry) {
        for (const SheetQuery::Size &size : term.sizes) {
            if (size.matches(entry.labelWidth, entry.labelHeight))
                return true;
        }
        if (term.text.isEmpty())
            return false;
        if (term.sizes.empty()) {
            if (const std::optional<LabelShape> shape = shapeNamed(term.text))
                return entry.shape == *shape;
        }
        return containsAtWordStart(entry.text, term.text);
    };
    std::vector<int> found;
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const Entry &entry = m_entries[std::size_t(i)];
        if (!paperPasses(paper, entry.paperCode))
            continue;
        // A query with no terms leaves all true, so every sheet whose paper passes is found.
        bool all = true;
        for (const SheetQuery::Term &term : query.terms()) {
            if (!termMatches(term, entry)) {
                all = false;
                break;
            }
        }
        if (all)
            found.push_back(i);
    }
    return found;
}

std::vector<int> searchSheets(const SheetCatalog &catalog, const QString &text, PaperFilter paper)
{
    // Builds the whole index for every call; searches that repeat as the user types should keep
    // one SheetSearchIndex.
    return SheetSearchIndex(catalog).search(text, paper);
}
