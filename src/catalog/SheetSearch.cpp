#include "catalog/SheetSearch.h"

#include "catalog/SheetCatalog.h"
#include "catalog/SheetQuery.h"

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
    case PaperFilter::Letter: return paperCode == 0 || paperCode == 2;
    case PaperFilter::A4: return paperCode == 1 || paperCode == 3;
    case PaperFilter::Other: return paperCode < 0 || paperCode > 3;
    }
    return true;
}

namespace {

// Whether the term's text occurs where a number starts: not after a digit or a point.
bool containsAtNumberStart(const QString &text, const QString &number)
{
    for (qsizetype at = text.indexOf(number); at >= 0; at = text.indexOf(number, at + 1)) {
        if (at == 0)
            return true;
        const QChar before = text.at(at - 1);
        if (!before.isDigit() && before != QLatin1Char('.'))
            return true;
    }
    return false;
}

} // namespace

SheetSearchIndex::SheetSearchIndex(const SheetCatalog &catalog)
{
    m_entries.reserve(catalog.sheets().size());
    const QChar line = QLatin1Char('\n');
    for (const SheetTemplate &sheet : catalog.sheets()) {
        Entry entry;
        entry.text = (sheet.brand + line + sheet.part + line + sheet.equivalents.join(line) + line + sheet.description
                      + line + sheet.categories.join(line))
                         .toLower();
        entry.labelWidth = sheet.layout.labelWidth;
        entry.labelHeight = sheet.layout.labelHeight;
        entry.paperCode = sheet.layout.paperSize;
        m_entries.push_back(std::move(entry));
    }
}

std::vector<int> SheetSearchIndex::search(const QString &text, PaperFilter paper) const
{
    const SheetQuery query(text);
    const auto termMatches = [](const SheetQuery::Term &term, const Entry &entry) {
        for (const SheetQuery::Size &size : term.sizes) {
            if (size.matches(entry.labelWidth, entry.labelHeight))
                return true;
        }
        if (term.text.isEmpty())
            return false;
        return term.textStartsNumber ? containsAtNumberStart(entry.text, term.text) : entry.text.contains(term.text);
    };
    std::vector<int> found;
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const Entry &entry = m_entries[std::size_t(i)];
        if (!paperPasses(paper, entry.paperCode))
            continue;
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
    return SheetSearchIndex(catalog).search(text, paper);
}
