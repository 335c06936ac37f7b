#pragma once

#include <QLocale>
#include <QString>

#include <vector>

class SheetCatalog;

// Which paper the sheets shown are printed on.
enum class PaperFilter { Any, Letter, A4, Other };

// Letter where the locale's paper is Letter (US, Canada, Mexico, ...), A4 elsewhere.
PaperFilter defaultPaperFilter(const QLocale &locale);

// The sheets that match what the user typed, as indexes into catalog.sheets() in
// catalog order. Every word must match the brand, the part, an equivalent part, the
// description, a category, or a size written in inches ("2-5/8", "2.625") or
// millimetres ("63.5 x 38.1", "63.5x38.1"); case does not matter. An empty text
// matches every sheet on the paper.
std::vector<int> searchSheets(const SheetCatalog &catalog, const QString &text, PaperFilter paper);

// A catalog's search index, built once, for filtering as the user types.
class SheetSearchIndex
{
public:
    explicit SheetSearchIndex(const SheetCatalog &catalog);
    std::vector<int> search(const QString &text, PaperFilter paper) const;

private:
    const SheetCatalog &m_catalog;
    std::vector<QString> m_haystacks;
};
