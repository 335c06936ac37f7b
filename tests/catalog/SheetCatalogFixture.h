#pragma once

#include <QStringList>

#include <vector>

#include "catalog/SheetCatalog.h"

// A small catalog with the cases the search and the name lookup must tell apart: the
// layout table's US and A4 address sheets (and a name the table holds twice), the same
// product read from the shipped catalog and from the system folder, a part another
// brand lists as its equivalent, a round label, a decimal part number, paper other than
// Letter and A4, and a user's template in a file not named "-templates.xml".
SheetCatalog sheetCatalogFixture();

// "Avery 5160@system" for each sheet, in the order given.
QStringList describeSheets(const SheetCatalog &catalog, const std::vector<int> &indexes);
