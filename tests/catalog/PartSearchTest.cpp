#include <gtest/gtest.h>

#include <QDir>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <iostream>

#include "catalog/SheetCatalog.h"
#include "catalog/SheetSearch.h"
#include "common/TestSupport.h"
#include "page/LayoutTable.h"

namespace {

// A product of a template file: its brand and part, as written in a Template element
// (sheets and equivalents alike).
struct TemplateProduct
{
    QString file;
    QString brand;
    QString part;

    QString name() const { return brand + QLatin1Char(' ') + part; }
};

std::vector<TemplateProduct> productsOf(const QDir &folder)
{
    std::vector<TemplateProduct> products;
    for (const QString &name : folder.entryList({QStringLiteral("*-templates.xml")}, QDir::Files, QDir::Name)) {
        QXmlStreamReader reader(readFileBytes(folder.filePath(name)));
        if (!reader.readNextStartElement())
            continue;
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1StringView("Template")) {
                const QXmlStreamAttributes attributes = reader.attributes();
                products.push_back({name, attributes.value(QLatin1StringView("brand")).trimmed().toString(),
                                    attributes.value(QLatin1StringView("part")).trimmed().toString()});
            }
            reader.skipCurrentElement();
        }
        EXPECT_FALSE(reader.hasError()) << name.toStdString() << ": " << reader.errorString().toStdString();
    }
    return products;
}

bool holdsProduct(const SheetTemplate &sheet, const TemplateProduct &product)
{
    if (sheet.brand.compare(product.brand, Qt::CaseInsensitive) != 0)
        return false;
    return sheet.part.compare(product.part, Qt::CaseInsensitive) == 0
        || sheet.equivalents.contains(product.part, Qt::CaseInsensitive);
}

// Typing any part number of the gLabels database, as its files write it, finds that
// product's sheet (its own part or an equivalent); a product the catalog cannot offer (CD
// labels, layouts a record cannot hold) is listed among the skipped ones instead. Run over
// the files shipped inside the program and over the system's template folder when the
// Debian package is installed.
TEST(SheetSearch, EveryPartNumberOfTheTemplateDatabaseFindsItsSheet)
{
    CatalogFolders withSystemFolder;
    withSystemFolder.systemFolder = QStringLiteral(SYSTEM_TEMPLATE_FOLDER);
    const struct
    {
        const char *name;
        QString folder;
        CatalogFolders folders;
    } sources[] = {
        {"shipped catalog", QStringLiteral(CATALOG_DATA_FOLDER), CatalogFolders{}},
        {"system template folder", QStringLiteral(SYSTEM_TEMPLATE_FOLDER), withSystemFolder},
    };
    for (const auto &source : sources) {
        SCOPED_TRACE(source.name);
        const QDir folder(source.folder);
        if (!folder.exists()) {
            std::cout << source.name << ": " << source.folder.toStdString() << " does not exist, not checked\n";
            continue;
        }
        const SheetCatalog catalog = SheetCatalog::load(LayoutTable(), source.folders);
        EXPECT_TRUE(catalog.problems().isEmpty()) << catalog.problems().join(u'\n').toStdString();
        QSet<QString> skipped;
        for (const SkippedTemplate &s : catalog.skipped())
            skipped.insert(s.product.toCaseFolded());
        const SheetSearchIndex index(catalog);

        const std::vector<TemplateProduct> products = productsOf(folder);
        ASSERT_FALSE(products.empty()) << "no templates in " << source.folder.toStdString();
        QStringList notFound;
        for (const TemplateProduct &product : products) {
            const std::vector<int> found = index.search(product.part, PaperFilter::Any);
            const bool findsIt = std::any_of(found.begin(), found.end(), [&](int i) {
                return holdsProduct(catalog.sheets()[std::size_t(i)], product);
            });
            if (!findsIt && !skipped.contains(product.name().toCaseFolded()))
                notFound.append(QStringLiteral("%1 (%2: %3 sheets found)")
                                    .arg(product.name(), product.file)
                                    .arg(found.size()));
        }
        EXPECT_TRUE(notFound.isEmpty()) << notFound.size() << " of " << products.size()
                                        << " parts neither found by their number nor skipped, first:\n"
                                        << notFound.mid(0, 8).join(u'\n').toStdString();
    }
}

} // namespace
