/*
 * Builds the symbol selector at fixed pixel positions and drives it. A combo box of faces, each
 * flagged as symbol or Unicode, feeds a list widget laid out as a sideways-scrolling grid of
 * characters. A hidden rich-text editor holds the one selected character. A face change runs
 * FillGrid, then ApplyGrid, then SymbolListClick; a size change runs SetDisplaySize, which ends
 * the same way, so every path restages the selection and the copy step only has to select all and
 * copy. The list's font holds both the current face and the display size, and each of these steps
 * reads it.
 */
#include "accessories/TGetSymbol.h"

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
#include "accessories/TRptSpeedButton.h"
#include "platform/CenterForm.h"
#include "platform/Cursors.h"
#include "platform/Help.h"
#include "platform/Prompts.h"
#include "richtext/RichText.h"
#include "richtext/RichTextEditor.h"

namespace {

// Codes a symbol font's grid runs through, inclusive: 224 entries.
constexpr int FirstCode = 32;
constexpr int LastCode = 255;
// Display size bounds in points; the size buttons stop at them, and ColumnsForSize returns 0
// outside them.
constexpr int SmallestSize = 6;
constexpr int LargestSize = 72;
// The size the reset button sets.
constexpr int DefaultSize = 20;
// The grid's point size at creation; LoadFontsList changes only the family, so the dialog opens at
// this size.
constexpr int DesignSize = 12;
// The start face when no Unicode face has label symbols, and the grid's family before the face
// list is loaded.
const QString DesignFace = QStringLiteral("Wingdings");

QFont Arial8()
{
    // Sized in pixels rather than points, so the dialog's text keeps the same pixel height as the
    // fixed geometry at any screen resolution.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    return font;
}

// The pictures of the three size buttons: a small A, a large A, and "20".
QIcon SizeGlyph(int letterPixels, const QString &text)
{
    // The text is centred on a transparent 20 by 20 pixmap, and letterPixels sets its height, so
    // the same letter at 9 and at 17 pixels gives the smaller and larger buttons.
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

// Gives a widget an object name and a fixed geometry in its parent's coordinates; the dialog uses
// no layouts, so these numbers are the whole layout.
void Place(QWidget *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
}

} // namespace

TGetSymbol::TGetSymbol(QWidget *parent, const FontListSource &fonts, const FontListSource &unicodeFonts)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GetSymbol"));
    setWindowTitle(QStringLiteral("Symbol Selector"));
    // A custom hint with only the title flag leaves the title bar without system buttons, so the
    // dialog closes through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(Arial8());
    // The panel geometries below are worked out from this fixed 491 by 284 size: a 37-pixel top
    // bar, a 43-pixel button bar, and 204 pixels for the grid panel between them.
    setFixedSize(491, 284);

    auto *panel1 = new QWidget(this);
    Place(panel1, "Panel1", 0, 0, 491, 37);
    m_label1 = new QLabel(QStringLiteral("&Font"), panel1);
    Place(m_label1, "Label1", 5, 7, 26, 21);
    m_symbolSets = new QComboBox(panel1);
    Place(m_symbolSets, "SymbolSets", 33, 7, 204, 22);
    m_symbolSets->setToolTip(QStringLiteral("Select a symbol font set"));
    // The &Font mnemonic moves focus to the face box.
    m_label1->setBuddy(m_symbolSets);
    m_rptSpeedButton1 = new TRptSpeedButton(panel1);
    Place(m_rptSpeedButton1, "RptSpeedButton1", 254, 6, 25, 25);
    m_rptSpeedButton1->setToolTip(QStringLiteral("Make the display font smaller"));
    m_rptSpeedButton1->setIcon(SizeGlyph(9, QStringLiteral("A")));
    m_rptSpeedButton2 = new TRptSpeedButton(panel1);
    Place(m_rptSpeedButton2, "RptSpeedButton2", 286, 6, 25, 25);
    m_rptSpeedButton2->setToolTip(QStringLiteral("Make the display font larger"));
    m_rptSpeedButton2->setIcon(SizeGlyph(17, QStringLiteral("A")));
    m_pSpeedButton1 = new TPSpeedButton(panel1);
    Place(m_pSpeedButton1, "PSpeedButton1", 318, 6, 25, 25);
    m_pSpeedButton1->setToolTip(QStringLiteral("Set the display font to its default size"));
    m_pSpeedButton1->setIcon(SizeGlyph(10, QStringLiteral("20")));
    m_keystroke = new QLabel(QStringLiteral("Keystroke"), panel1);
    Place(m_keystroke, "Keystroke", 354, 6, 132, 25);
    m_keystroke->setTextFormat(Qt::PlainText);
    m_keystroke->setToolTip(QStringLiteral("This is the keystroke for the current character"));

