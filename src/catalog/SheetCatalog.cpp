#include "catalog/SheetCatalog.h"

#include <QDir>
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

std::optional<SheetTemplate> SheetCatalog::find(const QString &name, QString *why) const
{
    std::optional<SheetTemplate> found;
    for (const SheetTemplate &sheet : m_sheets) {
        if (sheet.productName().compare(name, Qt::CaseInsensitive) == 0)
            found = sheet;
    }
    if (!found && why)
        *why = QStringLiteral("no sheet is called \"%1\"").arg(name);
    return found;
}
