/*
 * Builds a fixed-size dialog that lists every layout of the table by name and shows the
 * highlighted layout's description in a second list. A change of current row refreshes that
 * description. The description is also filled at construction and on each show. chooseLayout runs
 * the dialog modally through Prompts and returns the highlighted name only when the dialog is
 * accepted.
 */
#include "sheet/LayoutChooser.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include "platform/CenterForm.h"
#include "platform/Help.h"
#include "platform/Prompts.h"
#include "sheet/LayoutDescription.h"
#include "sheet/LayoutTable.h"

LayoutChooser::LayoutChooser(const LayoutTable &table, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::CustomizeWindowHint)
    , m_table(table)
{
    setObjectName(QStringLiteral("SelectLayout"));
    setWindowTitle(QStringLiteral("Select Layout"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(542, 349);

    m_layoutLabel = new QLabel(QStringLiteral("Available Layouts"), this);
    m_layoutLabel->setObjectName(QStringLiteral("Label1"));
    m_layoutLabel->move(14, 11);
    m_layoutList = new QListWidget(this);
    m_layoutList->setObjectName(QStringLiteral("LayoutList"));
    m_layoutList->setGeometry(14, 30, 510, 145);
    m_layoutList->setToolTip(QStringLiteral("Select a layout from this list"));
    m_descriptionLabel = new QLabel(QStringLiteral("Description"), this);
    m_descriptionLabel->setObjectName(QStringLiteral("Label2"));
    m_descriptionLabel->move(14, 178);
    m_descriptionList = new QListWidget(this);
    m_descriptionList->setObjectName(QStringLiteral("ListBox1"));
    m_descriptionList->setGeometry(15, 199, 509, 96);
    m_descriptionList->setToolTip(QStringLiteral("This is a description of the selected layout"));
    // Top-to-bottom flow with wrapping fills one column of 14-pixel rows, then continues in the
    // next; two 250-wide grid cells fit across the 509-wide list.
    m_descriptionList->setFlow(QListView::TopToBottom);
    m_descriptionList->setWrapping(true); // two columns
    m_descriptionList->setGridSize(QSize(250, 14));
    // Without focus the description list is skipped by Tab and never takes keyboard input.
    m_descriptionList->setFocusPolicy(Qt::NoFocus);

    m_buttonPanel = new QWidget(this);
    m_buttonPanel->setObjectName(QStringLiteral("buttonPanel"));
    // The button panel takes the bottom 50 pixels of the fixed 349-pixel height.
    m_buttonPanel->setGeometry(0, 349 - 50, 542, 50);
    m_okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("Ok"), m_buttonPanel);
    m_okButton->setObjectName(QStringLiteral("okbutton"));
    m_okButton->setGeometry(10, 9, 89, 33);
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                   QStringLiteral("Cancel"), m_buttonPanel);
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    m_cancelButton->setGeometry(107, 9, 89, 33);
    m_helpButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), QStringLiteral("Help"), m_buttonPanel);
    m_helpButton->setObjectName(QStringLiteral("Helpbutton"));
    m_helpButton->setGeometry(437, 9, 89, 33);
    // With auto-default off, focusing Help or Cancel does not make it the default, so Enter still
    // triggers Ok.
    m_helpButton->setAutoDefault(false);
    m_cancelButton->setAutoDefault(false);

    // Table indices run from 1 to layoutCount inclusive.
    for (int i = 1; i <= m_table.layoutCount(); ++i)
        m_layoutList->addItem(m_table.layout(i).name);
    // Selecting row 0 gives a non-empty list a current item. This runs before the signal is
    // connected, so the explicit onLayoutChosen call below fills the first description.
    if (m_layoutList->count() > 0)
        m_layoutList->setCurrentRow(0);

    connect(m_layoutList, &QListWidget::currentRowChanged, this, &LayoutChooser::onLayoutChosen);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Uses the same help context number as the key registered on the next line.
    connect(m_helpButton, &QPushButton::clicked, this, [] { showHelpContext(1001); });
    addHelpKey(this, 1001);
    onLayoutChosen();
}

void LayoutChooser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Refreshes the description on every show so that it matches the current row.
    onLayoutChosen();
}

void LayoutChooser::onLayoutChosen()
{
    QListWidgetItem *item = m_layoutList->currentItem();
    // An empty table leaves no current item, and the description stays blank.
    if (!item)
        return;
    // When the name is not found, the previous description is left in place rather than cleared.
    if (const std::optional<QStringList> lines = describeLayout(m_table, item->text())) {
        m_descriptionList->clear();
        m_descriptionList->addItems(*lines);
    }
}

std::optional<QString> LayoutChooser::chooseLayout(const LayoutTable &table, QWidget *parent)
{
    LayoutChooser dialog(table, parent);
    centerForm(&dialog);
    // Any result other than Accepted, including Cancel, returns nothing.
    if (Prompts::current().runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The dialog is still alive as a local here, so its list can be read after it closes.
    const QListWidgetItem *item = dialog.m_layoutList->currentItem();
    if (!item || item->text().isEmpty())
        return std::nullopt;
    return item->text();
}
