/*
 * Lets the user pick a label sheet from a SheetCatalog and returns that sheet's LabelLayout. Edits
 * in the search box and changes of the paper box both call updateList. With nothing typed,
 * updateList fills the SheetListModel with the layout table's entries that pass the paper filter;
 * with text typed, it fills the model with what a lazily built SheetSearchIndex finds. Each change
 * of the current row calls onLayoutChosen, which fills the description tree and the miniature. OK
 * is refused while no layout is chosen, and chosenLayout maps a table entry to the table's last
 * entry of that name.
 */
#include "layoutdialogs/LayoutChooser.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "catalog/SheetCatalog.h"
#include "catalog/SheetDescription.h"
#include "catalog/SheetListModel.h"
#include "layoutdialogs/SheetMiniature.h"
#include "catalog/SheetSearch.h"
#include "layoutdialogs/WrappingDelegate.h"
#include "widgetbase/CenterWindow.h"
#include "widgetbase/CommandGuard.h"
#include "widgetbase/Help.h"
#include "platform/Identity.h"
#include "platform/ProfileFile.h"
#include "widgetbase/Prompts.h"
#include "layoutdialogs/WrappingDelegate.h"
#include "widgetbase/CenterWindow.h"
#include "widgetbase/CommandGuard.h"
#include "widgetbase/Help.h"
#include "platform/ProgramMode.h"
#include "widgetbase/Prompts.h"
#include "platform/QuillaneError.h"

namespace {

// The help topic opened by the Help button and registered for the dialog's help key by addHelpKey.
constexpr int HelpContext = 1001;

// The paper filter last chosen, in the preferences file: Letter, A4, Other or All.
const QString PreferencesSection = QStringLiteral("Layouts");
// The preferences file holds the name from PaperNames under this key, not the enum's number.
const QString PaperKey = QStringLiteral("Paper");

// Pairs each filter with the name that is stored in the preferences and shown in the paper box, in
// the box's order; Any is shown and stored as "All".
const struct
{
    PaperFilter paper;
    const char *name;
} PaperNames[] = {
    {PaperFilter::Letter, "Letter"},
    {PaperFilter::A4, "A4"},
    {PaperFilter::Other, "Other"},
    {PaperFilter::Any, "All"},
};

// All until the user chooses a paper: the list then shows every sheet, as the filter says.
PaperFilter storedPaperFilter()
{
    // The comparison ignores case, so a stored "a4" still gives A4; a missing, empty or unknown
    // value matches no name and gives Any.
    const QString stored = ProfileFile(iniFileName()).readString(PreferencesSection, PaperKey, QString());
    for (const auto &paper : PaperNames) {
        if (stored.compare(QLatin1String(paper.name), Qt::CaseInsensitive) == 0)
            return paper.paper;
    }
    return PaperFilter::Any;
}

// Writes the name paired with filter; a filter with no entry in PaperNames writes nothing.
void storePaperFilter(PaperFilter filter)
{
    for (const auto &paper : PaperNames) {
        if (paper.paper != filter)
            continue;
        try {
            ProfileFile(iniFileName()).writeString(PreferencesSection, PaperKey, QLatin1String(paper.name));
        } catch (const QuillaneError &) {
            // Only a convenience for the next time: a preferences file that cannot be
            // written does not stop the choice of a layout.
        }
    }
}

// Each button gets the style's standard icon, an object name and a least size of 89 by 33.
// Auto-default is off, so a button does not become the default when it takes focus; only OK, which
// buildControls makes the default, answers Enter.
QPushButton *dialogButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon, const QString &text)
{
    auto *button = new QPushButton(parent->style()->standardIcon(icon), text, parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(89, 33);
    button->setAutoDefault(false);
    return button;
}

} // namespace

