#include "catalog/SheetSearch.h"

#include "catalog/SheetCatalog.h"

PaperFilter defaultPaperFilter(const QLocale &locale)
{
    switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
        return PaperFilter::Letter;
    default:
        return PaperFilter::A4;
    }
}

SheetSearchIndex::SheetSearchIndex(const SheetCatalog &catalog)
    : m_catalog(catalog)
{
    for (const SheetTemplate &sheet : catalog.sheets())
        m_haystacks.push_back((sheet.productName() + QLatin1Char(' ') + sheet.description).toLower());
}

std::vector<int> SheetSearchIndex::search(const QString &text, PaperFilter paper) const
{
    Q_UNUSED(paper);
    std::vector<int> found;
    const QString needle = text.trimmed().toLower();
    for (int i = 0; i < int(m_haystacks.size()); ++i) {
        if (m_haystacks[i].contains(needle))
            found.push_back(i);
    }
    return found;
}

std::vector<int> searchSheets(const SheetCatalog &catalog, const QString &text, PaperFilter paper)
{
    return SheetSearchIndex(catalog).search(text, paper);
}
