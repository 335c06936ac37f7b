/*
 * Checks how SheetCatalog::load gathers sheets from the layout table, the catalog compiled into
 * the program, the system folder and the user folders. It also checks which source wins when two
 * sources offer the same product, and how CatalogFolders::standard derives folders from the
 * environment. Folders and template files are built in QTemporaryDir trees from small Template
 * elements made by templateOf, so label widths reveal which file a sheet came from. Sheets are
 * looked up by brand and part through sheetsNamed; offeredProducts reduces the catalog to a set of
 * case-folded names to compare with the data files.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "CatalogTestSupport.h"
#include "catalog/SheetCatalog.h"
#include "common/TestSupport.h"
#include "platform/QuillaneError.h"
#include "page/LayoutTable.h"

namespace {

using testing::HasSubstr;

// Case folding makes "Avery 5160" and "avery 5160" the same key, so lookups are case-insensitive
// on both brand and part.
QString productKey(const QString &brand, const QString &part)
{
    return QString(brand + QLatin1Char(' ') + part).toCaseFolded();
}

// Every product the catalog offers, case folded: sheets and their equivalents.
QSet<QString> offeredProducts(const SheetCatalog &catalog)
{
    QSet<QString> products;
    for (const SheetTemplate &sheet : catalog.sheets()) {
        // Table entries are layout records, not products, so they are left out of the offered set.
        if (sheet.source == SheetSource::Table)
            continue;
        products.insert(productKey(sheet.brand, sheet.part));
        for (const QString &part : sheet.equivalents)
            products.insert(productKey(sheet.brand, part));
    }
    return products;
}

// The returned pointers point into catalog.sheets() and stay valid only while that catalog lives
// unchanged. More than one result means the same product was offered twice.
std::vector<const SheetTemplate *> sheetsNamed(const SheetCatalog &catalog, const QString &brand, const QString &part)
{
    std::vector<const SheetTemplate *> found;
    for (const SheetTemplate &sheet : catalog.sheets()) {
        if (sheet.brand.compare(brand, Qt::CaseInsensitive) == 0 && sheet.part.compare(part, Qt::CaseInsensitive) == 0)
            found.push_back(&sheet);
    }
    return found;
}

// One rectangle label, one inch high, whose width comes from %1. The tests below read the width
// back as labelWidth in thousandths, so "2in" shows up as 2000.
const char *const OneLabel = R"(<Label-rectangle id="0" width="%1" height="1in"><Layout nx="1" ny="1"/></Label-rectangle>)";

QByteArray templateOf(const QString &brand, const QString &part, const QString &width)
{
    return QStringLiteral("<Template brand=\"%1\" part=\"%2\" size=\"A4\">%3</Template>\n")
        .arg(brand, part, QString::fromLatin1(OneLabel).arg(width))
        .toUtf8();
}

// The parent folder is created first so that nested paths such as "mine/8160.template" can be
// written into an empty temporary folder.
void writeTemplates(const QString &path, const QByteArray &templates)
{
    QDir().mkpath(QFileInfo(path).path());
    writeFileBytes(path, templateFile(templates.constData()));
}

// Two entries with different names and the same 3 x 10 grid; the tests only check that both come
// first, in this order.
LayoutTable twoEntryTable()
{
    LayoutTable table;
    LabelLayout layout;
    layout.name = QStringLiteral("Address 1\" x 2-5/8\"");
    layout.numberAcross = 3;
    layout.numberDown = 10;
    table.addLayout(layout);
    layout.name = QStringLiteral("Shipping");
    table.addLayout(layout);
    return table;
}

// With no folders: the table, then the catalog compiled into the program, which offers
// more than a thousand products and leaves nothing unread.
TEST(sheetCatalog, ShippedCatalogFollowsTheTableAndOffersAThousandProducts)
{
    const SheetCatalog catalog = SheetCatalog::load(twoEntryTable(), CatalogFolders{});
    ASSERT_GT(catalog.sheets().size(), 2u);
    EXPECT_EQ(catalog.sheets()[0].source, SheetSource::Table);
    EXPECT_EQ(catalog.sheets()[0].layout.name, QStringLiteral("Address 1\" x 2-5/8\""));
    EXPECT_EQ(catalog.sheets()[1].layout.name, QStringLiteral("Shipping"));
    // Everything after the two table entries must come from the compiled catalog, because no
    // folders are given.
    for (std::size_t i = 2; i < catalog.sheets().size(); ++i)
        ASSERT_EQ(catalog.sheets()[i].source, SheetSource::Catalog) << i;
    EXPECT_GE(offeredProducts(catalog).size(), 1000);
    EXPECT_TRUE(catalog.problems().isEmpty()) << catalog.problems().join(u'\n').toStdString();

    // Exactly one Avery 5160 record shows that the compiled files offer no duplicate of this
    // product; its equivalents are kept on that one record.
    const auto avery5160 = sheetsNamed(catalog, QStringLiteral("Avery"), QStringLiteral("5160"));
    ASSERT_EQ(avery5160.size(), 1u);
    EXPECT_TRUE(avery5160[0]->equivalents.contains(QStringLiteral("8160")));
    EXPECT_EQ(avery5160[0]->origin, QStringLiteral(":/catalog/avery-us-templates.xml"));
    EXPECT_EQ(avery5160[0]->layout.numberAcross, 3);
    EXPECT_EQ(avery5160[0]->layout.numberDown, 10);
    // CD labels are left out, with their reason.
    bool cdSkipped = false;
    // The loop keeps scanning after a match, but it only needs one skipped template with this
    // reason.
    for (const SkippedTemplate &skipped : catalog.skipped())
        cdSkipped = cdSkipped || skipped.reason == QStringLiteral("CD labels are not supported");
    EXPECT_TRUE(cdSkipped);
}

// Every part and equivalent part of the gLabels files in data/catalog is either offered or
// listed as skipped; every sheet offered fits the page panel.
TEST(sheetCatalog, EveryShippedPartIsOfferedOrSkipped)
{
    const SheetCatalog catalog = SheetCatalog::load(LayoutTable(), CatalogFolders{});
    const QSet<QString> offered = offeredProducts(catalog);
    QSet<QString> skipped;
    for (const SkippedTemplate &s : catalog.skipped())
        skipped.insert(s.product.toCaseFolded());

    const QDir folder(QStringLiteral(CATALOG_DATA_FOLDER));
    const QStringList files = folder.entryList({QStringLiteral("*-templates.xml")}, QDir::Files);
    ASSERT_GT(files.size(), 30);
    int parts = 0;
    for (const QString &name : files) {
        QXmlStreamReader reader(readFileBytes(folder.filePath(name)));
        // The first call returns the root element, which is not a Template; continue then descends
        // into its children instead of skipping it, so Templates one level down are reached.
        while (reader.readNextStartElement()) {
            if (reader.name() != QLatin1StringView("Template"))
                continue;
            const QString product =
                productKey(reader.attributes().value(QLatin1StringView("brand")).trimmed().toString(),
                           reader.attributes().value(QLatin1StringView("part")).trimmed().toString());
            ++parts;
            EXPECT_TRUE(offered.contains(product) || skipped.contains(product)) << name.toStdString() << ": "
                                                                                << product.toStdString();
            // Skipping the Template's body keeps its child elements from being read as further
            // top-level elements.
            reader.skipCurrentElement();
        }
        EXPECT_FALSE(reader.hasError()) << name.toStdString();
    }
    EXPECT_GT(parts, 1000);
    // Every sheet, table entries included, must have a positive grid that passes withinCellLimit.
    for (const SheetTemplate &sheet : catalog.sheets()) {
        EXPECT_TRUE(sheet.layout.withinCellLimit() && sheet.layout.numberAcross > 0 && sheet.layout.numberDown > 0)
            << sheet.productName().toStdString();
    }
}

// The Debian package's own folder, when installed, is read without a problem.
TEST(sheetCatalog, SystemTemplateFolderReadsWithoutProblems)
{
    const QDir folder(QStringLiteral(SYSTEM_TEMPLATE_FOLDER));
    // The test is skipped rather than failed when the folder is absent, since the folder only
    // exists where the package is installed.
    if (!folder.exists())
        GTEST_SKIP() << "glabels-data is not installed";
    const QStringList files = folder.entryList({QStringLiteral("*-templates.xml")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        // Each file is read on its own first, so a failure names its file through SCOPED_TRACE;
        // the catalog load afterwards must report no problems either.
        EXPECT_NO_THROW(readTemplateFile(readFileBytes(folder.filePath(name)), PaperSizes::builtIn(),
                                         SheetSource::System, folder.filePath(name)));
    }
    CatalogFolders folders;
    folders.systemFolder = folder.path();
    const SheetCatalog catalog = SheetCatalog::load(LayoutTable(), folders);
    EXPECT_TRUE(catalog.problems().isEmpty()) << catalog.problems().join(u'\n').toStdString();
}

// Sources in order: a product an earlier source offers is not offered again, except that
// the user's own templates replace catalog and system sheets; damaged files become
// problems; only template files are read, in name order.
TEST(sheetCatalog, LaterSourcesAddAndUserTemplatesReplaceCatalogSheets)
{
    // Widths mark each file: 9in for the system 5160, 2in and 3in for b.template, 4in for a.xml,
    // and 5in and 6in for gLabels' Acme_300.template. Whichever width a sheet ends up with shows
    // which file won.
    QTemporaryDir root;
    const QString system = root.filePath(QStringLiteral("system"));
    const QString mine = root.filePath(QStringLiteral("mine"));
    const QString glabels = root.filePath(QStringLiteral("glabels"));
    writeTemplates(system + QStringLiteral("/acme-templates.xml"),
                   templateOf(QStringLiteral("Avery"), QStringLiteral("5160"), QStringLiteral("9in"))
                       + templateOf(QStringLiteral("Acme"), QStringLiteral("100"), QStringLiteral("1in")));
    // The system folder only reads files ending in -templates.xml, so this file must leave no
    // NOT-READ sheet.
    writeTemplates(system + QStringLiteral("/ignored.xml"),
                   templateOf(QStringLiteral("Acme"), QStringLiteral("NOT-READ"), QStringLiteral("1in")));
    writeTemplates(mine + QStringLiteral("/b.template"),
                   templateOf(QStringLiteral("avery"), QStringLiteral("5160"), QStringLiteral("2in"))
                       + templateOf(QStringLiteral("Acme"), QStringLiteral("300"), QStringLiteral("3in")));
    writeTemplates(mine + QStringLiteral("/a.xml"),
                   templateOf(QStringLiteral("Acme"), QStringLiteral("300"), QStringLiteral("4in")));
    writeFileBytes(mine + QStringLiteral("/broken.xml"), "<Glabels-templates>\n<Template");
    // paper-sizes.xml and notes.txt contain no XML at all; because they raise no problem, they
    // cannot have been read.
    writeFileBytes(mine + QStringLiteral("/paper-sizes.xml"), "not read");
    writeFileBytes(mine + QStringLiteral("/notes.txt"), "not read");
    writeTemplates(glabels + QStringLiteral("/Acme_300.template"),
                   templateOf(QStringLiteral("Acme"), QStringLiteral("300"), QStringLiteral("5in"))
                       + templateOf(QStringLiteral("Acme"), QStringLiteral("200"), QStringLiteral("6in")));

    CatalogFolders folders;
    folders.systemFolder = system;
    // An empty folder name is no folder, not the working folder.
    folders.userFolders = {mine, glabels, root.filePath(QStringLiteral("missing")), QString()};
    const QString working = root.filePath(QStringLiteral("working"));
    writeTemplates(working + QStringLiteral("/working.xml"),
                   templateOf(QStringLiteral("Acme"), QStringLiteral("WORKING"), QStringLiteral("1in")));
    // The working folder is changed so that an empty folder name resolving to it would read
    // working.xml; the folder is restored right after load.
    const QString savedWorking = QDir::currentPath();
    QDir::setCurrent(working);
    const SheetCatalog catalog = SheetCatalog::load(twoEntryTable(), folders);
    QDir::setCurrent(savedWorking);
    EXPECT_TRUE(sheetsNamed(catalog, QStringLiteral("Acme"), QStringLiteral("WORKING")).empty());

    const auto width = [&](const char *brand, const char *part) {
        const auto found = sheetsNamed(catalog, QLatin1String(brand), QLatin1String(part));
        EXPECT_EQ(found.size(), 1u) << brand << ' ' << part;
        return found.size() == 1 ? found[0]->layout.labelWidth : -1;
    };
    const auto source = [&](const char *brand, const char *part) {
        const auto found = sheetsNamed(catalog, QLatin1String(brand), QLatin1String(part));
        return found.size() == 1 ? found[0]->source : SheetSource::Table;
    };
    // The user's 5160 replaces the catalog's and keeps its equivalent parts.
    EXPECT_EQ(width("Avery", "5160"), 2000);
    EXPECT_EQ(source("Avery", "5160"), SheetSource::User);
    EXPECT_TRUE(sheetsNamed(catalog, QStringLiteral("Avery"), QStringLiteral("5160"))[0]->equivalents.contains(
        QStringLiteral("8160")));
    // The system folder adds what the catalog lacks.
    EXPECT_EQ(width("Acme", "100"), 1000);
    EXPECT_EQ(source("Acme", "100"), SheetSource::System);
    // Among the user's folders the earlier wins, and within a folder the files come in
    // name order: a.xml before b.template, both before gLabels' folder.
    EXPECT_EQ(width("Acme", "300"), 4000);
    EXPECT_EQ(width("Acme", "200"), 6000);
    EXPECT_EQ(source("Acme", "200"), SheetSource::User);
    EXPECT_TRUE(sheetsNamed(catalog, QStringLiteral("Acme"), QStringLiteral("NOT-READ")).empty());
    EXPECT_EQ(catalog.sheets()[0].source, SheetSource::Table);
    // The last sheet is Acme 200, so sheets that add new products are appended in the order they
    // were read, with gLabels' folder read last.
    EXPECT_EQ(catalog.sheets().back().part, QStringLiteral("200"));

    // Only broken.xml counts as a problem; the missing folder and the empty name add none.
    ASSERT_EQ(catalog.problems().size(), 1);
    EXPECT_THAT(catalog.problems()[0].toStdString(), HasSubstr("broken.xml: line 2: "));
}

// A user template named after an equivalent part takes that part from the catalog sheet.
TEST(sheetCatalog, UserTemplateOfAnEquivalentPartTakesThatPart)
{
    // The user file is named after 8160, which the compiled catalog lists as an equivalent of
    // Avery 5160.
    QTemporaryDir root;
    writeTemplates(root.filePath(QStringLiteral("mine/8160.template")),
                   templateOf(QStringLiteral("Avery"), QStringLiteral("8160"), QStringLiteral("2in")));
    CatalogFolders folders;
    folders.userFolders = {root.filePath(QStringLiteral("mine"))};
    const SheetCatalog catalog = SheetCatalog::load(LayoutTable(), folders);
    const auto base = sheetsNamed(catalog, QStringLiteral("Avery"), QStringLiteral("5160"));
    ASSERT_EQ(base.size(), 1u);
    // The catalog sheet loses the equivalent, so "Avery 8160" now names only the user's sheet.
    EXPECT_FALSE(base[0]->equivalents.contains(QStringLiteral("8160")));
    const auto mine = sheetsNamed(catalog, QStringLiteral("Avery"), QStringLiteral("8160"));
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0]->layout.labelWidth, 2000);
}

// The standard folders follow the XDG variables; gLabels' folders are added when present,
// the old one only until gLabels 3 has copied it.
TEST(sheetCatalog, StandardFoldersFollowXdgAndGlabels)
{
    // Every path lives under the temporary root, so standard() sees only folders this test
    // creates.
    QTemporaryDir root;
    const QString home = root.filePath(QStringLiteral("home"));
    const QString data = root.filePath(QStringLiteral("data"));
    const QString config = root.filePath(QStringLiteral("config"));
    const QString shared = root.filePath(QStringLiteral("shared"));
    // Only this folder is created in advance; the data folder is not, yet the design folder is
    // still expected in userFolders.
    QDir().mkpath(shared + QStringLiteral("/libglabels-3.0/templates"));
    QDir().mkpath(home);
    struct Variable
    {
        const char *name;
        QByteArray saved;
        bool wasSet;
    };
    // Each variable is saved along with whether it was set, so one that was unset is removed again
    // instead of being left set to an empty value.
    Variable variables[] = {{"HOME", {}, false}, {"XDG_DATA_HOME", {}, false}, {"XDG_CONFIG_HOME", {}, false},
                            {"XDG_DATA_DIRS", {}, false}};
    for (Variable &v : variables) {
        v.wasSet = qEnvironmentVariableIsSet(v.name);
        v.saved = qgetenv(v.name);
    }
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", data.toUtf8());
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    qputenv("XDG_DATA_DIRS", shared.toUtf8());

    const QString design = data + QStringLiteral("/quillane/templates");
    CatalogFolders folders = CatalogFolders::standard();
    EXPECT_EQ(folders.systemFolder, shared + QStringLiteral("/libglabels-3.0/templates"));
    EXPECT_EQ(folders.designFolder, design);
    // With neither gLabels folder present, the design folder is the only user folder.
    EXPECT_EQ(folders.userFolders, QStringList{design});

    const QString glabels3 = config + QStringLiteral("/libglabels/templates");
    const QString glabels2 = home + QStringLiteral("/.glabels");
    QDir().mkpath(glabels3);
    QDir().mkpath(glabels2);
    folders = CatalogFolders::standard();
    EXPECT_EQ(folders.userFolders, QStringList({design, glabels3, glabels2}));
    // The .copied_to_30 marker in the old folder drops that folder from the list, while gLabels
    // 3's folder stays.
    writeFileBytes(glabels2 + QStringLiteral("/.copied_to_30"), "");
    folders = CatalogFolders::standard();
    EXPECT_EQ(folders.userFolders, QStringList({design, glabels3}));

    // Only EXPECT checks come before this point, so none of them ends the test early and the
    // environment is always restored.
    for (const Variable &v : variables) {
        if (v.wasSet)
            qputenv(v.name, v.saved);
        else
            qunsetenv(v.name);
    }
}

} // namespace
