#include "catalog/SheetCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

#include "catalog/ShippedCatalog.h"
#include "catalog/TemplateReader.h"
#include "platform/QuillaneError.h"
#include "page/LayoutTable.h"

namespace {

// Template files larger than this are not read: the largest known one has under 100 kB.
constexpr qint64 MaxTemplateFileSize = 16 * 1024 * 1024;

// A product as the user names it ("Avery 5160"), case folded.
QString productKey(const QString &brand, const QString &part)
{
    return (brand.isEmpty() ? part : QString(brand + QLatin1Char(' ') + part)).toCaseFolded();
}

// The template files of a folder in name order, without the other data files the
// template folders hold.
QStringList templateFiles(const QString &folder, const QStringList &patterns)
{
    static const QStringList others = {QStringLiteral("paper-sizes.xml"), QStringLiteral("categories.xml"),
                                       QStringLiteral("vendors.xml")};
    QStringList files;
    if (folder.isEmpty()) // QDir would take the working folder
        return files;
    const QDir dir(folder);
    QStringList names = dir.entryList(patterns, QDir::Files);
    std::sort(names.begin(), names.end());
    for (const QString &name : names) {
        if (!others.contains(name, Qt::CaseInsensitive))
            files.append(dir.filePath(name));
    }
    return files;
}

// Adds each source's sheets after the earlier ones'. A product (brand and part, or an
// equivalent part, case ignored) is offered once: the earlier source wins, so the catalog
// shipped inside the program decides over another copy of the same database in the
// system folder, and the program's own template folder over gLabels' folders. Only the
// user's templates replace a catalog or system sheet of the same product: a user who
// saved a sheet under a catalog name did it to correct or replace that sheet. The
// replacing sheet keeps the replaced one's equivalent parts (they are the same sheet
// under other numbers); a user template named after an equivalent takes just that part.
class CatalogMerger
{
public:
    explicit CatalogMerger(std::vector<SheetTemplate> &sheets)
        : m_sheets(sheets)
    {
        index();
    }

    void add(std::vector<SheetTemplate> templates);
    // True when the product is offered (or was skipped before, so it is not listed twice).
    bool known(const QString &key) const { return m_products.contains(key) || m_skipped.contains(key); }
    void noteSkipped(const QString &key) { m_skipped.insert(key); }

private:
    void index();
    void replaceByUserTemplate(SheetTemplate &sheet, const QString &key);

    std::vector<SheetTemplate> &m_sheets;
    QHash<QString, std::size_t> m_products; // product key -> index in m_sheets
    QSet<QString> m_skipped;
};

void CatalogMerger::index()
{
    m_products.clear();
    for (std::size_t i = 0; i < m_sheets.size(); ++i) {
        const SheetTemplate &sheet = m_sheets[i];
        m_products.insert(productKey(sheet.brand, sheet.part), i);
        for (const QString &part : sheet.equivalents)
            m_products.insert(productKey(sheet.brand, part), i);
    }
}

void CatalogMerger::replaceByUserTemplate(SheetTemplate &sheet, const QString &key)
{
    const auto found = m_products.constFind(key);
    if (found == m_products.constEnd())
        return;
    SheetTemplate &earlier = m_sheets[*found];
    if (earlier.source != SheetSource::Catalog && earlier.source != SheetSource::System)
        return;
    if (productKey(earlier.brand, earlier.part) == key) {
        for (const QString &part : earlier.equivalents) {
            if (!sheet.equivalents.contains(part, Qt::CaseInsensitive))
                sheet.equivalents.append(part);
        }
        m_sheets.erase(m_sheets.begin() + std::ptrdiff_t(*found));
        index();
    } else {
        earlier.equivalents.removeIf(
            [&](const QString &part) { return productKey(earlier.brand, part) == key; });
        m_products.remove(key);
    }
}

void CatalogMerger::add(std::vector<SheetTemplate> templates)
{
    for (SheetTemplate &sheet : templates) {
        const QString key = productKey(sheet.brand, sheet.part);
        if (sheet.source == SheetSource::User)
            replaceByUserTemplate(sheet, key);
        if (m_products.contains(key))
            continue;
        sheet.equivalents.removeIf([&](const QString &part) {
            return m_products.contains(productKey(sheet.brand, part)) || productKey(sheet.brand, part) == key;
        });
        const std::size_t position = m_sheets.size();
        m_products.insert(key, position);
        for (const QString &part : sheet.equivalents)
            m_products.insert(productKey(sheet.brand, part), position);
        m_sheets.push_back(std::move(sheet));
    }
}

} // namespace

