#pragma once

#include <QLocale>
#include <QStringList>

#include <ostream>

#include "../sheet/SheetTestLayouts.h"
#include "catalog/SheetCatalog.h"

// A catalog as the program builds it: the test layout table (Test, Ten, Big, Dup, DUP),
// then three products: a Letter sheet, an A4 sheet and a round-label sheet on other paper.
inline SheetTemplate product(const char *brand, const char *part, const LabelLayout &layout, const char *paperId,
                             const char *description)
{
    SheetTemplate sheet;
    sheet.brand = QLatin1String(brand);
    sheet.part = QLatin1String(part);
    sheet.description = QLatin1String(description);
    sheet.paperId = QLatin1String(paperId);
    sheet.layout = layout;
    sheet.layout.name = sheet.productName();
    sheet.source = SheetSource::Catalog;
    sheet.origin = QStringLiteral("/templates/test-templates.xml");
    return sheet;
}

inline SheetTemplate letterAddressSheet()
{
    SheetTemplate sheet = product("Avery", "5160", thirtyUp(), "US-Letter", "Address Labels");
    sheet.equivalents = QStringList{QStringLiteral("8160"), QStringLiteral("5960")};
    return sheet;
}

// 63.5 x 38.1 mm labels, 3 x 7 on A4.
inline SheetTemplate a4AddressSheet()
{
    LabelLayout layout = thirtyUp();
    layout.labelWidth = 2500;
    layout.labelHeight = 1500;
    layout.horizontalPitch = 2600;
    layout.verticalPitch = 1500;
    layout.leftMargin = 283;
    layout.topMargin = 591;
    layout.pageWidth = 8268;
    layout.pageHeight = 11693;
    layout.paperSize = 1;
    layout.numberDown = 7;
    return product("Avery", "L7160", layout, "A4", "Address Labels");
}

// 2 in round labels, 2 x 3 on a 6 x 9 in page the layout record has no paper name for.
inline SheetTemplate roundSheet()
{
    LabelLayout layout = thirtyUp();
    layout.labelWidth = 2000;
    layout.labelHeight = 2000;
    layout.horizontalPitch = 2500;
    layout.verticalPitch = 2500;
    layout.pageWidth = 6000;
    layout.pageHeight = 9000;
    layout.paperSize = 4;
    layout.numberAcross = 2;
    layout.numberDown = 3;
    layout.shape = LabelLayout::ShapeEllipse;
    return product("Sample", "R200", layout, "Other", "Round Labels");
}

inline SheetCatalog testCatalog()
{
    SheetCatalog catalog;
    catalog.addTable(testLayoutTable());
    catalog.addTemplates({letterAddressSheet(), a4AddressSheet(), roundSheet()});
    return catalog;
}

// Restores the default locale a test changed.
struct ScopedLocale
{
    explicit ScopedLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(m_saved); }
    QLocale m_saved = QLocale();
};

// Failures show texts as the user reads them.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '{' << texts.join(QStringLiteral(" / ")).toStdString() << '}';
}
