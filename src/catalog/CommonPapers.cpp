/*
 * Builds a list of paper sizes once, on first call, by looking up a fixed list of ids in the
 * built-in paper table and copying each size found, in the order listed.
 */
#include "catalog/CommonPapers.h"

#include <QStringList>

const std::vector<PaperSize> &commonPaperSizes()
{
    static const std::vector<PaperSize> sizes = [] {
        std::vector<PaperSize> offered;
        const QStringList ids = {QStringLiteral("US-Letter"), QStringLiteral("A4"), QStringLiteral("US-Legal"),
                                 QStringLiteral("US-Executive"), QStringLiteral("A5"), QStringLiteral("A6"),
                                 QStringLiteral("A3")};
        for (const QString &id : ids) {
            // An id the table lacks is skipped, so the list can hold fewer than the seven ids
            // named.
            if (const PaperSize *size = PaperSizes::builtIn().find(id))
                offered.push_back(*size);
        }
        return offered;
    }();
    return sizes;
}