    // The staging editor: never shown, holds exactly the selected character.
    m_wpRichText1 = new RichTextEditor(this);
    m_wpRichText1->setObjectName(QStringLiteral("WPRichText1"));
    m_wpRichText1->hide();
    m_wpRichText1->SetZooming(100);
    // Read-only between restagings; SymbolListClick lifts the flag only while it rewrites the
    // character.
    m_wpRichText1->SetReadOnly(true);

    auto *panel3 = new QWidget(this);
    Place(panel3, "Panel3", 0, 37, 491, 284 - 37 - 43);
    m_symbolList = new QListWidget(panel3);
    // Inset 5 pixels on each side of its 491 by 204 panel, which gives a 481 by 194 list.
    Place(m_symbolList, "SymbolList", 5, 5, 491 - 10, panel3->height() - 10);
    m_symbolList->setViewMode(QListView::ListMode);
    // Top-to-bottom flow with wrapping fills one column, then starts the next to its right, so
    // only the horizontal scroll bar is ever needed.
    m_symbolList->setFlow(QListView::TopToBottom);
    m_symbolList->setWrapping(true);
    m_symbolList->setResizeMode(QListView::Fixed);
    m_symbolList->setUniformItemSizes(true);
    m_symbolList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_symbolList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_symbolList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The grid starts in the design face at the design size.
    QFont gridFont(DesignFace);
    gridFont.setPointSize(DesignSize);
    m_symbolList->setFont(gridFont);

    auto *panel2 = new QWidget(this);
    Place(panel2, "panel2", 0, 284 - 43, 491, 43);
    m_copyCharButton = new QToolButton(panel2);
    Place(m_copyCharButton, "CopyCharButton", 10, 3, 78, 33);
    m_copyCharButton->setText(QStringLiteral("Ok"));
    m_copyCharButton->setToolTip(QStringLiteral("Copy the selected symbol to the label"));
    m_okButton = new QToolButton(panel2);
    Place(m_okButton, "OKButton", 95, 3, 78, 33);
    m_okButton->setText(QStringLiteral("Cancel"));
    m_helpbutton = new QPushButton(QStringLiteral("&Help"), panel2);
    Place(m_helpbutton, "Helpbutton", 412, 3, 74, 33);
    // Keeps the Help button from becoming the dialog's default button, which Enter would press.
    m_helpbutton->setAutoDefault(false);

