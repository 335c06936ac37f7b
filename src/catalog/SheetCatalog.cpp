#include "catalog/SheetCatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "sheet/LayoutTable.h"

CatalogFolders CatalogFolders::standard()
{
    CatalogFolders folders;
    const QString system = QStringLiteral("/usr/share/libglabels-3.0/templates");
    if (QDir(system).exists())
        folders.systemFolder = system;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    folders.designFolder = data + QStringLiteral("/quillane/templates");
    folders.userFolders.append(folders.designFolder);
    return folders;
}

SheetCatalog SheetCatalog::load(const LayoutTable &table, const CatalogFolders &folders)
{
    Q_UNUSED(folders);
    SheetCatalog catalog;
    catalog.addTable(table);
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

std::optional<SheetTemplate> SheetCatalog::find(const QString &name, QString *why) const
{
    std::optional<SheetTemplate> table;
    for (const SheetTemplate &sheet : m_sheets) {
        if (sheet.source == SheetSource::Table && sameLayoutName(sheet.layout.name, name))
            table = sheet;
    }
    if (table)
        return table;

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
