/*
 * Builds the toolbar's lists and actions and ties them both ways to one RichTextEditor. The
 * editor's caretMoved and textChanged signals run updateFromEditor, which copies the attributes at
 * the caret into the lists and checked buttons. The user's choices run the apply functions, which
 * read the editor's insertion attributes, change one field and write them back. m_updating is set
 * while updateFromEditor writes into the widgets, so that the toggled signals raised by setChecked
 * are not sent back to the editor as edits. The toolbar starts disabled, and changeEvent makes
 * every action follow its enabled state.
 */
#include "richtexteditor/FormattingToolBar.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QIcon>
#include <QPixmap>

#include "platform/StandardKeys.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"

// At file scope, outside any namespace, because Q_INIT_RESOURCE declares and calls a function
// named after the resource. It registers the built-in icons that themeIcon falls back to.
static void initRichTextResources()
{
    Q_INIT_RESOURCE(richtext);
}

namespace {

constexpr int GroupGap = 8;
// The point sizes offered. Each item's data holds the number, which updateFromEditor finds with
// findData and applyFontSize reads back.
const int FontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The desktop theme's icon of that standard name, else the program's own.
QIcon themeIcon(const QString &name)
{
    // The fallback path is built from the same name, so format-text-bold falls back to
    // :/richtext/icons/format-text-bold.svg.
    return QIcon::fromTheme(name, QIcon(QStringLiteral(":/richtext/icons/") + name + QStringLiteral(".svg")));
}

QIcon colourIcon(const QColor &colour)
{
    // A 16 by 12 swatch of solid colour. The colour items have empty text, so this swatch is all
    // they show.
    QPixmap swatch(16, 12);
    swatch.fill(colour);
    return QIcon(swatch);
}

} // namespace

