/*
 * Builds a fixed-size dialog that lists the layout names of a TLabelLayoutTable and describes the
 * highlighted one in a second list underneath. The constructor fills LayoutList from the table and
 * selects the first row. It then connects row changes to LayoutListClick, which puts the lines
 * from DescribeLayout into ListBox1. ChooseLayout runs the dialog through
 * Prompts::Current().RunDialog and reads the current row's text once the dialog has closed. The
 * dialog holds a reference to the table, so the table must outlive it.
 */
#include "sheet/TSelectLayout.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include "platform/CenterForm.h"
#include "platform/Help.h"
#include "platform/Prompts.h"
#include "sheet/LayoutDescription.h"
#include "sheet/TLabelLayoutTable.h"

TSelectLayout::TSelectLayout(const TLabelLayoutTable &table, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::CustomizeWindowHint)
    , m_table(table)
{
    setObjectName(QStringLiteral("SelectLayout"));
    setWindowTitle(QStringLiteral("Select Layout"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(542, 349);

    Label1 = new QLabel(QStringLiteral("Available Layouts"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(14, 11);
    LayoutList = new QListWidget(this);
    LayoutList->setObjectName(QStringLiteral("LayoutList"));
    LayoutList->setGeometry(14, 30, 510, 145);
    LayoutList->setToolTip(QStringLiteral("Select a layout from this list"));
    Label2 = new QLabel(QStringLiteral("Description"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(14, 178);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(15, 199, 509, 96);
    ListBox1->setToolTip(QStringLiteral("This is a description of the selected layout"));
    // Items run down a column and then wrap into the next one. With 14-pixel rows in a
    // 96-pixel-high box, that gives about six lines per 250-pixel column, two columns side by
    // side.
    ListBox1->setFlow(QListView::TopToBottom);
    ListBox1->setWrapping(true); // two columns
    ListBox1->setGridSize(QSize(250, 14));
    // The description is display only, so Tab passes over it.
    ListBox1->setFocusPolicy(Qt::NoFocus);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The button strip is the bottom 50 pixels of the 349-pixel dialog, starting at y 299.
    Panel1->setGeometry(0, 349 - 50, 542, 50);
    okbutton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("Ok"), Panel1);
    okbutton->setObjectName(QStringLiteral("okbutton"));
    okbutton->setGeometry(10, 9, 89, 33);
    okbutton->setDefault(true);
    CancelButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                   QStringLiteral("Cancel"), Panel1);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(107, 9, 89, 33);
    Helpbutton = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), QStringLiteral("Help"), Panel1);
    Helpbutton->setObjectName(QStringLiteral("Helpbutton"));
    Helpbutton->setGeometry(437, 9, 89, 33);
    // Only okbutton stays default, so Enter accepts even while Cancel or Help has focus.
    Helpbutton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);

    // Table indices run from 1 to LayoutCount inclusive. An empty table leaves the list empty with
    // no current row.
    for (int i = 1; i <= m_table.LayoutCount(); ++i)
        LayoutList->addItem(m_table.Layout(i).LayoutName);
    // This selection happens before the connect below, so its signal does not reach
    // LayoutListClick. The explicit call at the end fills the first description instead.
    if (LayoutList->count() > 0)
        LayoutList->setCurrentRow(0);

    connect(LayoutList, &QListWidget::currentRowChanged, this, &TSelectLayout::LayoutListClick);
    connect(okbutton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Context 1001 is shared by the Help button and the F1 key added next.
    connect(Helpbutton, &QPushButton::clicked, this, [] { ShowHelpContext(1001); });
    AddHelpKey(this, 1001);
    LayoutListClick();
}

void TSelectLayout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Refreshes the description each time the dialog is shown.
    LayoutListClick();
}

void TSelectLayout::LayoutListClick()
{
    QListWidgetItem *item = LayoutList->currentItem();
    // Nothing is selected when the table is empty. When DescribeLayout gives no lines, the
    // previous description stays shown.
    if (!item)
        return;
    if (const std::optional<QStringList> lines = DescribeLayout(m_table, item->text())) {
        ListBox1->clear();
        ListBox1->addItems(*lines);
    }
}

std::optional<QString> TSelectLayout::ChooseLayout(const TLabelLayoutTable &table, QWidget *parent)
{
    TSelectLayout dialog(table, parent);
    CenterForm(&dialog);
    // Any result other than Accepted, including a dialog's own code, counts as cancelled.
    if (Prompts::Current().RunDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The dialog is still alive here, so its list can be read after it has closed.
    const QListWidgetItem *item = dialog.LayoutList->currentItem();
    if (!item || item->text().isEmpty())
        return std::nullopt;
    return item->text();
}
