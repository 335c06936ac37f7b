/*
 * Checks sheet search over a fixture catalog. Each query text and paper filter must give the same
 * list through a prebuilt SheetSearchIndex and through the one-shot searchSheets, compared as the
 * names describeSheets gives. The queries cover part numbers and equivalents, words and numbers
 * matched only where they start, inch and millimetre sizes with their tolerances, shape words, and
 * paper filters. The last test maps locales to the paper filter a search starts with.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "SheetCatalogFixture.h"
#include "catalog/SheetSearch.h"

namespace {

// Each expected entry is one sheet's name followed by @ and its source (table, catalog, system or
// user). This keeps the same part from two sources apart, such as Avery 5160 from catalog and from
// system.
const QString Us5160 = QStringLiteral("Address 1\" x 2-5/8\", 30/sheet (5160, 8160, 5260, 5960)@table");
// Its text holds 11", which the 1" query below must not match, because a size is read from the
// start of a number and never from inside one.
const QString FullSheet = QStringLiteral("Full Sheet 8-1/2\" x 11\", 1/sheet (5165, 8165)@table");
const QString A4L7160 = QStringLiteral("Address 63.5 x 38.1 mm, 21/sheet (L7160, J8160)@table");
const QString Mini = QStringLiteral("Mini 38.1 x 21.2 mm, 65/sheet (L7651, J8651)@table");
const QString Avery5160 = QStringLiteral("Avery 5160@catalog");
const QString AveryL7160 = QStringLiteral("Avery L7160@catalog");
const QString Round = QStringLiteral("Avery 22807@catalog");
const QString Zweckform = QStringLiteral("Zweckform 3274.1@catalog");
const QString Dymo = QStringLiteral("Dymo 99010@catalog");
const QString SystemAvery5160 = QStringLiteral("Avery 5160@system");
const QString Online = QStringLiteral("Online Labels OL875@system");
// The doubled space stays as written, and "jar lid" still finds the sheet because each query word
// is matched on its own.
const QString Jars = QStringLiteral("Home Jar  Lid@user");

// One query: a label for failure messages, the typed text, the paper filter, and the expected
// descriptions in catalog order.
struct SearchCase
{
    const char *what;
    QString text;
    PaperFilter paper;
    QStringList expected;
};

TEST(SheetSearch, FindsSheetsByWhatIsOnTheirBox)
{
    const SheetCatalog catalog = sheetCatalogFixture();
    const SheetSearchIndex index(catalog);
    // Mini is listed twice because results keep each matching catalog entry, in catalog order, and
    // do not merge entries by name.
    const QStringList every = {Us5160, FullSheet, A4L7160, Mini, Mini, Avery5160, AveryL7160, Round,
                               Zweckform, Dymo, SystemAvery5160, Online, Jars};
    // Sheets whose labels measure 1 in x 2-5/8 in, the targets of every inch-size query below.
    const QStringList us5160Size = {Us5160, Avery5160, SystemAvery5160, Online};
    // Sheets whose labels measure 63.5 x 38.1 mm.
    const QStringList size635x381 = {A4L7160, AveryL7160};
    // Any sets no paper limit. The last cases show that Letter and A4 each take both orientations
    // and combine with the text, so 5160 on A4 finds nothing.
    const PaperFilter any = PaperFilter::Any;
    // Sizes have a tolerance that depends on the unit. 2.63 is 0.005 in from 2.625 and matches,
    // while 2.64 is 0.015 in away and does not. 63.3 x 38.3 is 0.2 mm off on each side and
    // matches, while 63.1 is 0.4 mm off and does not. 6.35 x 3.81 cm converts to the same 63.5 x
    // 38.1 mm. Words start only at a word or number start, so 160 misses 5160 and dress misses
    // Address. Digits after letters do begin a number, so 8160 is found in J8160.
    const SearchCase cases[] = {
        {"part number: the table's name and every sheet listing it", QStringLiteral("5160"), any,
         {Us5160, Avery5160, SystemAvery5160, Online}},
        {"A4 part number", QStringLiteral("L7160"), any, size635x381},
        {"lower case", QStringLiteral("l7160"), any, size635x381},
        {"brand and an equivalent part (J8160 holds 8160 too)", QStringLiteral("avery 8160"), any,
         {Avery5160, AveryL7160, SystemAvery5160}},
        {"every word must match", QStringLiteral("AVERY   5160"), any, {Avery5160, SystemAvery5160}},
        {"description word", QStringLiteral("address"), any,
         {Us5160, A4L7160, Avery5160, AveryL7160, Dymo, SystemAvery5160, Online}},
        {"category", QStringLiteral("round-label"), any, {Round}},
        {"words of a part with spaces", QStringLiteral("jar lid"), any, {Jars}},
        {"empty: everything in catalog order", QString(), any, every},
        {"blank: everything", QStringLiteral("   "), any, every},
        {"no match", QStringLiteral("avery 9999"), any, {}},
        {"inch size with a dash", QStringLiteral("2-5/8"), any, us5160Size},
        {"inch size with a space", QStringLiteral("2 5/8"), any, us5160Size},
        {"inch size as a decimal", QStringLiteral("2.625"), any, us5160Size},
        {"inch size rounded to hundredths", QStringLiteral("2.63"), any, us5160Size},
        {"inch size with the inch sign", QStringLiteral("2-5/8\""), any, us5160Size},
        {"inch size with the word", QStringLiteral("2 5/8 in"), any, us5160Size},
        {"inch size with a fraction sign", QStringLiteral("2\u215d"), any, us5160Size},
        {"beyond 0.01 in", QStringLiteral("2.64"), any, {}},
        {"the other dimension: 1 inch (and not the text 11\")", QStringLiteral("1\""), any, us5160Size},
        {"millimetre pair", QStringLiteral("63.5 x 38.1"), any, size635x381},
        {"millimetre pair without spaces", QStringLiteral("63.5x38.1"), any, size635x381},
        {"millimetre pair the other way round", QStringLiteral("38.1 x 63.5"), any, size635x381},
        {"millimetre pair with units and a times sign", QStringLiteral("63.5mm \u00d7 38.1mm"), any, size635x381},
        {"centimetre pair", QStringLiteral("6.35 x 3.81 cm"), any, size635x381},
        {"within 0.3 mm", QStringLiteral("63.3 x 38.3"), any, size635x381},
        {"beyond 0.3 mm", QStringLiteral("63.1 x 38.1"), any, {}},
        {"a pair needs both dimensions", QStringLiteral("63.5 x 21.2"), any, {}},
        {"a pair while the second length is typed", QStringLiteral("63.5 x"), any, size635x381},
        {"one millimetre length: width or height", QStringLiteral("38.1 mm"), any, {A4L7160, Mini, Mini, AveryL7160, Jars}},
        {"single millimetre length with a unit", QStringLiteral("63.5 mm"), any, size635x381},
        {"a decimal matches where a number starts, not inside 63.5", QStringLiteral("3.5"), any, {Dymo}},
        {"a point and digits: not inside 63.5 either", QStringLiteral(".5"), any, {}},
        {"a number matches where a number starts, not inside 5160", QStringLiteral("160"), any, {}},
        {"a word matches where a word starts, not inside one", QStringLiteral("dress"), any, {}},
        {"the end of a word is no word", QStringLiteral("ound"), any, {}},
        {"a part number with a point", QStringLiteral("3274.1"), any, {Zweckform}},
        {"a size and a shape", QStringLiteral("2\" round"), any, {Round}},
        {"inch pair", QStringLiteral("1 x 2-5/8"), any, us5160Size},
        {"a zero denominator is no size", QStringLiteral("1/0"), any, {}},
        {"a whole number before x is a word", QStringLiteral("5160x"), any, {}},
        {"a length no label has", QStringLiteral("99999999999999999999999999999999.5"), any, {}},
        {"Letter paper, portrait and landscape", QString(), PaperFilter::Letter,
         {Us5160, FullSheet, Avery5160, Round, SystemAvery5160, Online}},
        {"A4 paper, portrait and landscape", QString(), PaperFilter::A4, {A4L7160, Mini, Mini, AveryL7160, Zweckform, Jars}},
        {"other paper", QString(), PaperFilter::Other, {Dymo}},
        {"a word on A4", QStringLiteral("address"), PaperFilter::A4, size635x381},
        {"a Letter part on A4", QStringLiteral("5160"), PaperFilter::A4, {}},
    };
    // Joining the names into one string makes a failure show the whole list, and it checks order
    // as well as membership.
    const auto listed = [](const QStringList &names) { return names.join(QStringLiteral(" | ")).toStdString(); };
    for (const SearchCase &c : cases) {
        // The index and the one-shot search must agree on every case, so a change to either one
        // that alters results fails here.
        EXPECT_EQ(listed(describeSheets(catalog, index.search(c.text, c.paper))), listed(c.expected))
            << c.what << ": \"" << c.text.toStdString() << "\"";
        EXPECT_EQ(listed(describeSheets(catalog, searchSheets(catalog, c.text, c.paper))), listed(c.expected)) << c.what;
    }
}

// A sheet of the shape and text given, as the template reader makes it.
SheetTemplate shapedSheet(const char *brand, const char *part, const char *description, const char *category,
                          int width, int height, std::int32_t shape)
{
    SheetTemplate sheet;
    sheet.brand = QLatin1String(brand);
    sheet.part = QLatin1String(part);
    sheet.description = QLatin1String(description);
    // Every sheet also gets the category label, which is why a query for label finds all six
    // sheets in the next test.
    sheet.categories = {QStringLiteral("label"), QLatin1String(category)};
    sheet.layout.labelWidth = width;
    sheet.layout.labelHeight = height;
    sheet.layout.shape = shape;
    // Lengths are thousandths of an inch, so rectangles get a 0.125 in corner radius and ellipses
    // get none.
    sheet.layout.cornerRadius = shape == LabelLayout::ShapeRectangle ? 125 : 0;
    // The layout name copies the product name, so it has to be set after brand and part.
    sheet.layout.name = sheet.productName();
    // The Catalog source makes each description end in @catalog.
    sheet.source = SheetSource::Catalog;
    return sheet;
}

// The words of a label's shape find the sheets whose labels have it, whatever their text
// says, and other words match where a word starts: the sheets of the template database
// that "round" used to find by the letters inside their descriptions.
TEST(SheetSearch, ShapeWordsFindTheShapeAndWordsMatchWhereTheyStart)
{
    const std::int32_t rectangle = LabelLayout::ShapeRectangle;
    const std::int32_t ellipse = LabelLayout::ShapeEllipse;
    // In these six sheets, shape and text disagree. Allround and Rounded are rectangles, and the
    // two OL320 entries share one description that says both Round and rectangular.
    SheetCatalog catalog;
    catalog.addTemplates({
        shapedSheet("Herma", "4606", "Allround Labels", "rectangle-label", 2756, 1378, rectangle),
        shapedSheet("Begalabel", "RC-50", "Rounded rectangular labels", "rectangle-label", 1000, 500, rectangle),
        shapedSheet("Avery", "22807", "Print-to-the-Edge Labels", "round-label", 2000, 2000, ellipse),
        shapedSheet("SheetLabels", "SL201", "Oval bottle labels", "elliptical-label", 3937, 1937, ellipse),
        shapedSheet("Online Labels", "OL320 (rectangle)", "Round and rectangular labels", "rectangle-label", 2125, 4250,
                    rectangle),
        shapedSheet("Online Labels", "OL320 (round)", "Round and rectangular labels", "round-label", 5500, 5500,
                    ellipse),
    });
    const SheetSearchIndex index(catalog);
    const QString allround = QStringLiteral("Herma 4606@catalog");
    const QString rounded = QStringLiteral("Begalabel RC-50@catalog");
    const QString round = QStringLiteral("Avery 22807@catalog");
    const QString oval = QStringLiteral("SheetLabels SL201@catalog");
    const QString mixedRectangle = QStringLiteral("Online Labels OL320 (rectangle)@catalog");
    const QString mixedRound = QStringLiteral("Online Labels OL320 (round)@catalog");
    const PaperFilter any = PaperFilter::Any;
    // The query round 2" keeps only Avery 22807, whose labels are 2000 thousandths (2 in) across,
    // while OL320 (round) is 5.5 in. The queries rect and label are not shape words, so they match
    // the start of words such as rectangular, or label after a hyphen. The query 320 finds both
    // OL320 entries because digits after letters start a number.
    const SearchCase cases[] = {
        {"round labels, not the words holding \"round\"", QStringLiteral("round"), any, {round, mixedRound}},
        {"shape words ignore case", QStringLiteral("ROUND"), any, {round, mixedRound}},
        {"another word for round", QStringLiteral("circle"), any, {round, mixedRound}},
        {"oval labels, not round ones", QStringLiteral("oval"), any, {oval}},
        {"another word for oval", QStringLiteral("elliptical"), any, {oval}},
        {"a shape and a size", QStringLiteral("round 2\""), any, {round}},
        {"a shape and a word", QStringLiteral("round online"), any, {mixedRound}},
        {"the whole word", QStringLiteral("allround"), any, {allround}},
        {"a longer word is text", QStringLiteral("rounded"), any, {rounded}},
        {"a word's start", QStringLiteral("rect"), any, {allround, rounded, mixedRectangle, mixedRound}},
        {"after a hyphen", QStringLiteral("label"), any, {allround, rounded, round, oval, mixedRectangle, mixedRound}},
        {"a category with the shape's word in it is text", QStringLiteral("round-label"), any, {round, mixedRound}},
        {"a part as written", QStringLiteral("OL320 (round)"), any, {mixedRound}},
        {"digits after letters start a number", QStringLiteral("320"), any, {mixedRectangle, mixedRound}},
        {"inside a word", QStringLiteral("llround"), any, {}},
    };
    const auto listed = [](const QStringList &names) { return names.join(QStringLiteral(" | ")).toStdString(); };
    for (const SearchCase &c : cases)
        EXPECT_EQ(listed(describeSheets(catalog, index.search(c.text, c.paper))), listed(c.expected)) << c.what;
}

TEST(SheetSearch, DefaultPaperFollowsTheLocale)
{
    // The listed American locales start on Letter. The other listed locales and the C locale start
    // on A4.
    const struct
    {
        const char *locale;
        PaperFilter paper;
    } cases[] = {
        {"en_US", PaperFilter::Letter}, {"fr_CA", PaperFilter::Letter}, {"es_MX", PaperFilter::Letter},
        {"en_PH", PaperFilter::Letter}, {"es_CL", PaperFilter::Letter}, {"es_CO", PaperFilter::Letter},
        {"es_VE", PaperFilter::Letter}, {"en_GB", PaperFilter::A4},     {"de_DE", PaperFilter::A4},
        {"fr_FR", PaperFilter::A4},     {"ja_JP", PaperFilter::A4},     {"es_ES", PaperFilter::A4},
        {"en_AU", PaperFilter::A4},     {"C", PaperFilter::A4},
    };
    // The locale is passed in, so the result does not depend on the locale of the machine running
    // the test.
    for (const auto &c : cases)
        EXPECT_EQ(defaultPaperFilter(QLocale(QString::fromLatin1(c.locale))), c.paper) << c.locale;
}

} // namespace