CatalogFolders CatalogFolders::standard()
{
    CatalogFolders folders;
    // Debian's glabels-data, or wherever the data folders hold the gLabels template database.
    folders.systemFolder = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                  QStringLiteral("libglabels-3.0/templates"),
                                                  QStandardPaths::LocateDirectory);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    folders.designFolder = data + QStringLiteral("/quillane/templates");
    folders.userFolders.append(folders.designFolder);
    // gLabels 3 keeps the templates its users make in $XDG_CONFIG_HOME/libglabels/templates;
    // gLabels 2 kept them in ~/.glabels, which gLabels 3 copies once into the new folder and
    // then marks with .copied_to_30.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString glabels = config + QStringLiteral("/libglabels/templates");
    if (QDir(glabels).exists())
        folders.userFolders.append(glabels);
    const QString oldGlabels = QDir::homePath() + QStringLiteral("/.glabels");
    if (QDir(oldGlabels).exists() && !QFileInfo::exists(oldGlabels + QStringLiteral("/.copied_to_30")))
        folders.userFolders.append(oldGlabels);
    return folders;
}

SheetCatalog SheetCatalog::load(const LayoutTable &table, const CatalogFolders &folders)
{
    SheetCatalog catalog;
    catalog.addTable(table);
    CatalogMerger merger(catalog.m_sheets);
    const auto readFolder = [&](const QString &folder, const QStringList &patterns, SheetSource source) {
        for (const QString &path : templateFiles(folder, patterns)) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                catalog.addProblem(QStringLiteral("%1: %2").arg(path, file.errorString()));
                continue;
            }
            if (file.size() > MaxTemplateFileSize) {
                catalog.addProblem(QStringLiteral("%1: too large for a template file").arg(path));
                continue;
            }
            TemplateFileContents contents;
            try {
                contents = readTemplateFile(file.readAll(), PaperSizes::builtIn(), source, path);
            } catch (const QuillaneError &error) {
                catalog.addProblem(error.message());
                continue;
            }
            merger.add(std::move(contents.templates));
            for (SkippedTemplate &skipped : contents.skipped) {
                const QString key = skipped.product.toCaseFolded();
                if (!merger.known(key)) {
                    merger.noteSkipped(key);
                    catalog.m_skipped.push_back(std::move(skipped));
                }
            }
        }
    };
    const QStringList catalogFiles = {QStringLiteral("*-templates.xml")};
    readFolder(shippedCatalogFolder(), catalogFiles, SheetSource::Catalog);
    if (!folders.systemFolder.isEmpty())
        readFolder(folders.systemFolder, catalogFiles, SheetSource::System);
    // Users' folders also hold single templates: gLabels saves each as <brand>_<part>.template.
    const QStringList userFiles = {QStringLiteral("*.xml"), QStringLiteral("*.template")};
    for (const QString &folder : folders.userFolders)
        readFolder(folder, userFiles, SheetSource::User);
    return catalog;
}

void SheetCatalog::addTable(const LayoutTable &table)
{
    for (int i = 1; i <= table.layoutCount(); ++i) {
        SheetTemplate sheet;
        sheet.part = table.layout(i).name;
        sheet.layout = table.layout(i);
        sheet.source = SheetSource::Table;
        m_sheets.push_back(sheet);
    }
}

void SheetCatalog::addTemplates(std::vector<SheetTemplate> templates)
{
    for (SheetTemplate &sheet : templates)
        m_sheets.push_back(std::move(sheet));
}

void SheetCatalog::addSkipped(std::vector<SkippedTemplate> skipped)
{
    for (SkippedTemplate &s : skipped)
        m_skipped.push_back(std::move(s));
}

