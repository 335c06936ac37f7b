#pragma once

#include <QStringList>

#include "page/LabelLayout.h"

// qlntool layouts [--search TEXT] [--paper letter|a4|other|any] [--json]
// Lists the layout table beside the program and the sheet catalog, in that order, one
// line per sheet (name, across x down, label size, paper, source, equivalent parts), or
// with --json one array of objects. --search filters as the program's layout chooser
// does; --paper defaults to any, so the list does not depend on the machine's locale.
// Problems reading template files go to standard error as warnings.
namespace QlnTool {
int listLayouts(const QStringList &args);

// The layout a --layout value names: a name of the layout table, else a product of the
// catalog ("Avery 5160", "avery-us 5160", an equivalent part, a part alone when only one
// sheet has it). Throws QuillaneError with the reason when no sheet or more than one
// matches.
LabelLayout namedLayout(const QString &name);
}
