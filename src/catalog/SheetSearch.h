#pragma once

#include <QLocale>
#include <QString>

#include <vector>

class SheetCatalog;
struct LabelLayout;

// Which paper the sheets shown are printed on.
enum class PaperFilter { Any, Letter, A4, Other };

// Letter where the locale's paper is Letter (US, Canada, Mexico, ...), A4 elsewhere.
PaperFilter defaultPaperFilter(const QLocale &locale);
// Whether a layout record's paper code (0 Letter, 1 A4, 2 Letter Landscape, 3 A4
// Landscape, anything else another paper) passes the filter.
bool paperPasses(PaperFilter filter, int paperCode);

// The outline of a sheet's labels as a search tells them apart: an ellipse as wide as it
// is high is round, any other ellipse oval.
enum class LabelShape { Rectangle, Round, Oval };
LabelShape labelShape(const LabelLayout &layout);

// The sheets that match what the user typed, as indexes into catalog.sheets() in
// catalog order. Every word must match the brand, the part, an equivalent part, the
// description, a category, or a size written in inches ("2-5/8", "2 5/8", "2.625", "1\"";
// within 0.01 in) or millimetres ("63.5 x 38.1", "63.5x38.1", "63.5 mm"; within 0.3 mm)
// that is the label's width or height ("A x B": both, either way round); case does not
// matter. A word matches where a word of the sheet's text starts: letters after a
// character that is no letter, digits after one that is no digit ("round" finds
// "Round Labels" and "round-label", not "Allround"; "8160" finds "J8160", "160" not
// "5160"). The words for a label's shape match the shape the sheet's labels have, not
// text: "round" (also "circle", "circular") round labels, "oval" (also "ellipse",
// "elliptical") elliptical ones that are not round; so "round" does not find "Rounded
// rectangular labels". A number without a unit or fraction is a part number when whole
// ("5160") and both a size and text otherwise ("2.625", "3274.1"); a pair typed as one
// word is both a size and text too ("5x9" finds "Russian A3 5x9"). An empty text matches
// every sheet on the paper.
std::vector<int> searchSheets(const SheetCatalog &catalog, const QString &text, PaperFilter paper);

// A catalog's search index, built once, for filtering as the user types. It keeps what
// it needs of every sheet, so it stays usable after the catalog is gone; indexes refer to
// catalog.sheets() as it was when the index was built.
class SheetSearchIndex
{
public:
    explicit SheetSearchIndex(const SheetCatalog &catalog);
    std::vector<int> search(const QString &text, PaperFilter paper) const;

private:
    struct Entry
    {
        QString text; // brand, part, equivalents, description, categories: lower case, one a line
        double labelWidth = 0;  // 1/1000 in
        double labelHeight = 0; // 1/1000 in
        int paperCode = 0;
        LabelShape shape = LabelShape::Rectangle;
    };
    std::vector<Entry> m_entries;
};
