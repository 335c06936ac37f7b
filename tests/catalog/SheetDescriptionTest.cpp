/*
 * Checks the text the program shows for a sheet: millimetresText for single lengths, describeSheet
 * for the detail lines of a sheet, and SheetListModel for the cells of one list row. Each check
 * runs with a US English and a German locale, so the decimal separator and the unit chosen for
 * sizes can be compared. The sheets come from ChooserTestSheets and the catalog from testCatalog.
 */
#include <QLocale>

#include <gtest/gtest.h>

#include "ChooserTestSheets.h"
#include "catalog/SheetDescription.h"
#include "catalog/SheetListModel.h"
#include "page/LayoutDescription.h"

namespace {

// The two locales differ in decimal separator, and in the unit SheetListModel picks for sizes:
// inches for US English, millimetres for German.
const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);

TEST(SheetDescription, MillimetresRoundHalfAwayFromZeroWithTheLocaleSeparator)
{
    // The input is in thousandths of an inch. For example, 2625 gives 66.675 mm, and rounding half
    // away from zero makes it 66.7. Likewise 2 gives 0.0508, shown as 0.1. A value of -1 gives
    // -0.0254, which is shown as "0.0" with no minus sign. INT_MAX gives 54546084.63 mm, so the
    // largest int does not overflow.
    const struct {
        int thousandths;
        const char *english;
        const char *german;
    } cases[] = {
        {2625, "66.7 mm", "66,7 mm"}, {1000, "25.4 mm", "25,4 mm"}, {2500, "63.5 mm", "63,5 mm"},
        {1500, "38.1 mm", "38,1 mm"}, {0, "0.0 mm", "0,0 mm"},      {1, "0.0 mm", "0,0 mm"},
        {2, "0.1 mm", "0,1 mm"},      {-1000, "-25.4 mm", "-25,4 mm"}, {-1, "0.0 mm", "0,0 mm"},
        {2147483647, "54546084.6 mm", "54546084,6 mm"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(millimetresText(c.thousandths, English), QLatin1String(c.english)) << c.thousandths;
        EXPECT_EQ(millimetresText(c.thousandths, German), QLatin1String(c.german)) << c.thousandths;
    }
}

TEST(SheetDescription, TableEntriesKeepTheirLinesAndCatalogSheetsAddProductLines)
{
    // A sheet holding only a layout is treated as a table entry and gets exactly the seven lines
    // of describeLayoutRecord.
    SheetTemplate table;
    table.layout = thirtyUp();
    const std::vector<DescriptionLine> tableLines = describeSheet(table, English);
    ASSERT_EQ(tableLines.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(tableLines[i].text, describeLayoutRecord(thirtyUp(), English).at(qsizetype(i)));

    // The millimetres text is empty for counts, the shape and product lines, and filled for
    // lengths. When paper has no name, its size is shown in both units on the Paper Size line.
    const std::vector<DescriptionLine> round = describeSheet(roundSheet(), German);
    QStringList texts;
    for (const DescriptionLine &line : round)
        texts.append(line.text + QStringLiteral(" | ") + line.millimetres);
    EXPECT_EQ(texts, (QStringList{
                         QStringLiteral("Number Across  :  2 | "),
                         QStringLiteral("Number Down  :  3 | "),
                         QStringLiteral("Label Width  :  2,00 inches | 50,8 mm"),
                         QStringLiteral("Label Height  :  2,00 inches | 50,8 mm"),
                         QStringLiteral("Left Margin  :  0,50 inches | 12,7 mm"),
                         QStringLiteral("Top Margin  :  0,50 inches | 12,7 mm"),
                         // No seventh line: the record has no name for the paper.
                         QStringLiteral("Horizontal Pitch  :  2,50 inches | 63,5 mm"),
                         QStringLiteral("Vertical Pitch  :  2,50 inches | 63,5 mm"),
                         QStringLiteral("Paper Size  :  6,00 x 9,00 in | 152,4 x 228,6 mm"),
                         QStringLiteral("Label Shape  :  Round | "),
                         QStringLiteral("Product  :  Sample R200 | "),
                         QStringLiteral("Kind  :  Round Labels | "),
                     }));
    const std::vector<DescriptionLine> letter = describeSheet(letterAddressSheet(), English);
    EXPECT_EQ(letter[6].text, QStringLiteral("Paper Size  :  Letter"));
    EXPECT_EQ(letter[letter.size() - 2].text, QStringLiteral("Also Sold As  :  8160, 5960"));
}

TEST(SheetDescription, EntriesShowSizeInTheLocalesUnitCountsAndPaper)
{
    // The numbers in the cases below are row indexes into testCatalog's sheets; table entries show
    // the name "Test" and an empty kind.
    const SheetCatalog catalog = testCatalog();
    const struct {
        QLocale locale;
        int sheet;
        const char *row; // sheet | size | across x down | paper | kind
    } cases[] = {
        {English, 0, "Test | 2.63 x 1.00 in | 3 x 10 | Letter | "},
        {German, 0, "Test | 66,7 x 25,4 mm | 3 x 10 | Letter | "},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), 6, "Avery L7160 | 63.5 x 38.1 mm | 3 x 7 | A4 | Address Labels"},
        {English, 5, "Avery 5160 | 2.63 x 1.00 in | 3 x 10 | Letter | Address Labels"},
        {German, 7, "Sample R200 | 50,8 x 50,8 mm | 2 x 3 | 152,4 x 228,6 mm | Round Labels"},
    };
    for (const auto &c : cases) {
        // A fresh model per case lets each case use its own locale, and setSheets with one index
        // makes row 0 that sheet.
        SheetListModel model(catalog, c.locale);
        model.setSheets({c.sheet});
        QStringList cells;
        for (int column = 0; column < SheetListModel::ColumnCount; ++column)
            cells.append(model.data(model.index(0, column)).toString());
        EXPECT_EQ(cells.join(QStringLiteral(" | ")), QLatin1String(c.row)) << c.row;
    }
}

} // namespace
