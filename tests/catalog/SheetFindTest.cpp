/*
 * Checks SheetCatalog::find, which turns one typed name into a single sheet. A name can be a table
 * entry's name, a brand and part, a file-name stem and part, or a part alone, and equivalents
 * count as parts. Most cases run against sheetCatalogFixture. When no sheet or more than one sheet
 * matches, find returns no value and, when asked, writes the reason into a string.
 */
#include <gtest/gtest.h>

#include "SheetCatalogFixture.h"
#include "catalog/SheetCatalog.h"
#include "page/LayoutTable.h"

namespace {

// This produces the same "product@source" form as describeSheets, but for a single returned sheet.
QString describe(const SheetTemplate &sheet)
{
    return sheet.productName() + QLatin1Char('@') + sheetSourceName(sheet.source);
}

TEST(SheetCatalogFind, NamesATableEntryOrAProduct)
{
    const SheetCatalog catalog = sheetCatalogFixture();
    const struct
    {
        const char *what;
        QString name;
        QString expected;
    } cases[] = {
        {"table name, letters in any case", QStringLiteral("address 63.5 X 38.1 MM, 21/SHEET (l7160, j8160)"),
         QStringLiteral("Address 63.5 x 38.1 mm, 21/sheet (L7160, J8160)@table")},
        {"brand and part; the last source read wins", QStringLiteral("Avery 5160"), QStringLiteral("Avery 5160@system")},
        {"any case, runs of spaces", QStringLiteral("  aVERY   5160 "), QStringLiteral("Avery 5160@system")},
        {"file name instead of the brand", QStringLiteral("avery-us 5160"), QStringLiteral("Avery 5160@system")},
        {"brand and an equivalent part", QStringLiteral("Avery 8160"), QStringLiteral("Avery 5160@system")},
        {"file name and an equivalent part", QStringLiteral("avery-iso J8160"), QStringLiteral("Avery L7160@catalog")},
        {"brand of two words", QStringLiteral("online labels OL875"), QStringLiteral("Online Labels OL875@system")},
        {"another brand's equivalent", QStringLiteral("Online Labels 5160"), QStringLiteral("Online Labels OL875@system")},
        {"a part alone", QStringLiteral("L7160"), QStringLiteral("Avery L7160@catalog")},
        {"an equivalent alone", QStringLiteral("8160"), QStringLiteral("Avery 5160@system")},
        {"a part with a point", QStringLiteral("3274.1"), QStringLiteral("Zweckform 3274.1@catalog")},
        {"a part with spaces, any spacing", QStringLiteral("home jar lid"), QStringLiteral("Home Jar  Lid@user")},
        {"a user file not named -templates.xml", QStringLiteral("jars JAR LID"), QStringLiteral("Home Jar  Lid@user")},
    };
    for (const auto &c : cases) {
        QString why;
        // The reason is asked for so that a failing case prints why nothing was found.
        const std::optional<SheetTemplate> found = catalog.find(c.name, &why);
        ASSERT_TRUE(found.has_value()) << c.what << ": " << why.toStdString();
        EXPECT_EQ(describe(*found).toStdString(), c.expected.toStdString()) << c.what;
        // Whatever kind of name matched, the returned layout carries the product name.
        EXPECT_EQ(found->layout.name, found->productName()) << c.what;
    }
}

TEST(SheetCatalogFind, TheTablesLastEntryOfANameWins)
{
    const SheetCatalog catalog = sheetCatalogFixture();
    // The upper-case name still matches, and the 1499 width shows that the second of the two
    // same-named table entries is returned.
    const std::optional<SheetTemplate> found = catalog.find(QStringLiteral("MINI 38.1 X 21.2 MM, 65/SHEET (L7651, J8651)"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->layout.labelWidth, 1499);
    EXPECT_EQ(found->source, SheetSource::Table);
}

TEST(SheetCatalogFind, UnknownAndAmbiguousNamesSayWhy)
{
    const SheetCatalog catalog = sheetCatalogFixture();
    const struct
    {
        QString name;
        QString why;
    } cases[] = {
        {QStringLiteral("Avery 9999"), QStringLiteral("no label sheet is called \"Avery 9999\"")},
        {QStringLiteral("Avery"), QStringLiteral("no label sheet is called \"Avery\"")},
        {QString(), QStringLiteral("no label sheet is called \"\"")},
        // The table's names compare letter for letter: a part of one is not a name.
        {QStringLiteral("Address 63.5 x 38.1 mm"), QStringLiteral("no label sheet is called \"Address 63.5 x 38.1 mm\"")},
        {QStringLiteral("Dymo 5160"), QStringLiteral("no label sheet is called \"Dymo 5160\"")},
        {QStringLiteral("5160"), QStringLiteral("\"5160\" is ambiguous: Avery 5160, Online Labels 5160")},
    };
    // Each failing name is tried twice, with and without a reason string, so find must also work
    // when no reason pointer is given.
    for (const auto &c : cases) {
        QString why;
        EXPECT_FALSE(catalog.find(c.name, &why).has_value()) << c.name.toStdString();
        EXPECT_EQ(why.toStdString(), c.why.toStdString());
        EXPECT_FALSE(catalog.find(c.name).has_value()) << "without a reason asked for";
    }
}

TEST(SheetCatalogFind, AnAmbiguousPartListsAFewChoices)
{
    std::vector<SheetTemplate> sheets;
    // Seven brands share part 100, which is more than the five that the ambiguity message lists by
    // name.
    for (const char *brand : {"Ascom", "Begalabel", "Desmat", "Felga", "Geha", "Hama", "Igepa"}) {
        SheetTemplate sheet;
        sheet.brand = QString::fromLatin1(brand);
        sheet.part = QStringLiteral("100");
        sheet.layout.name = sheet.productName();
        sheet.source = SheetSource::System;
        sheets.push_back(sheet);
    }
    SheetCatalog catalog;
    catalog.addTemplates(sheets);
    QString why;
    EXPECT_FALSE(catalog.find(QStringLiteral("100"), &why));
    // The brands are listed in the order they were added, and the two left over are counted as
    // "and 2 more".
    EXPECT_EQ(why.toStdString(), "\"100\" is ambiguous: Ascom 100, Begalabel 100, Desmat 100, Felga 100, Geha 100 and 2 more");
    // Adding the brand removes the ambiguity, and the lower-case "hama" still matches Hama.
    const std::optional<SheetTemplate> named = catalog.find(QStringLiteral("hama 100"));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->brand, QStringLiteral("Hama"));
}

} // namespace
