#pragma once

#include <QString>
#include <QStringList>

#include "page/LabelLayout.h"

// Where a sheet offered to the user comes from, in the order the sources are read:
// the layout table beside the program, the catalog shipped inside the program, the
// system's template folder, the user's own template folders.
enum class SheetSource { Table, Catalog, System, User };

// "table", "catalog", "system", "user".
QString sheetSourceName(SheetSource source);

// One label sheet product the user can choose: the layout record a page on it uses,
// plus what identifies the product on its box.
struct SheetTemplate
{
    QString brand;           // "Avery"; empty for the layout table's entries
    QString part;            // "5160"; the table's entries hold their name here
    QStringList equivalents; // other part numbers sold for the same sheet ("8160", ...)
    QString description;     // "Address Labels"
    QStringList categories;  // "label", "rectangle-label", "mail", ...
    QString paperId;         // the template file's paper id: "US-Letter", "A4", "Other", ...
    LabelLayout layout;      // name: productName() for templates, the table's name otherwise
    SheetSource source = SheetSource::Table;
    QString origin; // the file a template was read from; empty for the table's entries

    // "Avery 5160", or the layout name for the table's entries.
    QString productName() const;

    bool operator==(const SheetTemplate &) const = default;
};

// A template that could not become a layout record, and why.
struct SkippedTemplate
{
    QString product; // "Avery 5160"
    QString origin;  // its file
    QString reason;  // "CD labels are not supported", "3 layouts the record cannot combine"...
    int line = 0;    // the template's line in its file
};