    // activated fires only on a user's choice, not on setCurrentIndex, so the selection that
    // LoadFontsList makes does not rerun the face change.
    connect(m_symbolSets, &QComboBox::activated, this, &TGetSymbol::SymbolSetsClick);
    // Keyboard moves change the current row too, so every change of selection restages the
    // character; FillGrid blocks this signal while it rebuilds.
    connect(m_symbolList, &QListWidget::currentRowChanged, this, &TGetSymbol::SymbolListClick);
    connect(m_symbolList, &QListWidget::itemDoubleClicked, this, &TGetSymbol::SymbolListDblClick);
    connect(m_rptSpeedButton1, &QToolButton::clicked, this, &TGetSymbol::RptSpeedButton1Click);
    connect(m_rptSpeedButton2, &QToolButton::clicked, this, &TGetSymbol::RptSpeedButton2Click);
    connect(m_pSpeedButton1, &QToolButton::clicked, this, &TGetSymbol::PSpeedButton1Click);
    connect(m_copyCharButton, &QToolButton::clicked, this, &TGetSymbol::CopyCharButtonClick);
    connect(m_okButton, &QToolButton::clicked, this, &TGetSymbol::OkButtonClick);
    connect(m_helpbutton, &QPushButton::clicked, this, &TGetSymbol::HelpbuttonClick);
    AddHelpKey(this, 1004);

    // An empty std::function tests false, so the default arguments select the installed-font
    // functions.
    LoadFontsList(fonts ? fonts : FontListSource(&InstalledSymbolFontFaces),
                  unicodeFonts ? unicodeFonts : FontListSource(&InstalledUnicodeSymbolFontFaces));
}

TGetSymbol::~TGetSymbol() = default;

