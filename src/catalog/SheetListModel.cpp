/*
 * Presents a filtered, ordered subset of the catalog's sheets as a five-column table. m_sheets
 * holds indices into the catalog's sheets(), and setSheets replaces the whole set. sheetAt and
 * rowOf translate between view rows and catalog indices. data formats each cell from the catalog
 * entry using the SheetDescription helpers, reading the catalog on every call.
 */
#include "catalog/SheetListModel.h"

#include <algorithm>

#include "catalog/SheetCatalog.h"
#include "catalog/SheetDescription.h"

SheetListModel::SheetListModel(const SheetCatalog &catalog, const QLocale &locale, QObject *parent)
    : QAbstractTableModel(parent)
    , m_catalog(catalog)
    , m_locale(locale)
{
}

void SheetListModel::setSheets(std::vector<int> sheets)
{
    // A full reset tells attached views that every row may have changed, so they re-query all rows
    // and drop the selection.
    beginResetModel();
    m_sheets = std::move(sheets);
    endResetModel();
}

int SheetListModel::sheetAt(int row) const
{
    // A row outside the list gives -1, which data treats as no sheet.
    return row >= 0 && row < int(m_sheets.size()) ? m_sheets[std::size_t(row)] : -1;
}

int SheetListModel::rowOf(int sheet) const
{
    const auto found = std::find(m_sheets.begin(), m_sheets.end(), sheet);
    // Gives the first row showing that catalog index, or -1 when the current filter left it out.
    return found == m_sheets.end() ? -1 : int(found - m_sheets.begin());
}

int SheetListModel::rowCount(const QModelIndex &parent) const
{
    // The model is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : int(m_sheets.size());
}

int SheetListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SheetListModel::data(const QModelIndex &index, int role) const
{
    const int sheetIndex = sheetAt(index.row());
    // A negative index, or one past the catalog's end, gives an empty value instead of reading
    // outside the vector.
    if (sheetIndex < 0 || sheetIndex >= int(m_catalog.sheets().size()))
        return {};
    const SheetTemplate &sheet = m_catalog.sheets()[std::size_t(sheetIndex)];
    // Long names are cut in the list; the tip shows them whole, and where a template came from.
    if (role == Qt::ToolTipRole) {
        return sheet.origin.isEmpty() ? sheet.productName()
                                      : QString(sheet.productName() + QLatin1Char('\n') + sheet.origin);
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case SheetColumn: return sheet.productName();
    case SizeColumn: return labelSizeText(sheet.layout, m_locale);
    case CountColumn:
        // Shows labels across by labels down, for example "3 x 10".
        return QString(QString::number(sheet.layout.numberAcross) + QStringLiteral(" x ")
                       + QString::number(sheet.layout.numberDown));
    case PaperColumn: return paperText(sheet, m_locale);
    case KindColumn: return sheet.description;
    default: return {};
    }
}

QVariant SheetListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case SheetColumn: return QStringLiteral("Sheet");
    case SizeColumn: return QStringLiteral("Label size");
    case CountColumn: return QStringLiteral("Across x down");
    case PaperColumn: return QStringLiteral("Paper");
    case KindColumn: return QStringLiteral("Kind");
    default: return {};
    }
}
