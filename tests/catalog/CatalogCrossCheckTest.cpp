/*
 * Compares every product in a LibreOffice label-table fixture with the shipped catalog and pins
 * the set of differences to KnownDisagreements. Each fixture line is turned into Figures by
 * libreOfficeFigures, matched to a catalog sheet by findProduct, and reduced by disagreements to a
 * space-separated list of differing field names. The test then requires the collected differences
 * and the known table to match both ways: every difference must be listed with exactly those
 * fields, and every listed product must still differ.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>

#include <cmath>

#include "catalog/SheetCatalog.h"
#include "common/TestSupport.h"
#include "page/LayoutTable.h"

namespace {

// Where the shipped catalog (gLabels' templates) and LibreOffice's label table disagree by
// more than 0.01 in, and which is right. "Maker" figures are the manufacturers' published
// templates, as recorded in data/layouts.tsv and data/LAYOUTS.md.
struct KnownDisagreement
{
    const char *product;
    const char *fields; // the fields that differ, in the order compared
    const char *verdict;
};
// Keys are brand and part joined by one space, as the test builds them from the fixture's first
// two columns. The fields text must be spelled and ordered exactly as disagreements() emits it,
// since the test compares the strings whole; the verdict is not compared.
const KnownDisagreement KnownDisagreements[] = {
    // Letter sheets (Avery US). Maker figures from Avery's templates.
    {"Avery 5066", "height", "catalog: the colour-bar file-folder label is 2/3 in high like the white one (5366)"},
    {"Avery 5095", "width height left top", "catalog: Avery's name badge is 2-1/3 x 3-3/8 in (as 5395)"},
    {"Avery 5160", "horizontalPitch left", "LibreOffice: Avery gives side 3/16 in, pitch 2-3/4 in"},
    {"Avery 5197", "horizontalPitch left", "not confirmed; LibreOffice has Avery's usual 4 in two-across placement"},
    {"Avery 5293", "width horizontalPitch verticalPitch left top",
     "size: catalog (Avery 5293 is 1-5/8 in round); placement not confirmed"},
    {"Avery 5294", "width verticalPitch left top", "size: catalog (Avery 5294 is 2-1/2 in round); placement not confirmed"},
    {"Avery 5305", "width height left top", "catalog: the tent card is 2-1/2 x 8-1/2 in; LibreOffice gives a printable panel"},
    {"Avery 5389", "verticalPitch top", "not confirmed: both centre two 4 x 6 in cards, with and without a gap"},
    {"Avery 8253", "horizontalPitch", "not confirmed; the catalog has Avery's usual 4-3/16 in pitch"},
    // A4 sheets (Avery UK L/J).
    {"Avery J8658", "horizontalPitch left top", "not confirmed; LibreOffice's placement is centred on the page"},
    {"Avery L7160", "width left top", "LibreOffice: Avery gives 63.5 mm wide, top 15.15 mm, side 7.2 mm"},
    {"Avery L7161", "top", "LibreOffice, nearer Avery's top margin of 8.7 mm"},
    {"Avery L7162", "horizontalPitch left", "LibreOffice: Avery gives side 4.65 mm, pitch 101.6 mm"},
    {"Avery L7163", "horizontalPitch left", "LibreOffice: Avery gives side 4.65 mm, pitch 101.6 mm"},
    {"Avery L7164", "top", "LibreOffice: four 72 mm rows centred on A4 leave 4.5 mm"},
    {"Avery L7169", "width height horizontalPitch verticalPitch left top",
     "LibreOffice turns the sheet to landscape; Avery's portrait figures (top 9.5 mm, side 4.65 mm) match neither"},
    {"Avery L7654", "left top", "LibreOffice: Avery gives top 21.5 mm, side 9.75 mm"},
    {"Avery L7664", "horizontalPitch left top", "not confirmed"},
    // Other A4 makers.
    {"Herma 4109", "width horizontalPitch verticalPitch left top down",
     "not confirmed; the catalog makes it an equivalent of the rectangular 4102, LibreOffice an oval label"},
    {"Herma 4271", "top", "not confirmed"},
    {"Herma 4283", "height verticalPitch top down", "not confirmed"},
    {"Herma 4357", "left top down", "not confirmed; the catalog makes it an equivalent of 4102"},
    {"Herma 4614", "left", "not confirmed"},
    {"Herma 4828", "horizontalPitch left", "not confirmed"},
    {"Hisago GB863", "width height horizontalPitch verticalPitch across down",
     "the same sheet in the other orientation (its name says A4 landscape); neither is wrong"},
    {"Hisago OP869", "left top", "not confirmed (20.3 mm or 20 mm)"},
    {"Zweckform 3651", "width horizontalPitch left top", "LibreOffice: 52.5 x 29.7 mm labels cover the page edge to edge"},
    {"Zweckform 3659", "width horizontalPitch top", "LibreOffice: the labels are 97 x 42.3 mm"},
    {"Zweckform 3688", "width height horizontalPitch verticalPitch left top across down",
     "the same spine labels in the other orientation; neither is wrong"},
    {"Zweckform 4780", "top", "LibreOffice: ten 25.4 mm rows centred on A4 leave 21.5 mm"},
    {"Zweckform 6021", "width left top", "not confirmed"},
};

// One sheet's figures in thousandths of an inch, filled from LibreOffice's measure string, with
// column and row counts.
struct Figures
{
    double labelWidth = 0;
    double labelHeight = 0;
    double horizontalPitch = 0;
    double verticalPitch = 0;
    double leftMargin = 0;
    double topMargin = 0;
    int across = 0;
    int down = 0;
};

// LibreOffice's measure in thousandths of an inch (it counts 1/100 mm).
std::optional<Figures> libreOfficeFigures(const QString &measure)
{
    // Exactly eleven semicolon-separated fields are required; any other count yields no figures,
    // which the test then reports as a failure. Fields 0, 9 and 10 are not read.
    const QStringList fields = measure.split(u';');
    if (fields.size() != 11)
        return std::nullopt;
    // Dividing hundredths of a millimetre by 2.54 gives thousandths of an inch: 2540 (25.4 mm)
    // becomes 1000, one inch. A field that is not a number reads as 0.
    const auto length = [&](int i) { return fields[i].toDouble() / 2.54; };
    Figures f;
    f.horizontalPitch = length(1);
    f.verticalPitch = length(2);
    f.labelWidth = length(3);
    f.labelHeight = length(4);
    f.leftMargin = length(5);
    f.topMargin = length(6);
    f.across = fields[7].toInt();
    f.down = fields[8].toInt();
    return f;
}

// Brand must match ignoring case, and part may match either the sheet's own part or one of its
// equivalents, also ignoring case. The first match in catalog order wins; nullptr when there is
// none.
const SheetTemplate *findProduct(const SheetCatalog &catalog, const QString &brand, const QString &part)
{
    for (const SheetTemplate &sheet : catalog.sheets()) {
        if (sheet.brand.compare(brand, Qt::CaseInsensitive) == 0
            && (sheet.part.compare(part, Qt::CaseInsensitive) == 0 || sheet.equivalents.contains(part, Qt::CaseInsensitive)))
            return &sheet;
    }
    return nullptr;
}

// The fields of the catalog's sheet that differ from LibreOffice's by more than 0.01 in
// (pitches only where there is more than one column or row: LibreOffice leaves them 0).
QString disagreements(const LabelLayout &layout, const Figures &other)
{
    // Only differences larger than this are reported: 2625 against 2612 is flagged, while a
    // difference of exactly 10 passes.
    constexpr double Tolerance = 10; // 0.01 in
    QStringList fields;
    const auto compare = [&](const char *name, double ours, double theirs) {
        if (std::abs(ours - theirs) > Tolerance)
            fields.append(QLatin1String(name));
    };
    // Names are appended in this fixed order, which the fields text of KnownDisagreements must
    // follow.
    compare("width", layout.labelWidth, other.labelWidth);
    compare("height", layout.labelHeight, other.labelHeight);
    // Either side's count is checked, so one column on one side against several on the other still
    // compares the pitch.
    if (layout.numberAcross > 1 || other.across > 1)
        compare("horizontalPitch", layout.horizontalPitch, other.horizontalPitch);
    if (layout.numberDown > 1 || other.down > 1)
        compare("verticalPitch", layout.verticalPitch, other.verticalPitch);
    compare("left", layout.leftMargin, other.leftMargin);
    compare("top", layout.topMargin, other.topMargin);
    // Counts have no tolerance: any mismatch names across or down.
    if (layout.numberAcross != other.across)
        fields.append(QStringLiteral("across"));
    if (layout.numberDown != other.down)
        fields.append(QStringLiteral("down"));
    return fields.join(u' ');
}

// Products in both the shipped catalog and LibreOffice's label table (a fixture extracted
// once, tests/data/catalog/libreoffice-labels.tsv) agree on label size, pitch, margins and
// counts within 0.01 in, except for the disagreements listed above, all of which still
// hold.
TEST(catalogCrossCheck, ShippedCatalogAgreesWithLibreOfficeExceptWhereKnown)
{
    // Loaded from a default LayoutTable and an empty CatalogFolders.
    const SheetCatalog catalog = SheetCatalog::load(LayoutTable(), CatalogFolders{});
    QMap<QString, QString> known;
    for (const KnownDisagreement &k : KnownDisagreements)
        known.insert(QLatin1String(k.product), QLatin1String(k.fields));

    // Blank lines and lines starting with # are skipped. Every other line must have five
    // tab-separated columns: brand, part and, in the fifth, the LibreOffice measure.
    const QByteArray fixture = readFileBytes(testDataPath(QStringLiteral("catalog/libreoffice-labels.tsv")));
    QMap<QString, QString> found;
    int products = 0;
    for (const QByteArray &line : fixture.split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList columns = QString::fromUtf8(line).split(u'\t');
        ASSERT_EQ(columns.size(), 5) << line.constData();
        const QString product = columns[0] + QLatin1Char(' ') + columns[1];
        SCOPED_TRACE(product.toStdString());
        const SheetTemplate *sheet = findProduct(catalog, columns[0], columns[1]);
        // Every fixture product must exist in the catalog; a missing one stops the test here.
        ASSERT_NE(sheet, nullptr);
        const std::optional<Figures> figures = libreOfficeFigures(columns[4]);
        ASSERT_TRUE(figures);
        ++products;
        const QString differing = disagreements(sheet->layout, *figures);
        // If a product appears twice in the fixture, only the result of its last line is kept.
        if (!differing.isEmpty())
            found.insert(product, differing);
    }
    // Catches a fixture that was emptied or mostly skipped, which would otherwise let the
    // comparisons pass with nothing checked.
    EXPECT_GE(products, 40);
    // known.value gives an empty string for an unlisted product, so a new disagreement fails here,
    // and so does a listed one whose fields changed.
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        EXPECT_EQ(known.value(it.key()).toStdString(), it.value().toStdString()) << "disagreement: " << it.key().toStdString();
    // The reverse check: a listed product that now agrees, or is absent from the fixture, fails,
    // so the table cannot keep stale entries.
    for (auto it = known.cbegin(); it != known.cend(); ++it)
        EXPECT_TRUE(found.contains(it.key())) << "no longer disagrees: " << it.key().toStdString();
}

} // namespace
