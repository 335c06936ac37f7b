#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "catalog/SheetTemplate.h"

class LayoutTable;

// The folders templates are read from besides the layout table and the shipped catalog.
struct CatalogFolders
{
    QString systemFolder;     // /usr/share/libglabels-3.0/templates when it exists
    QStringList userFolders;  // this program's template folder, then other programs' user folders
    QString designFolder;     // where the layout designer saves (the first user folder)

    // The standard folders of this user and machine (XDG data and config folders).
    static CatalogFolders standard();
};

// Every sheet the user can choose, in source order: the layout table's entries, the
// shipped catalog, the system folder's templates, the user's templates. Equivalent part
// numbers stay with their sheet (SheetTemplate::equivalents). A plain value.
class SheetCatalog
{
public:
    SheetCatalog() = default;

    // Reads every source; unreadable or damaged files are listed in problems(), never
    // thrown, so the program always has at least the layout table.
    static SheetCatalog load(const LayoutTable &table, const CatalogFolders &folders);

    // Adds the table's entries (source Table, part = name) after what is held.
    void addTable(const LayoutTable &table);
    // Adds templates after what is held.
    void addTemplates(std::vector<SheetTemplate> templates);
    void addSkipped(std::vector<SkippedTemplate> skipped);
    void addProblem(const QString &message) { m_problems.append(message); }

    const std::vector<SheetTemplate> &sheets() const { return m_sheets; }
    const std::vector<SkippedTemplate> &skipped() const { return m_skipped; }
    // Files that could not be read, with the reason ("<file>: line 12: ...").
    const QStringList &problems() const { return m_problems; }

    // The sheet a command-line or stored name means: a layout table name (the last
    // entry of that name, compared as the table compares), a product "Avery 5160",
    // "avery-us 5160" (a template file's name stem instead of the brand), an equivalent
    // part with either ("Avery 8160" gives the 5160 sheet), or a part or equivalent alone
    // when only one product has it. Products compare case-insensitively, runs of spaces as
    // one; a product read from several sources is the last one read. Nothing when no
    // sheet or more than one product matches; *why then says which ("no label sheet is
    // called \"X\"", "\"5160\" is ambiguous: Avery 5160, Online Labels 5160").
    std::optional<SheetTemplate> find(const QString &name, QString *why = nullptr) const;

    // The layout table's first or last entry of that name (compared as the table compares
    // names), or null. The table describes a name by its first entry and applies its last.
    enum class TableMatch { First, Last };
    const SheetTemplate *tableEntry(const QString &name, TableMatch which) const;

private:
    std::vector<SheetTemplate> m_sheets;
    std::vector<SkippedTemplate> m_skipped;
    QStringList m_problems;
};
