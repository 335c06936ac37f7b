#pragma once

#include <QAbstractTableModel>
#include <QLocale>

#include <vector>

class SheetCatalog;

// The rows of the layout chooser's list: some of a catalog's sheets, by their index in
// catalog.sheets(). A row shows the product (or the layout table's name), the label size
// in the locale's unit, the labels across x down, the paper and the kind. Texts are made
// when a view asks for them, so a few thousand rows are replaced at once.
class SheetListModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetListModel)

public:
    enum Column { SheetColumn, SizeColumn, CountColumn, PaperColumn, KindColumn, ColumnCount };

    SheetListModel(const SheetCatalog &catalog, const QLocale &locale, QObject *parent = nullptr);

    // The sheets shown, in this order.
    void setSheets(std::vector<int> sheets);
    const std::vector<int> &sheets() const { return m_sheets; }
    // The catalog index of a row's sheet; -1 for a row the model lacks.
    int sheetAt(int row) const;
    // The row showing that sheet, -1 when it is not shown.
    int rowOf(int sheet) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const SheetCatalog &m_catalog;
    QLocale m_locale;
    std::vector<int> m_sheets;
};