namespace {

// Names of products compare case-insensitively with runs of spaces taken as one.
QString productKey(const QString &text)
{
    return text.simplified().toCaseFolded();
}

// The template file's name without "-templates.xml" ("avery-us"), or without ".xml" for
// other files; empty for sheets not read from a file.
QString originStem(const QString &origin)
{
    if (origin.isEmpty())
        return {};
    QString name = QFileInfo(origin).fileName();
    for (const QString &suffix : {QStringLiteral("-templates.xml"), QStringLiteral(".xml")}) {
        if (name.endsWith(suffix, Qt::CaseInsensitive)) {
            name.chop(suffix.size());
            break;
        }
    }
    return name;
}

// The sheets a name matched, and the name each answers to ("Avery 8160" for the 5160
// sheet found through its equivalent), for a message naming the choices.
struct Matches
{
    std::vector<std::size_t> sheets;
    QStringList names;

    void add(std::size_t sheet, const QString &name)
    {
        sheets.push_back(sheet);
        names.append(name);
    }
};

} // namespace

const SheetTemplate *SheetCatalog::tableEntry(const QString &name, TableMatch which) const
{
    const SheetTemplate *found = nullptr;
    for (const SheetTemplate &sheet : m_sheets) {
        if (sheet.source != SheetSource::Table || !sameLayoutName(sheet.layout.name, name))
            continue;
        found = &sheet;
        if (which == TableMatch::First)
            break;
    }
    return found;
}

std::optional<SheetTemplate> SheetCatalog::find(const QString &name, QString *why) const
{
    if (const SheetTemplate *table = tableEntry(name, TableMatch::Last))
        return *table;

    const QString key = productKey(name);
    const QChar space = QLatin1Char(' ');
    // Tried in turn: the product as its brand or its file names it, an equivalent part
    // with either, a part or an equivalent alone.
    Matches products;
    Matches equivalents;
    Matches parts;
    for (std::size_t i = 0; i < m_sheets.size(); ++i) {
        const SheetTemplate &sheet = m_sheets[i];
        if (sheet.source == SheetSource::Table)
            continue;
        QStringList prefixes;
        for (const QString &prefix : {sheet.brand, originStem(sheet.origin)}) {
            if (!prefix.isEmpty())
                prefixes.append(productKey(prefix) + space);
        }
        const QString brand = sheet.brand.isEmpty() ? QString() : sheet.brand + space;
        const auto tryPart = [&](const QString &typedPart, Matches &withPrefix) {
            const QString part = productKey(typedPart);
            if (part.isEmpty())
                return;
            if (part == key)
                parts.add(i, brand + typedPart);
            else if (key.size() > part.size() && key.endsWith(part)
                     && prefixes.contains(key.left(key.size() - part.size())))
                withPrefix.add(i, brand + typedPart);
        };
        tryPart(sheet.part, products);
        for (const QString &equivalent : sheet.equivalents)
            tryPart(equivalent, equivalents);
    }

    for (const Matches *matches : {&products, &equivalents, &parts}) {
        if (matches->sheets.empty())
            continue;
        // The same product read from several sources is one sheet: the last source wins,
        // as the layout table's last entry of a name does.
        QStringList distinct;
        for (const std::size_t i : matches->sheets) {
            const QString product = productKey(m_sheets[i].productName());
            if (!distinct.contains(product))
                distinct.append(product);
        }
        if (distinct.size() == 1)
            return m_sheets[matches->sheets.back()];
        if (why) {
            QStringList names;
            for (const QString &n : matches->names) {
                if (!names.contains(n))
                    names.append(n);
            }
            constexpr int Shown = 5;
            QString list = QStringList(names.mid(0, Shown)).join(QStringLiteral(", "));
            if (names.size() > Shown)
                list += QStringLiteral(" and %1 more").arg(names.size() - Shown);
            *why = QStringLiteral("\"%1\" is ambiguous: %2").arg(name, list);
        }
        return std::nullopt;
    }
    if (why)
        *why = QStringLiteral("no label sheet is called \"%1\"").arg(name);
    return std::nullopt;
}