LayoutChooser::LayoutChooser(SheetCatalog &catalog, QWidget *parent, DesignFunction design)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    , m_catalog(catalog)
    , m_design(std::move(design))
{
    setObjectName(QStringLiteral("layoutChooser"));
    setWindowTitle(QStringLiteral("Select Layout"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    // The connections below use the widgets this creates, so it must run first.
    buildControls();

    connect(m_searchBox, &QLineEdit::textChanged, this, &LayoutChooser::updateList);
    // This also fires when setPaperFilter changes the index in code. The activated signal below
    // fires only on the user's pick, which is why only that signal stores the filter.
    connect(m_paperFilterBox, &QComboBox::currentIndexChanged, this, &LayoutChooser::updateList);
    // The paper the user picks is kept for the next time; one the dialog sets to show a
    // sheet is not.
    connect(m_paperFilterBox, &QComboBox::activated, this, [this] { storePaperFilter(paperFilter()); });
    // The selection model exists only once buildControls has set the model on the view.
    connect(m_layoutList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &LayoutChooser::onLayoutChosen);
    connect(m_okButton, &QPushButton::clicked, this, &LayoutChooser::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_newLayoutButton, &QPushButton::clicked, this, guarded(this, &LayoutChooser::onNewLayoutClicked));
    connect(m_helpButton, &QPushButton::clicked, this, [] { showHelpContext(HelpContext); });
    addHelpKey(this, HelpContext);
    // Fills the list once at the start, which selects and describes the first row.
    updateList();
}

LayoutChooser::~LayoutChooser() = default;

void LayoutChooser::buildControls()
{
    m_searchBox = new QLineEdit(this);
    m_searchBox->setObjectName(QStringLiteral("searchBox"));
    m_searchBox->setPlaceholderText(QStringLiteral("Search: part number, brand, size or kind"));
    m_searchBox->setToolTip(QStringLiteral("Type the number on the box of labels, a brand, a label size "
                                           "(2-5/8 x 1, 63.5 x 38.1) or a kind of label"));
    m_searchBox->setClearButtonEnabled(true);
    // Lets eventFilter pass the up, down, page up and page down keys from the box to the list.
    m_searchBox->installEventFilter(this);
    auto *paperLabel = new QLabel(QStringLiteral("Paper:"), this);
    paperLabel->setObjectName(QStringLiteral("paperLabel"));
    m_paperFilterBox = new QComboBox(this);
    m_paperFilterBox->setObjectName(QStringLiteral("paperFilterBox"));
    m_paperFilterBox->setToolTip(QStringLiteral("The paper of the sheets listed"));
    for (const auto &paper : PaperNames)
        m_paperFilterBox->addItem(QLatin1String(paper.name), int(paper.paper));
    // This runs before the constructor connects currentIndexChanged, so it does not trigger
    // updateList. storedPaperFilter always returns a filter that PaperNames lists, so findData
    // finds it.
    m_paperFilterBox->setCurrentIndex(m_paperFilterBox->findData(int(storedPaperFilter())));
    paperLabel->setBuddy(m_paperFilterBox);

    m_layoutLabel = new QLabel(QStringLiteral("Available Layouts"), this);
    m_layoutLabel->setObjectName(QStringLiteral("layoutLabel"));
    m_matchCountLabel = new QLabel(this);
    m_matchCountLabel->setObjectName(QStringLiteral("matchCountLabel"));
    m_matchCountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_model = new SheetListModel(m_catalog, QLocale(), this);
    m_layoutList = new QTreeView(this);
    m_layoutList->setObjectName(QStringLiteral("layoutList"));
    m_layoutList->setToolTip(QStringLiteral("Select a layout from this list"));
    m_layoutList->setModel(m_model);
    m_layoutList->setRootIsDecorated(false);
    m_layoutList->setItemsExpandable(false);
    m_layoutList->setUniformRowHeights(true);
    m_layoutList->setAllColumnsShowFocus(true);
    m_layoutList->setAlternatingRowColors(true);
    m_layoutList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_layoutList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_layoutList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_layoutList->setPalette([this] {
        QPalette palette = m_layoutList->palette();
        palette.setColor(QPalette::Text, Qt::black);
        return palette;
    }());
    // The sheet's name takes the room the other columns leave: the table's names are long.
    QHeaderView *header = m_layoutList->header();
    // The sheet column stretches, while the size, count, paper and kind columns keep the fixed
    // widths set here.
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionResizeMode(SheetListModel::SheetColumn, QHeaderView::Stretch);
    header->resizeSection(SheetListModel::SizeColumn, 105);
    header->resizeSection(SheetListModel::CountColumn, 80);
    header->resizeSection(SheetListModel::PaperColumn, 75);
    header->resizeSection(SheetListModel::KindColumn, 120);

    m_descriptionLabel = new QLabel(QStringLiteral("Description"), this);
    m_descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    m_descriptionList = new QTreeWidget(this);
    m_descriptionList->setObjectName(QStringLiteral("descriptionList"));
    m_descriptionList->setToolTip(QStringLiteral("This is a description of the selected layout"));
    m_descriptionList->setColumnCount(2);
    m_descriptionList->setHeaderHidden(true);
    m_descriptionList->setRootIsDecorated(false);
    m_descriptionList->setSelectionMode(QAbstractItemView::NoSelection);
    m_descriptionList->setFocusPolicy(Qt::NoFocus);
    // The millimetres keep their column in view: a long line (the dozens of numbers a
    // sheet is also sold as) wraps in the room the millimetres leave it.
    m_descriptionList->setWordWrap(true);
    // The description list is the delegate's parent, so the list owns it.
    m_descriptionList->setItemDelegate(new WrappingDelegate(m_descriptionList));
    m_descriptionList->setTextElideMode(Qt::ElideNone);
    m_descriptionList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_descriptionList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView *descriptionHeader = m_descriptionList->header();
    descriptionHeader->setStretchLastSection(false);
    // Column 0 (the text) stretches and column 1 (the millimetres) is sized to its contents. The
    // text therefore wraps within whatever width the millimetres leave.
    descriptionHeader->setSectionResizeMode(0, QHeaderView::Stretch);
    descriptionHeader->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Wrapped rows take their height from their column's width: lay them out again when
    // it changes.
    connect(descriptionHeader, &QHeaderView::sectionResized, m_descriptionList, [this](int section) {
        // Only column 0's width changes where the text wraps, so only its resize lays the rows out
        // again.
        if (section == 0)
            m_descriptionList->doItemsLayout();
    });
    m_miniature = new SheetMiniature(this);
    m_miniature->setToolTip(QStringLiteral("The selected sheet: its labels to scale, the first label's text area shaded"));
    m_miniature->setFixedSize(150, 190);

    m_buttonPanel = new QWidget(this);
    m_buttonPanel->setObjectName(QStringLiteral("buttonPanel"));
    m_okButton = dialogButton(m_buttonPanel, "okButton", QStyle::SP_DialogOkButton, QStringLiteral("Ok"));
    m_okButton->setAutoDefault(true);
    m_okButton->setDefault(true);
    m_cancelButton = dialogButton(m_buttonPanel, "cancelButton", QStyle::SP_DialogCancelButton, QStringLiteral("Cancel"));
    m_newLayoutButton = dialogButton(m_buttonPanel, "newLayoutButton", QStyle::SP_FileDialogNewFolder,
                                     QStringLiteral("New Layout..."));
    m_newLayoutButton->setToolTip(QStringLiteral("Describe a sheet that is not in the list"));
    // The button is hidden when the dialog has no design function, and onNewLayoutClicked also
    // returns at once in that case.
    m_newLayoutButton->setVisible(bool(m_design));
    m_helpButton = dialogButton(m_buttonPanel, "helpButton", QStyle::SP_DialogHelpButton, QStringLiteral("Help"));

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_searchBox, 1);
    searchRow->addSpacing(8);
    searchRow->addWidget(paperLabel);
    searchRow->addWidget(m_paperFilterBox);
    auto *listCaption = new QHBoxLayout;
    listCaption->addWidget(m_layoutLabel);
    listCaption->addStretch(1);
    listCaption->addWidget(m_matchCountLabel);
    auto *descriptionRow = new QHBoxLayout;
    descriptionRow->addWidget(m_descriptionList, 1);
    descriptionRow->addWidget(m_miniature, 0, Qt::AlignTop);
    // The button panel is added outside the scroll area, so the buttons stay in view while the
    // controls scroll.
    auto *buttons = new QHBoxLayout(m_buttonPanel);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch(1);
    buttons->addWidget(m_newLayoutButton);
    buttons->addSpacing(8);
    buttons->addWidget(m_helpButton);

    // The controls scroll above the buttons where the screen is smaller than they need.
    auto *controls = new QWidget;
    controls->setObjectName(QStringLiteral("controls"));
    auto *column = new QVBoxLayout(controls);
    column->setContentsMargins(14, 11, 14, 0);
    column->setSpacing(4);
    column->addLayout(searchRow);
    column->addSpacing(4);
    column->addLayout(listCaption);
    // Of the spare height, the layout list takes five parts and the description row two.
    column->addWidget(m_layoutList, 5);
    column->addSpacing(4);
    column->addWidget(m_descriptionLabel);
    column->addLayout(descriptionRow, 2);
    // As tall as the dialog's least height gives them; their width is what they need,
    // so that a narrow screen scrolls them up and down only.
    controls->setMinimumHeight(400);
    auto *scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("controlsArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    // Resizable, so the controls grow to fill the area; when the area is less than 400 high, it
    // scrolls instead.
    scrollArea->setWidgetResizable(true);
    scrollArea->setWidget(controls);
    buttons->setContentsMargins(14, 9, 14, 8);

    auto *dialogColumn = new QVBoxLayout(this);
    dialogColumn->setContentsMargins(0, 0, 0, 0);
    dialogColumn->setSpacing(0);
    dialogColumn->addWidget(scrollArea, 1);
    dialogColumn->addWidget(m_buttonPanel);

    setSizeGripEnabled(true);
    setMinimumSize(600, 460);
    fitToScreen(this, QSize(760, 580));
}

// Returns catalog indexes, in catalog order, of the sheets whose source is the layout table. The
// indexes are ints because the model and selectSheet work in ints.
std::vector<int> LayoutChooser::tableSheets() const
{
    std::vector<int> sheets;
    const std::vector<SheetTemplate> &all = m_catalog.sheets();
    for (int i = 0; i < int(all.size()); ++i) {
        if (all[std::size_t(i)].source == SheetSource::Table)
            sheets.push_back(i);
    }
    return sheets;
}

void LayoutChooser::updateList()
{
    // Trimmed, so text made only of spaces lists the table as if nothing were typed.
    const QString text = m_searchBox->text().trimmed();
    if (text.isEmpty()) {
        std::vector<int> listed;
        const std::vector<int> table = tableSheets();
        for (const int sheet : table) {
            if (paperPasses(paperFilter(), m_catalog.sheets()[std::size_t(sheet)].layout.paperSize))
                listed.push_back(sheet);
        }
        m_model->setSheets(std::move(listed));
        m_matchCountLabel->clear();
        // Say when the paper hides every layout of the table.
        if (m_model->rowCount() == 0 && !table.empty())
            m_matchCountLabel->setText(QStringLiteral("No ") + m_paperFilterBox->currentText()
                                       + QStringLiteral(" layout; ") + QLocale().toString(qulonglong(table.size()))
                                       + QStringLiteral(" on other paper (Paper: All)"));
    } else {
        // The index is built on the first search and then reused; onNewLayoutClicked drops it so
        // that a new sheet is found.
        if (!m_searchIndex)
            m_searchIndex = std::make_unique<SheetSearchIndex>(m_catalog);
        m_model->setSheets(m_searchIndex->search(text, paperFilter()));
        const int found = m_model->rowCount();
        QString count;
        // For example, 0 found on Letter but 3 with the filter at Any gives "No Letter sheet
        // matches; 3 on other paper (Paper: All)". When the filter is already Any, or no other
        // paper has a match, the label falls back to "No sheet matches".
        if (found == 1) {
            count = QStringLiteral("1 sheet matches");
        } else if (found > 1) {
            count = QLocale().toString(found) + QStringLiteral(" sheets match");
        } else if (paperFilter() != PaperFilter::Any) {
            // Say when the paper alone hides what was typed.
            const auto elsewhere = qulonglong(m_searchIndex->search(text, PaperFilter::Any).size());
            if (elsewhere > 0)
                count = QStringLiteral("No ") + m_paperFilterBox->currentText() + QStringLiteral(" sheet matches; ")
                        + QLocale().toString(elsewhere) + QStringLiteral(" on other paper (Paper: All)");
        }
        m_matchCountLabel->setText(count.isEmpty() ? QStringLiteral("No sheet matches") : count);
    }
    if (m_model->rowCount() > 0)
        setCurrentRow(0);
    // Called directly so the description follows the new list even when no row change is
    // signalled, as when the list comes out empty.
    onLayoutChosen();
}

void LayoutChooser::accept()
{
    // Ok without a layout would close as if cancelled, leaving the user to wonder why the
    // page did not change.
    if (!chosenLayout()) {
        Prompts::current().inform(this, QStringLiteral("No layout is selected. Select one in the list, or "
                                                       "press Cancel to leave the layout as it is."));
        return;
    }
    QDialog::accept();
}

void LayoutChooser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Brings the description up to date with the row selected before the dialog was shown, and
    // puts the cursor in the search box each time it is shown.
    onLayoutChosen();
    m_searchBox->setFocus();
}

// Up and down in the search box move through the list, so the user need not leave the box.
bool LayoutChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // A copy of the key, with its modifiers, goes to the list, which moves its current row.
        // Focus then returns to the box so that typing carries on there. Returning true keeps the
        // box from handling the key itself.
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            m_layoutList->setFocus();
            QKeyEvent forwarded(QEvent::KeyPress, key, static_cast<QKeyEvent *>(event)->modifiers());
            QCoreApplication::sendEvent(m_layoutList, &forwarded);
            m_searchBox->setFocus();
            return true;
        }
    }
    // Every other event, and any other watched object, goes to the base class.
    return QDialog::eventFilter(watched, event);
}

