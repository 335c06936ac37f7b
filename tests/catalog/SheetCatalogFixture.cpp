/*
 * Builds a small SheetCatalog in memory, with no files read. A LayoutTable of four names, held as
 * five entries because one name is added twice, goes in first through addTable. Eight
 * SheetTemplate records then follow through a single addTemplates call. The helper layout() makes
 * a grid of touching labels, round() turns that grid elliptical, and sheet() adds the product
 * fields and sets the layout's name to the product name, which the find tests compare.
 * describeSheets turns search results, which are indexes into sheets(), into "product@source"
 * strings.
 */
#include "SheetCatalogFixture.h"

#include "page/LayoutTable.h"

namespace {

// Sizes are in thousandths of an inch, so 1000 is 25.4 mm. Pitch equals the label size, so the
// labels touch with no gap. Paper codes 1 and 3 get a page of 8268 x 11693; every other code gets
// 8500 x 11000.
LabelLayout layout(const QString &name, int width, int height, int across, int down, int paper)
{
    LabelLayout l;
    l.name = name;
    l.labelWidth = width;
    l.labelHeight = height;
    l.horizontalPitch = width;
    l.verticalPitch = height;
    l.numberAcross = across;
    l.numberDown = down;
    l.paperSize = paper;
    l.pageWidth = paper == 1 || paper == 3 ? 8268 : 8500;
    l.pageHeight = paper == 1 || paper == 3 ? 11693 : 11000;
    return l;
}

LabelLayout round(LabelLayout l)
{
    l.shape = LabelLayout::ShapeEllipse;
    return l;
}

// The paper id follows only the layout's paper code: 0 gives US-Letter, 1 gives A4, and any other
// code, including 3 and 4, gives Other.
SheetTemplate sheet(const QString &brand, const QString &part, const QStringList &equivalents,
                    const QString &description, const QStringList &categories, LabelLayout l, SheetSource source,
                    const QString &origin)
{
    SheetTemplate s;
    s.brand = brand;
    s.part = part;
    s.equivalents = equivalents;
    s.description = description;
    s.categories = categories;
    s.paperId = l.paperSize == 0 ? QStringLiteral("US-Letter") : l.paperSize == 1 ? QStringLiteral("A4") : QStringLiteral("Other");
    // This overwrites whatever name layout() was given; the calls below all pass an empty one.
    l.name = s.productName();
    s.layout = l;
    s.source = source;
    s.origin = origin;
    return s;
}

} // namespace

SheetCatalog sheetCatalogFixture()
{
    LayoutTable table;
    table.addLayout(layout(QStringLiteral("Address 1\" x 2-5/8\", 30/sheet (5160, 8160, 5260, 5960)"), 2625, 1000, 3, 10, 0));
    table.addLayout(layout(QStringLiteral("Full Sheet 8-1/2\" x 11\", 1/sheet (5165, 8165)"), 8500, 11000, 1, 1, 0));
    table.addLayout(layout(QStringLiteral("Address 63.5 x 38.1 mm, 21/sheet (L7160, J8160)"), 2500, 1500, 3, 7, 1));
    // The same name is added twice, the second time with width 1499 instead of 1500, so lookups by
    // this name can show which entry wins.
    LabelLayout older = layout(QStringLiteral("Mini 38.1 x 21.2 mm, 65/sheet (L7651, J8651)"), 1500, 835, 5, 13, 1);
    table.addLayout(older);
    older.labelWidth = 1499;
    table.addLayout(older);

    const QString system = QStringLiteral("/usr/share/templates/");
    const QStringList address = {QStringLiteral("label"), QStringLiteral("rectangle-label"), QStringLiteral("mail")};
    SheetCatalog catalog;
    catalog.addTable(table);
    // Avery 5160 appears twice, once from the Catalog source and once from the System source.
    // OL875 lists 5160 as an equivalent, so a bare "5160" matches two brands. The user part "Jar
    // Lid" has two spaces inside, to test how spacing in names is handled.
    catalog.addTemplates({
        sheet(QStringLiteral("Avery"), QStringLiteral("5160"), {QStringLiteral("5260"), QStringLiteral("8160")},
              QStringLiteral("Address Labels"), address, layout({}, 2625, 1000, 3, 10, 0), SheetSource::Catalog,
              QStringLiteral(":/catalog/avery-us-templates.xml")),
        sheet(QStringLiteral("Avery"), QStringLiteral("L7160"), {QStringLiteral("J8160")}, QStringLiteral("Address Labels"),
              address, layout({}, 2500, 1500, 3, 7, 1), SheetSource::Catalog, QStringLiteral(":/catalog/avery-iso-templates.xml")),
        sheet(QStringLiteral("Avery"), QStringLiteral("22807"), {}, QStringLiteral("Round Print-to-the-Edge Labels"),
              {QStringLiteral("label"), QStringLiteral("round-label")}, round(layout({}, 2000, 2000, 3, 4, 0)),
              SheetSource::Catalog, QStringLiteral(":/catalog/avery-us-templates.xml")),
        sheet(QStringLiteral("Zweckform"), QStringLiteral("3274.1"), {}, QStringLiteral("Universal Labels"), {QStringLiteral("label")},
              layout({}, 4134, 1457, 2, 8, 3), SheetSource::Catalog, QStringLiteral(":/catalog/zweckform-iso-templates.xml")),
        sheet(QStringLiteral("Dymo"), QStringLiteral("99010"), {}, QStringLiteral("Standard Address Labels"), address,
              layout({}, 3500, 1125, 1, 1, 4), SheetSource::Catalog, QStringLiteral(":/catalog/dymo-other-templates.xml")),
        sheet(QStringLiteral("Avery"), QStringLiteral("5160"), {QStringLiteral("5260"), QStringLiteral("8160")},
              QStringLiteral("Address Labels"), address, layout({}, 2625, 1000, 3, 10, 0), SheetSource::System,
              system + QStringLiteral("avery-us-templates.xml")),
        sheet(QStringLiteral("Online Labels"), QStringLiteral("OL875"), {QStringLiteral("5160")},
              QStringLiteral("Address Labels"), address, layout({}, 2625, 1000, 3, 10, 0), SheetSource::System,
              system + QStringLiteral("online-templates.xml")),
        sheet(QStringLiteral("Home"), QStringLiteral("Jar  Lid"), {}, QStringLiteral("Jam jar lids"), {},
              layout({}, 1500, 1500, 4, 6, 1), SheetSource::User, QStringLiteral("/home/someone/.local/share/quillane/templates/jars.xml")),
    });
    return catalog;
}

// Each index must be a valid position in catalog.sheets(), because at() checks it. The result
// keeps the order of indexes, duplicates included.
QStringList describeSheets(const SheetCatalog &catalog, const std::vector<int> &indexes)
{
    QStringList names;
    for (const int i : indexes) {
        const SheetTemplate &s = catalog.sheets().at(std::size_t(i));
        names.append(s.productName() + QLatin1Char('@') + sheetSourceName(s.source));
    }
    return names;
}