void TGetSymbol::LoadFontsList(const FontListSource &fonts, const FontListSource &unicodeFonts)
{
    m_symbolSets->clear();
    struct Face
    {
        QString name;
        bool symbol;
    };
    QList<Face> faces;
    // Appends each non-empty name not yet listed, comparing without case; the first spelling and
    // flag stay, so "abc" after "ABC" is dropped.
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
    // Sorted without case so the box reads alphabetically; each face's flag travels as its item
    // data, which CurrentFaceIsSymbolFont reads back.
    std::sort(faces.begin(), faces.end(), [](const Face &a, const Face &b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    for (const Face &face : faces)
        m_symbolSets->addItem(face.name, face.symbol);

    // The Unicode face with the most symbols; else the face the grid was designed with;
    // else the first.
    int start = -1;
    qsizetype most = 0;
    // Only Unicode faces are scored. Only a strictly larger count replaces the leader, so on a tie
    // the alphabetically first face wins, and a face with no label symbols is never picked here.
    for (int i = 0; i < m_symbolSets->count(); ++i) {
        if (m_symbolSets->itemData(i).toBool())
            continue;
        const qsizetype symbols = LabelSymbolsOfFace(m_symbolSets->itemText(i)).size();
        if (symbols > most) {
            most = symbols;
            start = i;
        }
    }
    // findText gives -1 when the design face is absent; max(-1, 0) then picks the first face. On
    // an empty box index 0 selects nothing.
    if (start < 0)
        start = m_symbolSets->findText(DesignFace, Qt::MatchExactly);
    m_symbolSets->setCurrentIndex(std::max(start, 0));
    QFont gridFont = m_symbolList->font();
    // With no faces the grid keeps its design family, and FillGrid fills it with codes 32 to 255.
    if (HasFonts())
        gridFont.setFamily(m_symbolSets->currentText());
    m_symbolList->setFont(gridFont);
    // FillGrid must run before ApplyGrid, because ApplyGrid hides rows entry by entry and needs
    // the final entries.
    FillGrid();
    ApplyGrid();
}

void TGetSymbol::FillGrid()
{
    QList<char32_t> characters;
    // Symbol faces, and the case of no faces, get every code from 32 to 255; a Unicode face gets
    // only the label symbols LabelSymbolsOfFace lists for it.
    if (!HasFonts() || CurrentFaceIsSymbolFont()) {
        for (int code = FirstCode; code <= LastCode; ++code)
            characters.append(char32_t(code));
    } else {
        characters = LabelSymbolsOfFace(CurrentFace());
    }
    // Skips the rebuild when the entries are unchanged and a row is current, which keeps the
    // selection and the scroll position; switching between two symbol faces always gives the same
    // 224 codes.
    if (characters == GridCharacters() && m_symbolList->currentItem())
        return;
    // The selected character stays selected when the new face has it.
    const int selected = m_symbolList->currentItem() ? SelectedCode() : -1;
    // The blocker lasts to the end of the function, so neither the rebuild nor the final
    // setCurrentRow runs SymbolListClick against a half-filled list.
    const QSignalBlocker quiet(m_symbolList);
    m_symbolList->clear();
    for (const char32_t code : characters) {
        auto *item = new QListWidgetItem(QString::fromUcs4(&code, 1), m_symbolList);
        // The code is kept as item data because the item's text is a UTF-16 string;
        // GridCharacters, SelectedCode and ApplyGrid read it back from here.
        item->setData(Qt::UserRole, uint(code));
        item->setTextAlignment(Qt::AlignCenter);
    }
    // -1 converts to 0xFFFFFFFF, beyond any code point, so with no previous selection, or a code
    // the new face lacks, row 0 is chosen.
    const qsizetype row = characters.indexOf(char32_t(selected));
    m_symbolList->setCurrentRow(row >= 0 ? int(row) : 0);
}

QList<char32_t> TGetSymbol::GridCharacters() const
{
    QList<char32_t> characters;
    characters.reserve(m_symbolList->count());
    for (int row = 0; row < m_symbolList->count(); ++row)
        characters.append(char32_t(m_symbolList->item(row)->data(Qt::UserRole).toUInt()));
    return characters;
}

bool TGetSymbol::SelectCharacter(char32_t code)
{
    const qsizetype row = GridCharacters().indexOf(code);
    if (row < 0)
        return false;
    // A change of row emits currentRowChanged, so the newly selected character is staged as well.
    m_symbolList->setCurrentRow(int(row));
    return true;
}

bool TGetSymbol::HasFonts() const
{
    return m_symbolSets->count() > 0;
}

int TGetSymbol::DisplaySize() const
{
    // There is no separate size field: the list font's point size is the display size.
    return m_symbolList->font().pointSize();
}

QString TGetSymbol::CurrentFace() const
{
    return m_symbolSets->currentText();
}

bool TGetSymbol::CurrentFaceIsSymbolFont() const
{
    return m_symbolSets->currentData().toBool();
}

int TGetSymbol::SelectedCode() const
{
    // Falls back to the first entry when no row is current, and to code 32 on an empty grid, so
    // callers always get a code.
    const QListWidgetItem *item = m_symbolList->currentItem();
    if (!item && m_symbolList->count() > 0)
        item = m_symbolList->item(0);
    return item ? int(item->data(Qt::UserRole).toUInt()) : FirstCode;
}

QString TGetSymbol::UnicodeCaption(char32_t code)
{
    // Hexadecimal in upper case, padded to at least four digits: 0x2709 gives U+2709, 0x41 gives
    // U+0041, and 0x1F600 keeps all five digits.
    return QStringLiteral("Unicode: U+") + QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

QString TGetSymbol::KeystrokeCaption(int code)
{
    if (code == 32)
        return QStringLiteral("Keystroke: Spacebar");
    // Printable codes 33 to 126 are typed as themselves; 65 gives "Keystroke: A".
    if (code >= 33 && code <= 126)
        return QStringLiteral("Keystroke: ") + QChar(code);
    // Every other code gets Alt with a leading zero and its decimal value: 169 gives "Alt+0169".
    return QStringLiteral("Keystroke: Alt+0") + QString::number(code);
}

int TGetSymbol::ColumnsForSize(int points)
{
    struct Step
    {
        int upTo;
        int columns;
    };
    // Each step covers sizes up to upTo, inclusive: 6 to 10 points give 14 columns, 11 to 20 give
    // 10, and so on to 61 to 72, which give 2. For example, 25 points falls in the 30 step and
    // gives 8 columns.
    static constexpr Step steps[] = {{10, 14}, {20, 10}, {30, 8}, {40, 6}, {50, 4}, {60, 3}, {72, 2}};
    if (points < SmallestSize || points > LargestSize)
        return 0;
    for (const Step &step : steps) {
        if (points <= step.upTo)
            return step.columns;
    }
    // Not reached for sizes in range, because the last step ends at LargestSize.
    return 0;
}

void TGetSymbol::SetSymbolListcolumns(int points)
{
    // A 0 leaves m_columns unchanged, so an out-of-range size keeps the previous column count.
    if (const int columns = ColumnsForSize(points))
        m_columns = columns;
}

// Each column gets an equal share of the list's width; entries run down a column, then on
// to the next, and the list scrolls sideways.
void TGetSymbol::ApplyGrid()
{
    // Taking the larger of the width and m_columns keeps each cell at least 1 pixel wide before
    // the list has a size; a width of 470 at 10 columns gives cells 47 pixels wide.
    const int width = std::max(m_symbolList->contentsRect().width(), m_columns);
    // The row height is the font's line height plus 4 pixels, so rows grow with the display size.
    const int rowHeight = QFontMetrics(m_symbolList->font()).height() + 4;
    m_symbolList->setGridSize(QSize(width / m_columns, rowHeight));
    // Codes a symbol font has no picture for keep their entries but are not shown: no
    // missing-glyph boxes, no other face's letters, no gaps. (A Unicode font's grid holds
    // only what it draws.)
    QFont face = m_symbolList->font();
    // Without merging, the raw font describes this face alone rather than a fallback face that
    // would claim characters this one lacks.
    face.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(face);
    // A face the system lacks is drawn by another: nothing to tell, all entries show.
    const bool known = CurrentFaceIsSymbolFont() && raw.isValid()
                       && QString::compare(raw.familyName(), CurrentFace(), Qt::CaseInsensitive) == 0;
    for (int row = 0; row < m_symbolList->count(); ++row) {
        const char32_t code = char32_t(m_symbolList->item(row)->data(Qt::UserRole).toUInt());
        // Symbol-encoded fonts commonly place their glyphs at 0xF000 plus the code, so either form
        // counts as drawn; code 0x41 shows if U+0041 or U+F041 is supported.
        const bool drawn = !known || raw.supportsCharacter(code) || raw.supportsCharacter(0xF000 + code);
        m_symbolList->setRowHidden(row, !drawn);
    }
    // Lays the items out at once, so the new cell size and hidden rows are in place before
    // SetDisplaySize scrolls to the current item.
    m_symbolList->doItemsLayout();
}

void TGetSymbol::FormActivate()
{
    // RunGetSymbol calls this before each showing; the first showing needs it because construction
    // never stages a character.
    SymbolListClick();
}

void TGetSymbol::SymbolSetsClick()
{
    QFont gridFont = m_symbolList->font();
    // Only the family changes, so the display size survives a change of face.
    gridFont.setFamily(m_symbolSets->currentText());
    m_symbolList->setFont(gridFont);
    FillGrid();
    ApplyGrid();
    // What OK copies is what the grid shows: the selection is restaged in the new face.
    SymbolListClick();
}

void TGetSymbol::SymbolListClick()
{
    // With no faces or an empty grid there is nothing to stage, and the editor keeps what it held.
    if (!HasFonts() || m_symbolList->count() == 0)
        return;
    const int code = SelectedCode();
    const QString face = CurrentFace();
    const bool symbolFace = CurrentFaceIsSymbolFont();
    m_wpRichText1->SetReadOnly(false);
    // Clearing through a text that already lists the face as what it is, so the RTF
    // carries a symbol font with the symbol character set and a Unicode font without.
    RichText empty;
    empty.AddFont(face, symbolFace);
    m_wpRichText1->SetText(empty);
    m_wpRichText1->ClearText();
    CharAttributes attributes = m_wpRichText1->InsertionAttributes();
    attributes.fontNumber = m_wpRichText1->FontNumberForName(face);
    attributes.textColor = 0;
    attributes.backgroundColor = 0;
    // The staged character takes the display size, so the pasted symbol comes out at the size the
    // grid shows.
    attributes.pointSize = DisplaySize();
    m_wpRichText1->SetInsertionAttributes(attributes);
    if (symbolFace) {
        // A symbol face takes the raw one-byte code, 32 to 255, as its character; a Unicode face,
        // in the other branch, takes the full code point.
        m_wpRichText1->InsertTextAtCaret(QByteArray(1, char(code)));
        m_keystroke->setText(KeystrokeCaption(code));
    } else {
        const char32_t character = char32_t(code);
        m_wpRichText1->InsertTextAtCaret(QString::fromUcs4(&character, 1));
        m_keystroke->setText(UnicodeCaption(character));
    }
    m_wpRichText1->ReformatAndRepaint();
    m_wpRichText1->SetReadOnly(true);
}

void TGetSymbol::SymbolListDblClick()
{
    // Restages before copying, so the copy holds the double-clicked entry whatever order the two
    // signals arrived in.
    SymbolListClick();
    CopyCharButtonClick();
}

void TGetSymbol::SetDisplaySize(int points)
{
    // Order matters: the font comes first because ApplyGrid measures rows from it, the scroll
    // needs the new layout, and the restage takes the new size.
    QFont gridFont = m_symbolList->font();
    gridFont.setPointSize(points);
    m_symbolList->setFont(gridFont);
    SetSymbolListcolumns(points);
    ApplyGrid();
    m_symbolList->scrollToItem(m_symbolList->currentItem());
    SymbolListClick();
}

void TGetSymbol::RptSpeedButton1Click()
{
    // Checked before each step, so holding the repeating button stops at 6 or 72 points.
    if (DisplaySize() <= SmallestSize)
        return;
    SetDisplaySize(DisplaySize() - 1);
}

void TGetSymbol::RptSpeedButton2Click()
{
    if (DisplaySize() >= LargestSize)
        return;
    SetDisplaySize(DisplaySize() + 1);
}

void TGetSymbol::PSpeedButton1Click()
{
    SetDisplaySize(DefaultSize);
}

void TGetSymbol::CopyCharButtonClick()
{
    // With nothing staged the dialog is rejected, and the clipboard is left as it was.
    if (!HasFonts() || m_symbolList->count() == 0) {
        done(QDialog::Rejected);
        return;
    }
    m_wpRichText1->SelectAll();
    m_wpRichText1->CopySelectionToClipboard();
    // Collapses the selection after the copy, so the next restage starts with no selected text.
    m_wpRichText1->SetSelectionLength(0);
    m_wpRichText1->ReformatAndRepaint();
    done(QDialog::Accepted);
}

void TGetSymbol::OkButtonClick()
{
    done(QDialog::Rejected);
}

void TGetSymbol::HelpbuttonClick()
{
    ShowHelpContext(1004);
}

bool RunGetSymbol(TGetSymbol *&SymbolForm, QWidget *parent, const TGetSymbol::FontListSource &fonts,
                  const TGetSymbol::FontListSource &unicodeFonts)
{
    if (!SymbolForm) {
        // The wait cursor covers construction, which lists the installed faces and counts each
        // Unicode face's symbols.
        HourglassCursor();
        SymbolForm = new TGetSymbol(parent, fonts, unicodeFonts);
        DefaultCursor();
        // Centred only when created; later showings do not centre it again.
        CenterForm(SymbolForm);
    }
    // Checked on every call, so a form built without faces shows the message each time and never
    // opens.
    if (!SymbolForm->HasFonts()) {
        Prompts::Current().Inform(parent, QStringLiteral("No Symbol fonts installed"));
        return false;
    }
    SymbolForm->FormActivate();
    return Prompts::Current().RunDialog(*SymbolForm) == QDialog::Accepted;
}
