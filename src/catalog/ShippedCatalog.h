#pragma once

#include <QString>

// The resource folder of the template files compiled into the program (":/catalog"):
// the gLabels template database, *-templates.xml and paper-sizes.xml, unchanged.
QString shippedCatalogFolder();
