#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class TLabelLayoutTable;

// The layout selection dialog: the names of the layout table, the highlighted one
// described below them.
class TSelectLayout final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSelectLayout)

public:
    TSelectLayout(const TLabelLayoutTable &table, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QListWidget *LayoutList = nullptr;
    QLabel *Label2 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QWidget *Panel1 = nullptr;
    QPushButton *okbutton = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *Helpbutton = nullptr;

    void LayoutListClick();

    // Shows the dialog for the table; the chosen name, or nothing when cancelled or when
    // the selected name is empty.
    static std::optional<QString> ChooseLayout(const TLabelLayoutTable &table, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    const TLabelLayoutTable &m_table;
};
