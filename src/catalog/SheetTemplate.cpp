/*
 * Gives the text form of a sheet's source and of a sheet product's name.
 */
#include "catalog/SheetTemplate.h"

QString sheetSourceName(SheetSource source)
{
    switch (source) {
    case SheetSource::Table: return QStringLiteral("table");
    case SheetSource::Catalog: return QStringLiteral("catalog");
    case SheetSource::System: return QStringLiteral("system");
    case SheetSource::User: return QStringLiteral("user");
    }
    return {};
}

QString SheetTemplate::productName() const
{
    // A sheet with no brand shows its layout name; otherwise brand and part are joined, as in
    // "Avery 5160".
    if (brand.isEmpty())
        return layout.name;
    return brand + QLatin1Char(' ') + part;
}
