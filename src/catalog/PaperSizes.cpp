/*
 * Reads the template format's paper-size table from XML, keeps one shared built-in table, and maps
 * page dimensions to the layout record's paper codes. builtIn reads the shipped paper-sizes.xml
 * through read once. If the file cannot be opened or read fails, it falls back to a table of just
 * A4 and US Letter. read keeps only well-formed entries, and uses find to drop later duplicates of
 * an id. paperCodeFor matches a page against the fixed code table within a small tolerance.
 */
#include "catalog/PaperSizes.h"

#include <QFile>
#include <QXmlStreamReader>

#include <cstdlib>

#include "catalog/ShippedCatalog.h"
#include "catalog/TemplateReader.h"
#include "platform/QuillaneError.h"

namespace {

// Paper codes of the layout record, with the page each stands for.
struct PaperCode
{
    std::int32_t code;
    std::int32_t width;
    std::int32_t height;
};
constexpr PaperCode PaperCodes[] = {
    {0, 8500, 11000}, // Letter
    {1, 8268, 11693}, // A4
    {2, 11000, 8500}, // Letter landscape
    {3, 11693, 8268}, // A4 landscape
};
// Allowed difference per side, in thousandths of an inch (0.01 in). For example, 8270 x 11690
// still gives code 1, since |8270-8268| = 2 and |11690-11693| = 3.
constexpr std::int32_t PaperTolerance = 10;

PaperSizes readShippedSizes()
{
    QFile file(shippedCatalogFolder() + QStringLiteral("/paper-sizes.xml"));
    if (file.open(QIODevice::ReadOnly)) {
        try {
            return PaperSizes::read(file.readAll());
        } catch (const QuillaneError &) {
            // Cannot happen with the data compiled in; the two pages below keep the
            // program usable all the same.
        }
    }
    PaperSizes sizes;
    sizes.add({QStringLiteral("A4"), QStringLiteral("A4"), 8268, 11693});
    sizes.add({QStringLiteral("US-Letter"), QStringLiteral("US Letter"), 8500, 11000});
    return sizes;
}

} // namespace

const PaperSizes &PaperSizes::builtIn()
{
    // A function-local static is initialized once, on the first call, and the language makes that
    // initialization thread-safe. Every later call returns the same table without reading the file
    // again.
    static const PaperSizes sizes = readShippedSizes();
    return sizes;
}

PaperSizes PaperSizes::read(const QByteArray &xml)
{
    PaperSizes sizes;
    QXmlStreamReader reader(xml);
    // The lambda always throws, so each call to fail ends the read. The message carries the
    // reader's current line number.
    const auto fail = [&reader](const QString &problem) {
        throw QuillaneError(QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(problem));
    };
    if (!reader.readNextStartElement()) {
        fail(reader.hasError() ? reader.errorString() : QStringLiteral("no paper sizes"));
    }
    if (reader.name() != QLatin1String("Glabels-paper-sizes"))
        fail(QStringLiteral("not a paper size file (%1)").arg(reader.name()));
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Paper-size")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            PaperSize size;
            size.id = attributes.value(QLatin1String("id")).toString().trimmed();
            size.name = attributes.value(QLatin1String("_name")).toString();
            // The "_name" attribute wins; plain "name" is used only when "_name" is missing or
            // empty.
            if (size.name.isEmpty())
                size.name = attributes.value(QLatin1String("name")).toString();
            const auto width = parseTemplateLength(attributes.value(QLatin1String("width")).toString());
            const auto height = parseTemplateLength(attributes.value(QLatin1String("height")).toString());
            // A size without id or with a bad length is left out; the others stay usable.
            if (!size.id.isEmpty() && width && height && *width > 0 && *height > 0 && !sizes.find(size.id)) {
                size.width = *width;
                size.height = *height;
                sizes.add(std::move(size));
            }
        }
        // Skipping every element, matched or not, keeps any children from being read as sizes; the
        // loop then moves on to the next sibling.
        reader.skipCurrentElement();
    }
    // An XML error anywhere throws, which discards the sizes gathered so far.
    if (reader.hasError())
        fail(reader.errorString());
    return sizes;
}

const PaperSize *PaperSizes::find(const QString &id) const
{
    for (const PaperSize &size : m_sizes) {
        if (size.id.compare(id, Qt::CaseInsensitive) == 0)
            return &size;
    }
    return nullptr;
}

std::int32_t paperCodeFor(std::int32_t pageWidth, std::int32_t pageHeight)
{
    for (const PaperCode &paper : PaperCodes) {
        // Widening to qint64 keeps the subtraction from overflowing for extreme int32 inputs. The
        // first code in table order that matches is returned.
        if (std::abs(qint64(pageWidth) - paper.width) <= PaperTolerance
            && std::abs(qint64(pageHeight) - paper.height) <= PaperTolerance)
            return paper.code;
    }
    return OtherPaperCode;
}
