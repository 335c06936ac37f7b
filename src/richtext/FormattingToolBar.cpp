/*
 * Builds the formatting toolbar's lists and buttons and ties them to one editor set through
 * SetEditor. UpdateFromEditor copies the editor's insertion attributes and alignment into the
 * controls whenever the caret moves or the text changes. The Apply methods go the other way: each
 * reads the editor's insertion attributes, changes one field, writes them back and returns focus
 * to the editor. While UpdateFromEditor runs, the shared m_updating flag keeps the signals fired
 * by setting the controls from being written back. The toolbar starts disabled.
 */
#include "richtext/FormattingToolBar.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QPixmap>

#include "richtext/RichText.h"
#include "richtext/RichTextEditor.h"

namespace {

// Width in pixels of the blank widget AddGap puts between groups of controls.
constexpr int GroupGap = 8;
// Each size is also stored as its item's data, so UpdateFromEditor finds an item with findData and
// ApplyFontSize reads the size back from it.
const int FontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// A 16 by 12 pixel swatch filled with the colour, used as a colour list item's icon.
QIcon ColourIcon(const QColor &colour)
{
    QPixmap swatch(16, 12);
    swatch.fill(colour);
    return QIcon(swatch);
}

} // namespace

FormattingToolBar::FormattingToolBar(QWidget *parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("WPToolBar1"));
    setMovable(false);
    setFloatable(false);

    auto *fontNames = new QFontComboBox(this);
    fontNames->setObjectName(QStringLiteral("FontNameList"));
    fontNames->setEditable(false);
    fontNames->setFontFilters(QFontComboBox::ScalableFonts);
    m_fontNames = fontNames;
    addWidget(m_fontNames);

    m_fontSizes = new QComboBox(this);
    m_fontSizes->setObjectName(QStringLiteral("FontSizeList"));
    for (const int size : FontSizes)
        m_fontSizes->addItem(QString::number(size), size);
    addWidget(m_fontSizes);

    m_fontColours = new QComboBox(this);
    m_fontColours->setObjectName(QStringLiteral("FontColourList"));
    // A default RichText is used only for its palette; item i carries i as data, so indexes 0 to
    // 15 match the colour numbers in CharAttributes::textColor.
    const RichText palette;
    for (int i = 0; i < 16; ++i)
        m_fontColours->addItem(ColourIcon(palette.PaletteColour(i)), QString(), i);
    addWidget(m_fontColours);
    AddGap();

    // Each action is added to the toolbar as it is made, and its hint serves as both tooltip and
    // status tip.
    auto makeAction = [this](const QString &name, const QString &text, const QString &hint,
                             bool checkable) {
        QAction *action = addAction(text);
        action->setObjectName(name);
        action->setToolTip(hint);
        action->setStatusTip(hint);
        action->setCheckable(checkable);
        return action;
    };
    m_bold = makeAction(QStringLiteral("BoldButton"), QStringLiteral("B"), QStringLiteral("Bold Font"), true);
    m_italic = makeAction(QStringLiteral("ItalicButton"), QStringLiteral("I"), QStringLiteral("Italic Font"), true);
    m_underline = makeAction(QStringLiteral("UnderlineButton"), QStringLiteral("U"),
                             QStringLiteral("Underlined Font"), true);
    // Each style button is drawn in the style it applies.
    QFont boldFont = font();
    boldFont.setBold(true);
    m_bold->setFont(boldFont);
    QFont italicFont = font();
    italicFont.setItalic(true);
    m_italic->setFont(italicFont);
    QFont underlineFont = font();
    underlineFont.setUnderline(true);
    m_underline->setFont(underlineFont);
    AddGap();

    m_left = makeAction(QStringLiteral("LeftButton"), QStringLiteral("Left"),
                        QStringLiteral("Left Justify Text"), true);
    m_right = makeAction(QStringLiteral("RightButton"), QStringLiteral("Right"),
                         QStringLiteral("Right Justify Text"), true);
    m_center = makeAction(QStringLiteral("CenterButton"), QStringLiteral("Center"),
                          QStringLiteral("Center Text "), true);
    // The group is exclusive by default, so checking one alignment button unchecks the other two.
    auto *alignment = new QActionGroup(this);
    alignment->addAction(m_left);
    alignment->addAction(m_right);
    alignment->addAction(m_center);
    AddGap();

    m_copy = makeAction(QStringLiteral("CopyButton"), QStringLiteral("Copy"), QStringLiteral("Copy Text"), false);
    m_cut = makeAction(QStringLiteral("CutButton"), QStringLiteral("Cut"), QStringLiteral("Cut Text"), false);
    m_paste = makeAction(QStringLiteral("PasteButton"), QStringLiteral("Paste"), QStringLiteral("Paste Text"), false);
    m_selectAll = makeAction(QStringLiteral("SelectAllButton"), QStringLiteral("All"),
                             QStringLiteral("Select All"), false);

    // toggled also fires when UpdateFromEditor calls setChecked; ApplyStyle ignores it then
    // through m_updating.
    connect(m_bold, &QAction::toggled, this, [this](bool on) { ApplyStyle(CharAttributes::Bold, on); });
    connect(m_italic, &QAction::toggled, this, [this](bool on) { ApplyStyle(CharAttributes::Italic, on); });
    connect(m_underline, &QAction::toggled, this,
            [this](bool on) { ApplyStyle(CharAttributes::Underline, on); });
    auto align = [this](Qt::Alignment where) {
        if (!m_updating && m_editor)
            m_editor->SetAlignment(where);
    };
    connect(m_left, &QAction::triggered, this, [align] { align(Qt::AlignLeft); });
    connect(m_right, &QAction::triggered, this, [align] { align(Qt::AlignRight); });
    connect(m_center, &QAction::triggered, this, [align] { align(Qt::AlignHCenter); });
    connect(m_copy, &QAction::triggered, this, [this] {
        if (m_editor)
            m_editor->CopySelectionToClipboard();
    });
    connect(m_cut, &QAction::triggered, this, [this] {
        if (m_editor)
            m_editor->CutSelectionToClipboard();
    });
    connect(m_paste, &QAction::triggered, this, [this] {
        if (m_editor)
            m_editor->PasteFromClipboard();
    });
    connect(m_selectAll, &QAction::triggered, this, [this] {
        if (m_editor)
            m_editor->SelectAll();
    });
    // activated fires only on a user's choice, not on setCurrentIndex, so these slots run only
    // when the user picks an item.
    connect(m_fontNames, &QComboBox::activated, this, &FormattingToolBar::ApplyFontName);
    connect(m_fontSizes, &QComboBox::activated, this, &FormattingToolBar::ApplyFontSize);
    connect(m_fontColours, &QComboBox::activated, this, &FormattingToolBar::ApplyFontColour);

    // Stays disabled until the main window enables it for an open editor.
    setEnabled(false);
}