FormattingToolBar::FormattingToolBar(QWidget *parent)
    : QToolBar(parent)
{
    initRichTextResources();
    setObjectName(QStringLiteral("formattingToolBar"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(16, 16));

    auto *fontNames = new QFontComboBox(this);
    fontNames->setObjectName(QStringLiteral("fontNames"));
    // Editable, so that it can show a face the label names but the system does not have
    // (Arial, drawn by a substitute) instead of the last face it showed.
    fontNames->setEditable(true);
    // NoInsert keeps typed text, and text set by setEditText, out of the list's items.
    fontNames->setInsertPolicy(QComboBox::NoInsert);
    fontNames->setFontFilters(QFontComboBox::ScalableFonts);
    m_fontNames = fontNames;
    addWidget(m_fontNames);

    m_fontSizes = new QComboBox(this);
    m_fontSizes->setObjectName(QStringLiteral("fontSizes"));
    for (const int size : FontSizes)
        m_fontSizes->addItem(QString::number(size), size);
    addWidget(m_fontSizes);

    m_fontColours = new QComboBox(this);
    m_fontColours->setObjectName(QStringLiteral("fontColours"));
    // A default RichText used only to read the sixteen palette colours. Item i carries i as data,
    // the palette number that applyFontColour writes into textColor.
    const RichText palette;
    for (int i = 0; i < 16; ++i)
        m_fontColours->addItem(colourIcon(palette.paletteColour(i)), QString(), i);
    addWidget(m_fontColours);
    addGap();

    auto makeAction = [this](const QString &name, const QString &icon, const QString &text,
                             const QString &hint, bool checkable) {
        // The action is added to the toolbar at once, so actions appear in the order they are
        // made. The hint serves as both tooltip and status tip.
        QAction *action = addAction(themeIcon(icon), text);
        action->setObjectName(name);
        action->setToolTip(hint);
        action->setStatusTip(hint);
        action->setCheckable(checkable);
        return action;
    };
    m_bold = makeAction(QStringLiteral("bold"), QStringLiteral("format-text-bold"), QStringLiteral("&Bold"),
                        QStringLiteral("Bold Font"), true);
    // Bold, italic, underline and the clipboard actions take a list of keys from standardKeys,
    // given the platform's sequence and a Ctrl key. The alignment actions below each take one
    // fixed key.
    m_bold->setShortcuts(standardKeys(QKeySequence::Bold, QKeySequence(Qt::CTRL | Qt::Key_B)));
    m_italic = makeAction(QStringLiteral("italic"), QStringLiteral("format-text-italic"),
                          QStringLiteral("&Italic"), QStringLiteral("Italic Font"), true);
    m_italic->setShortcuts(standardKeys(QKeySequence::Italic, QKeySequence(Qt::CTRL | Qt::Key_I)));
    m_underline = makeAction(QStringLiteral("underline"), QStringLiteral("format-text-underline"),
                             QStringLiteral("Un&derline"), QStringLiteral("Underlined Font"), true);
    m_underline->setShortcuts(standardKeys(QKeySequence::Underline, QKeySequence(Qt::CTRL | Qt::Key_U)));
    addGap();

    m_left = makeAction(QStringLiteral("left"), QStringLiteral("format-justify-left"), QStringLiteral("Align &Left"),
                        QStringLiteral("Left Justify Text"), true);
    m_left->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    m_right = makeAction(QStringLiteral("right"), QStringLiteral("format-justify-right"),
                         QStringLiteral("Align Ri&ght"), QStringLiteral("Right Justify Text"), true);
    m_right->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_center = makeAction(QStringLiteral("center"), QStringLiteral("format-justify-center"),
                          QStringLiteral("C&enter"), QStringLiteral("Center Text "), true);
    m_center->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // A QActionGroup is exclusive by default, so checking one alignment unchecks the other two.
    auto *alignment = new QActionGroup(this);
    alignment->addAction(m_left);
    alignment->addAction(m_right);
    alignment->addAction(m_center);
    addGap();

    m_copy = makeAction(QStringLiteral("copy"), QStringLiteral("edit-copy"), QStringLiteral("&Copy"),
                        QStringLiteral("Copy Text"), false);
    m_copy->setShortcuts(standardKeys(QKeySequence::Copy, QKeySequence(Qt::CTRL | Qt::Key_C)));
    m_cut = makeAction(QStringLiteral("cut"), QStringLiteral("edit-cut"), QStringLiteral("Cu&t"),
                       QStringLiteral("Cut Text"), false);
    m_cut->setShortcuts(standardKeys(QKeySequence::Cut, QKeySequence(Qt::CTRL | Qt::Key_X)));
    m_paste = makeAction(QStringLiteral("paste"), QStringLiteral("edit-paste"), QStringLiteral("&Paste"),
                         QStringLiteral("Paste Text"), false);
    m_paste->setShortcuts(standardKeys(QKeySequence::Paste, QKeySequence(Qt::CTRL | Qt::Key_V)));
    m_selectAll = makeAction(QStringLiteral("selectAll"), QStringLiteral("edit-select-all"),
                             QStringLiteral("Select &All"), QStringLiteral("Select All"), false);
    m_selectAll->setShortcuts(standardKeys(QKeySequence::SelectAll, QKeySequence(Qt::CTRL | Qt::Key_A)));
    addGap();
    m_insertPicture = makeAction(QStringLiteral("insertPicture"), QStringLiteral("insert-image"),
                                 QStringLiteral("In&sert Picture..."),
                                 QStringLiteral("Insert a picture from a file into the label"), false);
    // The two insert actions get no connection in this constructor. Only their enabled state is
    // handled here, through changeEvent.
    m_insertBarcode = makeAction(QStringLiteral("insertBarcode"), QStringLiteral("insert-barcode"),
                                 QStringLiteral("Insert Barc&ode..."),
                                 QStringLiteral("Insert a barcode into the label"), false);

    // toggled is raised by clicks and also by setChecked in updateFromEditor. applyStyle drops the
    // latter through m_updating.
    connect(m_bold, &QAction::toggled, this, [this](bool on) { applyStyle(CharAttributes::Bold, on); });
    connect(m_italic, &QAction::toggled, this, [this](bool on) { applyStyle(CharAttributes::Italic, on); });
    connect(m_underline, &QAction::toggled, this,
            [this](bool on) { applyStyle(CharAttributes::Underline, on); });
    // Alignment uses triggered, which setChecked does not raise. The m_updating check still keeps
    // it from acting during an update.
    auto align = [this](Qt::Alignment where) {
        if (!m_updating && m_editor)
            m_editor->setParagraphAlignment(where);
    };
    connect(m_left, &QAction::triggered, this, [align] { align(Qt::AlignLeft); });
    connect(m_right, &QAction::triggered, this, [align] { align(Qt::AlignRight); });
    connect(m_center, &QAction::triggered, this, [align] { align(Qt::AlignHCenter); });
    connect(m_copy, &QAction::triggered, this, [this] {
        if (m_editor)
            m_editor->copySelectionToClipboard();
    });
    connect(m_cut, &QAction::triggered, this, [this] {
        if (m_editor)
            m_editor->cutSelectionToClipboard();
    });
    connect(m_paste, &QAction::triggered, this, [this] {
        if (m_editor)
            m_editor->pasteFromClipboard();
    });
    connect(m_selectAll, &QAction::triggered, this, [this] {
        if (m_editor)
            m_editor->selectAll();
    });
    // activated is raised only by a user's choice, not by setCurrentIndex, so updating the lists
    // does not reapply their values.
    connect(m_fontNames, &QComboBox::activated, this, &FormattingToolBar::applyFontName);
    connect(m_fontSizes, &QComboBox::activated, this, &FormattingToolBar::applyFontSize);
    connect(m_fontColours, &QComboBox::activated, this, &FormattingToolBar::applyFontColour);

    // Setting the toolbar disabled sends an EnabledChange, so changeEvent disables the actions as
    // well. Their shortcuts and menu entries would otherwise stay live with no editor.
    setEnabled(false);
}

FormattingToolBar::~FormattingToolBar() = default;

void FormattingToolBar::changeEvent(QEvent *event)
{
    QToolBar::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    // isEnabled gives the effective state, which includes a disabled parent.
    for (QAction *action : {m_bold, m_italic, m_underline, m_left, m_right, m_center, m_copy, m_cut, m_paste,
                            m_selectAll, m_insertPicture, m_insertBarcode}) {
        if (action)
            action->setEnabled(isEnabled());
    }
}

void FormattingToolBar::addGap()
{
    // An empty fixed-width widget, GroupGap pixels wide, that separates button groups.
    auto *gap = new QWidget(this);
    gap->setFixedWidth(GroupGap);
    addWidget(gap);
}

void FormattingToolBar::setEditor(RichTextEditor *editor)
{
    // This drops every connection from the old editor to this toolbar, so only one editor drives
    // it. m_editor is a QPointer, so an editor that has been deleted reads as null and the apply
    // functions do nothing. Passing null detaches the editor and leaves the widgets showing their
    // last values.
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    m_editor = editor;
    if (m_editor) {
        connect(m_editor, &RichTextEditor::caretMoved, this, &FormattingToolBar::updateFromEditor);
        connect(m_editor, &RichTextEditor::textChanged, this, &FormattingToolBar::updateFromEditor);
        updateFromEditor();
    }
}

void FormattingToolBar::updateFromEditor()
{
    if (!m_editor)
        return;
    m_updating = true;
    const CharAttributes attributes = m_editor->insertionAttributes();
    // The font number is looked up in the editor's own font table to get a face name.
    const QString face = m_editor->currentText().fontName(attributes.fontNumber);
    // MatchFixedString compares without case. A face that is not in the list is shown as edit
    // text, which is why the list is editable.
    const int faceIndex = m_fontNames->findText(face, Qt::MatchFixedString);
    if (faceIndex >= 0)
        m_fontNames->setCurrentIndex(faceIndex);
    else
        m_fontNames->setEditText(face);
    // findData gives -1 for a size outside FontSizes, for example 13, and no item is then current.
    const int sizeIndex = m_fontSizes->findData(attributes.pointSize);
    m_fontSizes->setCurrentIndex(sizeIndex);
    if (sizeIndex < 0)
        m_fontSizes->setEditText(QString::number(attributes.pointSize));
    // Colour numbers 0 to 15 are item indexes, because item i holds i. Any other number leaves no
    // item current.
    m_fontColours->setCurrentIndex(attributes.textColor < 16 ? attributes.textColor : -1);
    m_bold->setChecked((attributes.styles & CharAttributes::Bold) != 0);
    m_italic->setChecked((attributes.styles & CharAttributes::Italic) != 0);
    m_underline->setChecked((attributes.styles & CharAttributes::Underline) != 0);
    const Qt::Alignment alignment = m_editor->currentAlignment();
    m_right->setChecked(alignment == Qt::AlignRight);
    m_center->setChecked(alignment == Qt::AlignHCenter);
    // Anything that is neither right nor centred, including justified text or no alignment set,
    // shows as left.
    m_left->setChecked(alignment != Qt::AlignRight && alignment != Qt::AlignHCenter);
    m_updating = false;
}

void FormattingToolBar::applyStyle(int flag, bool on)
{
    if (m_updating || !m_editor)
        return;
    CharAttributes attributes = m_editor->insertionAttributes();
    // Only the one flag changes. For example, with Bold|Italic and Italic turned off, the result
    // is Bold.
    attributes.styles = on ? (attributes.styles | flag) : (attributes.styles & ~flag);
    m_editor->setInsertionAttributes(attributes);
    // Focus goes back to the text, so typing continues after a click on the toolbar.
    m_editor->setFocus();
}

void FormattingToolBar::applyFontName(int index)
{
    // index < 0 means no item was chosen.
    if (m_updating || !m_editor || index < 0)
        return;
    CharAttributes attributes = m_editor->insertionAttributes();
    // The name is turned into a number in the editor's font table, which may add the face to that
    // table.
    attributes.fontNumber = m_editor->fontNumberForName(m_fontNames->itemText(index));
    m_editor->setInsertionAttributes(attributes);
    m_editor->setFocus();
}

void FormattingToolBar::applyFontSize(int index)
{
    if (m_updating || !m_editor || index < 0)
        return;
    CharAttributes attributes = m_editor->insertionAttributes();
    // The size comes from the item's data, not its text.
    attributes.pointSize = m_fontSizes->itemData(index).toInt();
    m_editor->setInsertionAttributes(attributes);
    m_editor->setFocus();
}

void FormattingToolBar::applyFontColour(int index)
{
    if (m_updating || !m_editor || index < 0)
        return;
    CharAttributes attributes = m_editor->insertionAttributes();
    // The item's data is the palette number.
    attributes.textColor = m_fontColours->itemData(index).toInt();
    m_editor->setInsertionAttributes(attributes);
    m_editor->setFocus();
}
