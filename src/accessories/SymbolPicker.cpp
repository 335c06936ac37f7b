/*
 * The Symbol Selector dialog: a font combo, size buttons and a keystroke caption sit above a
 * sideways-scrolling character grid, with OK, Cancel and Help below. The combo lists
 * symbol-encoded faces, whose grid is codes 32 to 255, and Unicode faces, whose grid is the label
 * symbols each one draws. Each combo entry's item data tells which kind it is. Picking a character
 * restages it into a hidden rich text editor, in the current face and grid size. OK copies that
 * editor's text to the clipboard and accepts. runSymbolPicker builds the dialog once per caller
 * pointer and reuses it.
 */
#include "accessories/SymbolPicker.h"

#include <QFontMetrics>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>

#include "accessories/SymbolFonts.h"
#include "accessories/RepeatButton.h"
#include "widgetbase/CenterWindow.h"
#include "widgetbase/Cursors.h"
#include "widgetbase/Help.h"
#include "widgetbase/Prompts.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"

namespace {

// The byte codes a symbol font's grid offers: 224 entries.
constexpr int FirstCode = 32;
constexpr int LastCode = 255;
// The point range of the size buttons; the "20" button restores DefaultSize.
constexpr int SmallestSize = 6;
constexpr int LargestSize = 72;
constexpr int DefaultSize = 20;
// The grid starts as Wingdings at 12 points until loadFontsList picks a face.
constexpr int DesignSize = 12;
const QString DesignFace = QStringLiteral("Wingdings");

QFont arial8()
{
    QFont font(QStringLiteral("Arial"));
    // Set in pixels rather than points.
    font.setPixelSize(11);
    return font;
}

// The pictures of the three size buttons: a small A, a large A, and "20".
QIcon sizeGlyph(int letterPixels, const QString &text)
{
    // Each icon is a transparent 20-by-20 pixmap with the text centred in bold Arial at the given
    // pixel height.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(letterPixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x30, 0x60));
    painter.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, text);
    return QIcon(pixmap);
}

// Sets the object name and absolute geometry together. The dialog uses no layouts, so every
// position is fixed.
void place(QWidget *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
}

} // namespace

