#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "catalog/SheetTemplate.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class QTreeWidget;
class SheetCatalog;
class SheetListModel;
class SheetMiniature;
class SheetSearchIndex;
enum class PaperFilter;

// The layout selection dialog. With nothing typed in its search box it lists the layout
// table's entries, the first one selected and described; what the user types filters the
// table and the catalog's other sheets together. Either way the list holds the sheets on
// the paper chosen beside the box: All until the user picks one, then the one picked last
// (kept in the preferences). The selected sheet is described (with millimetres beside the
// inches) and drawn beside its description. "New Layout..." asks the designer for a
// sheet, adds it to the catalog and selects it. On a screen smaller than the dialog the
// controls above the buttons scroll.
class LayoutChooser final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LayoutChooser)

public:
    // Designs a new sheet (already saved where the designer keeps them) or nothing.
    using DesignFunction = std::function<std::optional<SheetTemplate>(QWidget *parent)>;

    // The catalog must outlive the dialog; a designed sheet is added to it. Without a
    // design function the dialog has no "New Layout..." button.
    explicit LayoutChooser(SheetCatalog &catalog, QWidget *parent = nullptr, DesignFunction design = {});
    ~LayoutChooser() override;

    // Shows the dialog; the chosen sheet's record, or nothing when cancelled, when no
    // entry is selected or when its name is empty. A layout table entry gives the table's
    // last entry of its name, as a page applying that name always did. selectedSheet (an
    // index into catalog.sheets()) is shown selected instead of the table's first entry.
    static std::optional<LabelLayout> chooseLayout(SheetCatalog &catalog, QWidget *parent,
                                                   DesignFunction design = {},
                                                   std::optional<int> selectedSheet = {});

    // The record choosing the selected entry gives (see chooseLayout).
    std::optional<LabelLayout> chosenLayout() const;

    // --- what the dialog shows, for its users and tests
    int rowCount() const;
    int currentRow() const;
    void setCurrentRow(int row);
    // The name a row shows: the product, or the layout table's name.
    QString rowText(int row) const;
    // The index into catalog.sheets() of the selected entry, -1 when none is.
    int currentSheet() const;
    // Shows that sheet selected: searched for by its name on any paper unless the list
    // already shows it.
    void selectSheet(int sheet);
    // The description's lines and the millimetres beside them.
    QStringList descriptionLines() const;
    QStringList descriptionMillimetres() const;
    PaperFilter paperFilter() const;
    void setPaperFilter(PaperFilter paper);

    QLineEdit *searchBox() const { return m_searchBox; }
    SheetMiniature *miniature() const { return m_miniature; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *newLayoutButton() const { return m_newLayoutButton; }

public Q_SLOTS:
    // Closes the dialog with the selected layout; with none (a search that found nothing)
    // it says so and stays open.
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SheetCatalog &m_catalog;
    DesignFunction m_design;
    std::unique_ptr<SheetSearchIndex> m_searchIndex; // built when the user first types

    QLineEdit *m_searchBox = nullptr;
    QComboBox *m_paperFilterBox = nullptr;
    QLabel *m_layoutLabel = nullptr;
    QLabel *m_matchCountLabel = nullptr;
    QTreeView *m_layoutList = nullptr;
    SheetListModel *m_model = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QTreeWidget *m_descriptionList = nullptr;
    SheetMiniature *m_miniature = nullptr;
    QWidget *m_buttonPanel = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_newLayoutButton = nullptr;
    QPushButton *m_helpButton = nullptr;

    void buildControls();
    // Lists the table (nothing typed) or what the search finds, the first row selected.
    void updateList();
    void onLayoutChosen();
    void onNewLayoutClicked();
    // The table entries' catalog indexes, in table order.
    std::vector<int> tableSheets() const;
};