void LayoutChooser::onLayoutChosen()
{
    const int sheetIndex = currentSheet();
    // No current row: the description and the miniature are emptied.
    if (sheetIndex < 0) {
        m_descriptionList->clear();
        m_miniature->clear();
        return;
    }
    const SheetTemplate *sheet = &m_catalog.sheets()[std::size_t(sheetIndex)];
    // Entries of the table that share a name are all described by the first of them.
    if (sheet->source == SheetSource::Table) {
        // When no table entry is found under that name, the selected sheet itself is described.
        if (const SheetTemplate *first = m_catalog.tableEntry(sheet->layout.name, SheetCatalog::TableMatch::First))
            sheet = first;
    }
    m_descriptionList->clear();
    for (const DescriptionLine &line : describeSheet(*sheet, QLocale()))
        m_descriptionList->addTopLevelItem(new QTreeWidgetItem(QStringList{line.text, line.millimetres}));
    m_miniature->setSheet(sheet->layout);
}

void LayoutChooser::onNewLayoutClicked()
{
    if (!m_design)
        return;
    // Returns nothing when the designer produced no sheet, and the list then stays as it is.
    std::optional<SheetTemplate> designed = m_design(this);
    if (!designed)
        return;
    std::vector<SheetTemplate> added;
    added.push_back(std::move(*designed));
    m_catalog.addTemplates(std::move(added));
    // The index was built from the catalog before the addition; dropping it makes the next search
    // rebuild it with the new sheet.
    m_searchIndex.reset();
    // The catalog's last index is the place the newly added sheet is looked for.
    selectSheet(int(m_catalog.sheets().size()) - 1);
}