SymbolPicker::SymbolPicker(QWidget *parent, const FontListSource &fonts, const FontListSource &unicodeFonts)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("symbolPicker"));
    setWindowTitle(QStringLiteral("Symbol Selector"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(arial8());
    // A 37-pixel font bar on top, a 43-pixel button panel at the bottom, and the list panel in the
    // 204 pixels between.
    setFixedSize(491, 284);

    auto *fontBar = new QWidget(this);
    place(fontBar, "fontBar", 0, 0, 491, 37);
    m_fontLabel = new QLabel(QStringLiteral("&Font"), fontBar);
    place(m_fontLabel, "fontLabel", 5, 7, 26, 21);
    m_symbolSets = new QComboBox(fontBar);
    place(m_symbolSets, "symbolSets", 33, 7, 204, 22);
    m_symbolSets->setToolTip(QStringLiteral("Select a symbol font set"));
    m_fontLabel->setBuddy(m_symbolSets);
    m_smallerButton = new RepeatButton(fontBar);
    place(m_smallerButton, "smallerButton", 254, 6, 25, 25);
    m_smallerButton->setToolTip(QStringLiteral("Make the display font smaller"));
    m_smallerButton->setIcon(sizeGlyph(9, QStringLiteral("A")));
    m_largerButton = new RepeatButton(fontBar);
    place(m_largerButton, "largerButton", 286, 6, 25, 25);
    m_largerButton->setToolTip(QStringLiteral("Make the display font larger"));
    m_largerButton->setIcon(sizeGlyph(17, QStringLiteral("A")));
    m_sizeButton = new PopupButton(fontBar);
    place(m_sizeButton, "sizeButton", 318, 6, 25, 25);
    m_sizeButton->setToolTip(QStringLiteral("Set the display font to its default size"));
    m_sizeButton->setIcon(sizeGlyph(10, QStringLiteral("20")));
    m_keystroke = new QLabel(QStringLiteral("Keystroke"), fontBar);
    place(m_keystroke, "keystroke", 354, 6, 132, 25);
    m_keystroke->setTextFormat(Qt::PlainText);
    m_keystroke->setToolTip(QStringLiteral("This is the keystroke for the current character"));

    // The staging editor: never shown, holds exactly the selected character.
    m_stagingEditor = new RichTextEditor(this);
    m_stagingEditor->setObjectName(QStringLiteral("editor"));
    m_stagingEditor->hide();
    // onSymbolClicked lifts read-only only while it rebuilds the text.
    m_stagingEditor->setZoom(100);
    m_stagingEditor->setReadOnly(true);

    auto *listPanel = new QWidget(this);
    place(listPanel, "listPanel", 0, 37, 491, 284 - 37 - 43);
    m_symbolList = new QListWidget(listPanel);
    place(m_symbolList, "symbolList", 5, 5, 491 - 10, listPanel->height() - 10);
    // Entries fill a column top to bottom, then wrap to the next column, so only the horizontal
    // scroll bar is used.
    m_symbolList->setViewMode(QListView::ListMode);
    m_symbolList->setFlow(QListView::TopToBottom);
    m_symbolList->setWrapping(true);
    m_symbolList->setResizeMode(QListView::Fixed);
    m_symbolList->setUniformItemSizes(true);
    m_symbolList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_symbolList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_symbolList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont gridFont(DesignFace);
    gridFont.setPointSize(DesignSize);
    m_symbolList->setFont(gridFont);

    auto *buttonPanel = new QWidget(this);
    place(buttonPanel, "buttonPanel", 0, 284 - 43, 491, 43);
    m_copyCharButton = new QToolButton(buttonPanel);
    place(m_copyCharButton, "copyCharButton", 10, 3, 78, 33);
    m_copyCharButton->setText(QStringLiteral("Ok"));
    m_copyCharButton->setToolTip(QStringLiteral("Copy the selected symbol to the label"));
    m_cancelButton = new QToolButton(buttonPanel);
    place(m_cancelButton, "cancelButton", 95, 3, 78, 33);
    m_cancelButton->setText(QStringLiteral("Cancel"));
    m_helpButton = new QPushButton(QStringLiteral("&Help"), buttonPanel);
    place(m_helpButton, "helpButton", 412, 3, 74, 33);
    m_helpButton->setAutoDefault(false);

    connect(m_symbolSets, &QComboBox::activated, this, &SymbolPicker::onFontChosen);
    connect(m_symbolList, &QListWidget::currentRowChanged, this, &SymbolPicker::onSymbolClicked);
    connect(m_symbolList, &QListWidget::itemDoubleClicked, this, &SymbolPicker::onSymbolDoubleClicked);
    connect(m_smallerButton, &QToolButton::clicked, this, &SymbolPicker::makeSmaller);
    connect(m_largerButton, &QToolButton::clicked, this, &SymbolPicker::makeLarger);
    connect(m_sizeButton, &QToolButton::clicked, this, &SymbolPicker::resetSize);
    connect(m_copyCharButton, &QToolButton::clicked, this, &SymbolPicker::copySymbol);
    connect(m_cancelButton, &QToolButton::clicked, this, &SymbolPicker::closeWithoutSymbol);
    connect(m_helpButton, &QPushButton::clicked, this, &SymbolPicker::showHelp);
    // The same help context number that showHelp asks for.
    addHelpKey(this, 1004);

    // Empty sources fall back to the fontconfig lists.
    loadFontsList(fonts ? fonts : FontListSource(&installedSymbolFontFaces),
                  unicodeFonts ? unicodeFonts : FontListSource(&installedUnicodeSymbolFontFaces));
}

SymbolPicker::~SymbolPicker() = default;

void SymbolPicker::loadFontsList(const FontListSource &fonts, const FontListSource &unicodeFonts)
{
    m_symbolSets->clear();
    struct Face
    {
        QString name;
        bool symbol;
    };
    QList<Face> faces;
    // Each name is added once, compared without case; empty names are skipped.
    const auto add = [&faces](const QStringList &names, bool symbol) {
        for (const QString &name : names) {
            const bool listed = std::any_of(faces.cbegin(), faces.cend(), [&name](const Face &face) {
                return QString::compare(face.name, name, Qt::CaseInsensitive) == 0;
            });
            if (!name.isEmpty() && !listed)
                faces.append(Face{name, symbol});
        }
    };
    add(fonts(), true); // a face of both lists is a symbol font
    add(unicodeFonts(), false);
    std::sort(faces.begin(), faces.end(), [](const Face &a, const Face &b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    // The item data is true for a symbol font and false for a Unicode font.
    for (const Face &face : faces)
        m_symbolSets->addItem(face.name, face.symbol);

    // The Unicode face with the most symbols; else the face the grid was designed with;
    // else the first.
    int start = -1;
    qsizetype most = 0;
    for (int i = 0; i < m_symbolSets->count(); ++i) {
        // Only Unicode faces are measured, and each call loads that face through QRawFont.
        if (m_symbolSets->itemData(i).toBool())
            continue;
        const qsizetype symbols = labelSymbolsOfFace(m_symbolSets->itemText(i)).size();
        // The comparison is strictly greater, so among equal counts the earliest face in sorted
        // order wins, and a face drawing none is never chosen.
        if (symbols > most) {
            most = symbols;
            start = i;
        }
    }
    if (start < 0)
        start = m_symbolSets->findText(DesignFace, Qt::MatchExactly);
    // findText gives -1 when there is no Wingdings entry, and the first entry is then selected. An
    // empty combo leaves the grid font as it was.
    m_symbolSets->setCurrentIndex(std::max(start, 0));
    QFont gridFont = m_symbolList->font();
    if (hasFonts())
        gridFont.setFamily(m_symbolSets->currentText());
    m_symbolList->setFont(gridFont);
    fillGrid();
    applyGrid();
}

void SymbolPicker::fillGrid()
{
    QList<char32_t> characters;
    // With no faces at all, the grid still holds the 224 byte codes.
    if (!hasFonts() || currentFaceIsSymbolFont()) {
        for (int code = FirstCode; code <= LastCode; ++code)
            characters.append(char32_t(code));
    } else {
        characters = labelSymbolsOfFace(currentFace());
    }
    // Nothing is rebuilt when the face offers the same characters and one of them is selected.
    if (characters == gridCharacters() && m_symbolList->currentItem())
        return;
    // The selected character stays selected when the new face has it.
    const int selected = m_symbolList->currentItem() ? selectedCode() : -1;
    // Blocks currentRowChanged during the rebuild, so no restage happens midway; callers restage
    // afterwards where needed.
    const QSignalBlocker quiet(m_symbolList);
    m_symbolList->clear();
    for (const char32_t code : characters) {
        auto *item = new QListWidgetItem(QString::fromUcs4(&code, 1), m_symbolList);
        // gridCharacters, selectedCode and applyGrid all read the code back from this role.
        item->setData(Qt::UserRole, uint(code));
        item->setTextAlignment(Qt::AlignCenter);
    }
    const qsizetype row = characters.indexOf(char32_t(selected));
    m_symbolList->setCurrentRow(row >= 0 ? int(row) : 0);
}

QList<char32_t> SymbolPicker::gridCharacters() const
{
    QList<char32_t> characters;
    characters.reserve(m_symbolList->count());
    for (int row = 0; row < m_symbolList->count(); ++row)
        characters.append(char32_t(m_symbolList->item(row)->data(Qt::UserRole).toUInt()));
    return characters;
}

bool SymbolPicker::selectCharacter(char32_t code)
{
    // False when the grid lacks the character; the selection is then left as it was.
    const qsizetype row = gridCharacters().indexOf(code);
    if (row < 0)
        return false;
    m_symbolList->setCurrentRow(int(row));
    return true;
}

bool SymbolPicker::hasFonts() const
{
    return m_symbolSets->count() > 0;
}

int SymbolPicker::displaySize() const
{
    return m_symbolList->font().pointSize();
}

QString SymbolPicker::currentFace() const
{
    return m_symbolSets->currentText();
}

bool SymbolPicker::currentFaceIsSymbolFont() const
{
    return m_symbolSets->currentData().toBool();
}

int SymbolPicker::selectedCode() const
{
    const QListWidgetItem *item = m_symbolList->currentItem();
    // Without a current item the first entry counts as selected; an empty grid gives 32.
    if (!item && m_symbolList->count() > 0)
        item = m_symbolList->item(0);
    return item ? int(item->data(Qt::UserRole).toUInt()) : FirstCode;
}

QString SymbolPicker::unicodeCaption(char32_t code)
{
    // Hexadecimal, upper case, padded to four digits: 0x2605 gives "Unicode: U+2605", and 0x41
    // gives "U+0041".
    return QStringLiteral("Unicode: U+") + QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

QString SymbolPicker::keystrokeCaption(int code)
{
    // 33 to 126 show the key itself, so 65 gives "Keystroke: A". Higher codes give the Alt+0
    // number, so 169 gives "Keystroke: Alt+0169".
    if (code == 32)
        return QStringLiteral("Keystroke: Spacebar");
    if (code >= 33 && code <= 126)
        return QStringLiteral("Keystroke: ") + QChar(code);
    return QStringLiteral("Keystroke: Alt+0") + QString::number(code);
}

int SymbolPicker::columnsForSize(int points)
{
    struct Step
    {
        int upTo;
        int columns;
    };
    // Each step covers the sizes after the previous step, up to upTo. 6 to 10 points give 14
    // columns, 11 to 20 give 10, 21 to 30 give 8, and so on down to 2 columns for 61 to 72.
    static constexpr Step steps[] = {{10, 14}, {20, 10}, {30, 8}, {40, 6}, {50, 4}, {60, 3}, {72, 2}};
    // Outside 6 to 72 the result is 0, and setSymbolListcolumns then keeps the current column
    // count.
    if (points < SmallestSize || points > LargestSize)
        return 0;
    for (const Step &step : steps) {
        if (points <= step.upTo)
            return step.columns;
    }
    return 0;
}

void SymbolPicker::setSymbolListcolumns(int points)
{
    if (const int columns = columnsForSize(points))
        m_columns = columns;
}

// Each column gets an equal share of the list's width; entries run down a column, then on
// to the next, and the list scrolls sideways.
void SymbolPicker::applyGrid()
{
    // The width is never below the column count, so each cell is at least one pixel wide. Example:
    // 470 pixels and 10 columns give 47-pixel cells. The row height is the font's line height plus
    // 4.
    const int width = std::max(m_symbolList->contentsRect().width(), m_columns);
    const int rowHeight = QFontMetrics(m_symbolList->font()).height() + 4;
    m_symbolList->setGridSize(QSize(width / m_columns, rowHeight));
    // Codes a symbol font has no picture for keep their entries but are not shown: no
    // missing-glyph boxes, no other face's letters, no gaps. (A Unicode font's grid holds
    // only what it draws.)
    QFont face = m_symbolList->font();
    face.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(face);
    // A face the system lacks is drawn by another: nothing to tell, all entries show.
    const bool known = currentFaceIsSymbolFont() && raw.isValid()
                       && QString::compare(raw.familyName(), currentFace(), Qt::CaseInsensitive) == 0;
    for (int row = 0; row < m_symbolList->count(); ++row) {
        const char32_t code = char32_t(m_symbolList->item(row)->data(Qt::UserRole).toUInt());
        // A code counts as drawn when the face maps it directly or at 0xF000 plus the code; code
        // 65, for example, is also looked up at 0xF041.
        const bool drawn = !known || raw.supportsCharacter(code) || raw.supportsCharacter(0xF000 + code);
        m_symbolList->setRowHidden(row, !drawn);
    }
    // Lays the list out again now that the cell size and hidden rows have changed.
    m_symbolList->doItemsLayout();
}

void SymbolPicker::startUp()
{
    // Stages the current selection before the dialog runs, so OK works without a click first.
    onSymbolClicked();
}

void SymbolPicker::onFontChosen()
{
    QFont gridFont = m_symbolList->font();
    // The new face keeps the grid's point size.
    gridFont.setFamily(m_symbolSets->currentText());
    m_symbolList->setFont(gridFont);
    fillGrid();
    applyGrid();
    // What OK copies is what the grid shows: the selection is restaged in the new face.
    onSymbolClicked();
}

void SymbolPicker::onSymbolClicked()
{
    // With no faces or no entries nothing is staged, and copySymbol then rejects.
    if (!hasFonts() || m_symbolList->count() == 0)
        return;
    const int code = selectedCode();
    const QString face = currentFace();
    const bool symbolFace = currentFaceIsSymbolFont();
    m_stagingEditor->setReadOnly(false);
    // Clearing through a text that already lists the face as what it is, so the RTF
    // carries a symbol font with the symbol character set and a Unicode font without.
    RichText empty;
    empty.addFont(face, symbolFace);
    m_stagingEditor->setText(empty);
    m_stagingEditor->clearText();
    CharAttributes attributes = m_stagingEditor->insertionAttributes();
    // The font number comes from the editor's font table, where the face was just registered. The
    // size is the grid's display size, so the copied symbol comes out as large as it is shown.
    attributes.fontNumber = m_stagingEditor->fontNumberForName(face);
    attributes.textColor = 0;
    attributes.backgroundColor = 0;
    attributes.pointSize = displaySize();
    m_stagingEditor->setInsertionAttributes(attributes);
    if (symbolFace) {
        // A symbol face gets the raw byte code; a Unicode face gets the character itself.
        m_stagingEditor->insertTextAtCaret(QByteArray(1, char(code)));
        m_keystroke->setText(keystrokeCaption(code));
    } else {
        const char32_t character = char32_t(code);
        m_stagingEditor->insertTextAtCaret(QString::fromUcs4(&character, 1));
        m_keystroke->setText(unicodeCaption(character));
    }
    m_stagingEditor->reformatAndRepaint();
    // Read-only again, so the hidden editor holds exactly this one character until the next
    // restage.
    m_stagingEditor->setReadOnly(true);
}

void SymbolPicker::onSymbolDoubleClicked()
{
    onSymbolClicked();
    copySymbol();
}

void SymbolPicker::setDisplaySize(int points)
{
    QFont gridFont = m_symbolList->font();
    gridFont.setPointSize(points);
    m_symbolList->setFont(gridFont);
    // The order matters: font first, then the column count, then the cell size and hidden rows
    // from the new metrics, then a scroll that keeps the selection in view, then a restage at the
    // new size.
    setSymbolListcolumns(points);
    applyGrid();
    m_symbolList->scrollToItem(m_symbolList->currentItem());
    onSymbolClicked();
}

void SymbolPicker::makeSmaller()
{
    // Moves one point at a time within 6 to 72; the repeat buttons call this repeatedly while
    // held.
    if (displaySize() <= SmallestSize)
        return;
    setDisplaySize(displaySize() - 1);
}

void SymbolPicker::makeLarger()
{
    if (displaySize() >= LargestSize)
        return;
    setDisplaySize(displaySize() + 1);
}

void SymbolPicker::resetSize()
{
    setDisplaySize(DefaultSize);
}

void SymbolPicker::copySymbol()
{
    if (!hasFonts() || m_symbolList->count() == 0) {
        done(QDialog::Rejected);
        return;
    }
    // Copies the whole staged text, the one character with its font and size, then clears the
    // selection again.
    m_stagingEditor->selectAll();
    m_stagingEditor->copySelectionToClipboard();
    m_stagingEditor->setSelectionLength(0);
    m_stagingEditor->reformatAndRepaint();
    done(QDialog::Accepted);
}

void SymbolPicker::closeWithoutSymbol()
{
    done(QDialog::Rejected);
}

void SymbolPicker::showHelp()
{
    showHelpContext(1004);
}

// The dialog is created once into the caller's pointer and reused on later calls, so the font
// lists are gathered only the first time. It is built under the hourglass cursor and centred once.
bool runSymbolPicker(SymbolPicker *&m_symbolPicker, QWidget *parent, const SymbolPicker::FontListSource &fonts,
                  const SymbolPicker::FontListSource &unicodeFonts)
{
    if (!m_symbolPicker) {
        hourglassCursor();
        m_symbolPicker = new SymbolPicker(parent, fonts, unicodeFonts);
        defaultCursor();
        centerWindow(m_symbolPicker);
    }
    // With no face in either list, the user is told and the dialog is not run; the dialog object
    // is kept.
    if (!m_symbolPicker->hasFonts()) {
        Prompts::current().inform(parent, QStringLiteral("No Symbol fonts installed"));
        return false;
    }
    m_symbolPicker->startUp();
    // True only on OK, after the symbol has been copied to the clipboard.
    return Prompts::current().runDialog(*m_symbolPicker) == QDialog::Accepted;
}
