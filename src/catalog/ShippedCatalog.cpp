#include "catalog/ShippedCatalog.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be called outside a namespace; it also makes the linker keep the
// resource of this static library.
static void initCatalogResource()
{
    Q_INIT_RESOURCE(catalog);
}

QString shippedCatalogFolder()
{
    static const bool initialised = [] {
        initCatalogResource();
        return true;
    }();
    Q_UNUSED(initialised);
    return QStringLiteral(":/catalog");
}