int LayoutChooser::rowCount() const
{
    return m_model->rowCount();
}

int LayoutChooser::currentRow() const
{
    const QModelIndex current = m_layoutList->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void LayoutChooser::setCurrentRow(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    m_layoutList->setCurrentIndex(index);
    // A row out of range gives an invalid index, which clears the current row; only a valid row is
    // scrolled into view.
    if (index.isValid())
        m_layoutList->scrollTo(index);
}

QString LayoutChooser::rowText(int row) const
{
    return m_model->data(m_model->index(row, SheetListModel::SheetColumn)).toString();
}

int LayoutChooser::currentSheet() const
{
    return m_model->sheetAt(currentRow());
}

void LayoutChooser::selectSheet(int sheet)
{
    // An index outside the catalog is ignored, and the current selection stays as it is.
    if (sheet < 0 || sheet >= int(m_catalog.sheets().size()))
        return;
    if (m_model->rowOf(sheet) < 0) {
        // Blocking the paper box keeps switching to Any from rebuilding the list with the old
        // search text. A change made in code is never stored as the user's choice.
        const QSignalBlocker blockPaper(m_paperFilterBox);
        setPaperFilter(PaperFilter::Any);
        m_searchBox->setText(m_catalog.sheets()[std::size_t(sheet)].productName());
        updateList();
        // When searching by its product name still does not list the sheet, it is put at the top
        // of the rows shown, so it can always be selected.
        if (m_model->rowOf(sheet) < 0) {
            std::vector<int> rows = m_model->sheets();
            rows.insert(rows.begin(), sheet);
            m_model->setSheets(std::move(rows));
        }
    }
    setCurrentRow(m_model->rowOf(sheet));
    onLayoutChosen();
}

QStringList LayoutChooser::descriptionLines() const
{
    QStringList lines;
    for (int i = 0; i < m_descriptionList->topLevelItemCount(); ++i)
        lines.append(m_descriptionList->topLevelItem(i)->text(0));
    return lines;
}

QStringList LayoutChooser::descriptionMillimetres() const
{
    QStringList lines;
    for (int i = 0; i < m_descriptionList->topLevelItemCount(); ++i)
        lines.append(m_descriptionList->topLevelItem(i)->text(1));
    return lines;
}

PaperFilter LayoutChooser::paperFilter() const
{
    // The item data holds the enum's int, set from PaperNames in buildControls.
    return PaperFilter(m_paperFilterBox->currentData().toInt());
}

void LayoutChooser::setPaperFilter(PaperFilter paper)
{
    m_paperFilterBox->setCurrentIndex(m_paperFilterBox->findData(int(paper)));
}

std::optional<LabelLayout> LayoutChooser::chosenLayout() const
{
    const int sheetIndex = currentSheet();
    if (sheetIndex < 0)
        return std::nullopt;
    const SheetTemplate &sheet = m_catalog.sheets()[std::size_t(sheetIndex)];
    // A sheet with an empty name gives nothing, just as no selection does.
    if (sheet.layout.name.isEmpty())
        return std::nullopt;
    if (sheet.source != SheetSource::Table)
        return sheet.layout;
    // The table's last entry of a name is the one a page applying that name gets.
    const SheetTemplate *last = m_catalog.tableEntry(sheet.layout.name, SheetCatalog::TableMatch::Last);
    // Falls back to the selected entry itself when no table entry of that name is found.
    return last ? last->layout : sheet.layout;
}

std::optional<LabelLayout> LayoutChooser::chooseLayout(SheetCatalog &catalog, QWidget *parent, DesignFunction design,
                                                       std::optional<int> selectedSheet)
{
    // The dialog lives on the stack until this function returns, so chosenLayout is read after it
    // closes while it still exists.
    LayoutChooser dialog(catalog, parent, std::move(design));
    if (selectedSheet)
        dialog.selectSheet(*selectedSheet);
    centerWindow(&dialog);
    // Anything but Accepted, such as Cancel, gives nothing.
    if (Prompts::current().runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenLayout();
}
