#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class LayoutTable;

// The layout selection dialog: the names of the layout table, the highlighted one
// described below them.
class LayoutChooser final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LayoutChooser)

public:
    LayoutChooser(const LayoutTable &table, QWidget *parent = nullptr);

    QLabel *m_layoutLabel = nullptr;
    QListWidget *m_layoutList = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QListWidget *m_descriptionList = nullptr;
    QWidget *m_buttonPanel = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_helpButton = nullptr;

    void onLayoutChosen();

    // Shows the dialog for the table; the chosen name, or nothing when cancelled or when
    // the selected name is empty.
    static std::optional<QString> chooseLayout(const LayoutTable &table, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    const LayoutTable &m_table;
};