FormattingToolBar::~FormattingToolBar() = default;

void FormattingToolBar::AddGap()
{
    auto *gap = new QWidget(this);
    gap->setFixedWidth(GroupGap);
    addWidget(gap);
}

void FormattingToolBar::SetEditor(RichTextEditor *editor)
{
    // Drops every connection from the previous editor to this toolbar; otherwise its caret moves
    // would still overwrite the controls.
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    m_editor = editor;
    if (m_editor) {
        connect(m_editor, &RichTextEditor::CaretMoved, this, &FormattingToolBar::UpdateFromEditor);
        connect(m_editor, &RichTextEditor::Changed, this, &FormattingToolBar::UpdateFromEditor);
        // Shows the new editor's attributes at once instead of waiting for its first signal.
        UpdateFromEditor();
    }
}

void FormattingToolBar::UpdateFromEditor()
{
    if (!m_editor)
        return;
    // Setting the controls below toggles the style actions; the flag makes ApplyStyle return
    // without writing those values back to the editor.
    m_updating = true;
    const CharAttributes attributes = m_editor->InsertionAttributes();
    const QString face = m_editor->CurrentText().FontName(attributes.fontNumber);
    // MatchFixedString compares case-insensitively, so "arial" finds the item "Arial".
    const int faceIndex = m_fontNames->findText(face, Qt::MatchFixedString);
    if (faceIndex >= 0)
        m_fontNames->setCurrentIndex(faceIndex);
    else
        m_fontNames->setEditText(face);
    // A size missing from FontSizes, such as 13 points, gives -1, which clears the selection
    // before the number is put in the edit text.
    const int sizeIndex = m_fontSizes->findData(attributes.pointSize);
    m_fontSizes->setCurrentIndex(sizeIndex);
    if (sizeIndex < 0)
        m_fontSizes->setEditText(QString::number(attributes.pointSize));
    // Colours numbered 16 and above have no item, so the selection is cleared.
    m_fontColours->setCurrentIndex(attributes.textColor < 16 ? attributes.textColor : -1);
    m_bold->setChecked((attributes.styles & CharAttributes::Bold) != 0);
    m_italic->setChecked((attributes.styles & CharAttributes::Italic) != 0);
    m_underline->setChecked((attributes.styles & CharAttributes::Underline) != 0);
    const Qt::Alignment alignment = m_editor->CurrentAlignment();
    m_right->setChecked(alignment == Qt::AlignRight);
    m_center->setChecked(alignment == Qt::AlignHCenter);
    // Any other alignment, justified included, shows as left, so one button is always checked.
    m_left->setChecked(alignment != Qt::AlignRight && alignment != Qt::AlignHCenter);
    m_updating = false;
}

void FormattingToolBar::ApplyStyle(int flag, bool on)
{
    if (m_updating || !m_editor)
        return;
    CharAttributes attributes = m_editor->InsertionAttributes();
    // For example, styles 5 (Bold and Underline) with Italic turned on becomes 7; with Bold turned
    // off, 5 becomes 4.
    attributes.styles = on ? (attributes.styles | flag) : (attributes.styles & ~flag);
    m_editor->SetInsertionAttributes(attributes);
    // Gives focus back to the editor so typing continues in the new attributes.
    m_editor->setFocus();
}

void FormattingToolBar::ApplyFontName(int index)
{
    if (m_updating || !m_editor || index < 0)
        return;
    CharAttributes attributes = m_editor->InsertionAttributes();
    // The editor turns the face name into a number in its text's font table.
    attributes.fontNumber = m_editor->FontNumberForName(m_fontNames->itemText(index));
    m_editor->SetInsertionAttributes(attributes);
    m_editor->setFocus();
}

void FormattingToolBar::ApplyFontSize(int index)
{
    if (m_updating || !m_editor || index < 0)
        return;
    CharAttributes attributes = m_editor->InsertionAttributes();
    // The item's data is the point size itself.
    attributes.pointSize = m_fontSizes->itemData(index).toInt();
    m_editor->SetInsertionAttributes(attributes);
    m_editor->setFocus();
}

void FormattingToolBar::ApplyFontColour(int index)
{
    if (m_updating || !m_editor || index < 0)
        return;
    CharAttributes attributes = m_editor->InsertionAttributes();
    // The item's data is the palette index, which is the colour table number.
    attributes.textColor = m_fontColours->itemData(index).toInt();
    m_editor->SetInsertionAttributes(attributes);
    m_editor->setFocus();
}
