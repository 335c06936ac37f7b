/*
 * Builds the rich-text editor that floats over the label page and moves text between it and the
 * cells. A click in a cell sizes the editor to that cell's free rectangle, loads the cell's
 * RichText and points EditedHolder at it. Accepted edits are written back by WPRichText1Change;
 * CloseEditor and StoreEditorText copy the editor's text into EditedHolder before cells are read,
 * copied or reset. EditorOpen, EditorLoaded, InChange and the saved caret and attributes are state
 * shared by these handlers, and the commands here that reset cells close the editor first.
 */
#include "app/TMainForm.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/CommandGuard.h"
#include "platform/Prompts.h"
#include "richtext/FormattingToolBar.h"
#include "richtext/RichText.h"
#include "richtext/RichTextEditor.h"
#include "sheet/TQLNPagePanel.h"

#include <QScopeGuard>

#include <cmath>

void TMainForm::BuildEditor(QVBoxLayout *column)
{
    // Stays disabled until the editor is entered: WPRichText1Enter enables it and CloseEditor
    // disables it again.
    WPToolBar1 = new FormattingToolBar(this);
    WPToolBar1->setObjectName(QStringLiteral("WPToolBar1"));
    WPToolBar1->setFixedHeight(26);
    WPToolBar1->setEnabled(false);
    column->addWidget(WPToolBar1);

    // The panel and the editor share ScrollContents as parent, so a cell rectangle in panel pixels
    // plus the panel's offset places the editor over that cell.
    QuillanePanel = new TQLNPagePanel(ScrollContents);
    QuillanePanel->setObjectName(QStringLiteral("QuillanePanel"));

    WPRichText1 = new RichTextEditor(ScrollContents);
    WPRichText1->setObjectName(QStringLiteral("WPRichText1"));
    WPRichText1->hide();
    WPToolBar1->SetEditor(WPRichText1);

    connect(QuillanePanel, &TQLNPagePanel::ClickedInCellEvent, this,
            [this](CellRect rTotal, CellRect rFree, int number, RichText *holder) {
                // An error while opening the editor is shown to the user and goes no further than
                // this slot.
                try {
                    QuillanePanelClickedInCellEvent(rTotal, rFree, number, holder);
                } catch (const std::exception &error) {
                    ShowDefaultErrorReport(error);
                }
            });
    QuillanePanel->installEventFilter(this); // the scroll area follows the page's size
    connect(WPRichText1, &RichTextEditor::Changed, this, Guarded(this, &TMainForm::WPRichText1Change));
    connect(WPRichText1, &RichTextEditor::Entered, this, Guarded(this, &TMainForm::WPRichText1Enter));
    connect(WPRichText1, &RichTextEditor::Clicked, this, Guarded(this, &TMainForm::WPRichText1Click));
    connect(WPRichText1, &RichTextEditor::ContextMenuRequested, this,
            [this](const QPoint &position) { WPPopupMenu->popup(position); });
}

// The first rectangle, the whole cell, is unused. rFree is the text area with inclusive edges.
void TMainForm::QuillanePanelClickedInCellEvent(CellRect, CellRect rFree, int iNumber,
                                                RichText *rtfstorage)
{
    CurrentCell = iNumber;
    QuillanePanel->SetSelectedCell(iNumber);
    // While this is false, WPRichText1Change ignores the Changed signals raised by loading text,
    // so loading neither rewrites the cell nor marks the page as changed.
    EditorLoaded = false;
    // This still runs with the previous holder, so the old cell gets its text back before
    // EditedHolder moves to the new one.
    CloseEditor();
    EditedHolder = rtfstorage;
    EditorOpen = true;
    // Inclusive edges add one: Left 10 and Right 109 give a width of 100 pixels.
    const int w = rFree.Right - rFree.Left + 1;
    const int h = rFree.Bottom - rFree.Top + 1;
    const double ppi = QuillanePanel->ScreenPixelsPerInch();
    // The editor lays text out at actual size and zooms its view, so the page is the text
    // rectangle's size unzoomed: the same width the page panel and the printer lay the
    // text out to. Halves round to even.
    const double zoomedPpi = ppi * QuillanePanel->Magnification() / 100.0;
    // At 96 ppi and 150% zoom, zoomedPpi is 144, so 288 pixels become 288 / 144 * 1440 = 2880
    // twips, two inches.
    const auto twips = [zoomedPpi](int pixels) {
        return static_cast<int>(std::nearbyint(pixels / zoomedPpi * 1440.0));
    };
    WPRichText1->SetPageSizeAndMargins(0, 0, 0, 0, twips(w), twips(h));
    WPRichText1->SetParagraphIndents(0, 0, 0);
    WPRichText1->SetZooming(QuillanePanel->Magnification());
    // A cell with no storage opens as empty text.
    WPRichText1->SetText(rtfstorage ? *rtfstorage : RichText());
    WPRichText1->SetScreenPpi(ppi);
    // The panel has no border: its pixel (0, 0) is its corner in the scroll box. The
    // editor covers the text rectangle and its right and bottom edges, inside the frame.
    WPRichText1->setGeometry(rFree.Left + QuillanePanel->x(), rFree.Top + QuillanePanel->y(), w, h);
    WPRichText1->show();
    WPRichText1->raise();
    EnsureEditorVisible();
    WPRichText1->setFocus(Qt::OtherFocusReason);
    if (!WPRichText1->hasFocus())
        WPRichText1Enter(); // offscreen or inactive window: entering happens all the same
    WPRichText1->CaretToStart();
    // From here on, Changed signals are the user's edits.
    EditorLoaded = true;
    UpdateControls();
}

// The bottom-right corner is scrolled into view first and the top-left last, so a label larger
// than the viewport shows its top-left corner.
void TMainForm::EnsureEditorVisible()
{
    if (!EditorShown())
        return;
    // Room for the dotted frame around the label and a little of the page beyond it.
    constexpr int margin = 8;
    const QRect label = WPRichText1->geometry();
    ScrollBox2->ensureVisible(label.right(), label.bottom(), margin, margin);
    ScrollBox2->ensureVisible(label.left(), label.top(), margin, margin);
}

// An empty cell takes the default font at once, so the first characters typed use the preferences.
void TMainForm::WPRichText1Enter()
{
    WPToolBar1->setEnabled(true);
    if (WPRichText1->IsEmpty())
        SetDefaultFontNow();
}

// Starts from the current insertion attributes. Style bits are only ever added, so a style already
// set stays on. The font name is cut to 31 characters. The colour is looked up in palette entries
// 0 to 15, the last match wins, and with no match entry 0 is used.
void TMainForm::SetDefaultFontNow()
{
    CharAttributes attributes = WPRichText1->InsertionAttributes();
    attributes.fontNumber = WPRichText1->FontNumberForName(DefaultFontName.left(31));
    attributes.pointSize = DefaultFontSize;
    if (DefaultFontBold)
        attributes.styles |= CharAttributes::Bold;
    if (DefaultFontItalic)
        attributes.styles |= CharAttributes::Italic;
    if (DefaultFontUnderline)
        attributes.styles |= CharAttributes::Underline;
    if (DefaultFontStrikeout)
        attributes.styles |= CharAttributes::StrikeOut;
    attributes.textColor = 0;
    for (int number = 0; number <= 15; ++number) {
        if (WPRichText1->PaletteColour(number).rgb() == DefaultFontColor.rgb())
            attributes.textColor = number;
    }
    WPRichText1->SetInsertionAttributes(attributes);
}

// InChange blocks re-entry from the SetText below, and the scope guard clears it on every return.
// Text taller than the editor is refused: the cell's last accepted text, caret and attributes are
// put back, so the cell only ever holds text that fits.
void TMainForm::WPRichText1Change()
{
    if (!EditorLoaded || InChange)
        return;
    InChange = true;
    const auto reset = qScopeGuard([this] { InChange = false; });
    if (WPRichText1->FormattedTextHeight() > WPRichText1->height()) {
        WPRichText1->SetText(EditedHolder ? *EditedHolder : RichText());
        WPRichText1->SetCaretPosition(SavedCaretPosition);
        WPRichText1->SetInsertionAttributes(SavedAttributes);
        QApplication::beep();
        return;
    }
    if (EditedHolder)
        *EditedHolder = WPRichText1->Text();
    SavedCaretPosition = WPRichText1->CaretPosition();
    SavedAttributes = WPRichText1->InsertionAttributes();
    SetModified(true);
    QuillanePanel->RepaintRequest();
}

// Records the clicked caret position so that a refused edit returns the caret there.
void TMainForm::WPRichText1Click()
{
    SavedCaretPosition = WPRichText1->CaretPosition();
    SavedAttributes = WPRichText1->InsertionAttributes();
}

// The editor's text is copied into the cell before the editor hides, so the last edit is kept.
void TMainForm::CloseEditor()
{
    if (!EditorOpen || !EditedHolder)
        return;
    *EditedHolder = WPRichText1->Text();
    WPRichText1->hide();
    EditorOpen = false;
    WPToolBar1->setEnabled(false);
    QuillanePanel->RepaintRequest();
}

// Stores like CloseEditor but leaves the editor open and visible.
void TMainForm::StoreEditorText()
{
    if (EditorOpen && EditedHolder)
        *EditedHolder = WPRichText1->Text();
}

// The last cell has no next cell. Only the cell after the current one is overwritten, and the
// editor stays on the current cell.
void TMainForm::ReplicateOnebuttonClick()
{
    if (CurrentCell >= QuillanePanel->LabelsPerPage())
        return;
    StoreEditorText();
    if (RichText *next = QuillanePanel->CellText(CurrentCell + 1))
        *next = WPRichText1->Text();
    QuillanePanel->RepaintRequest();
    SetModified(true);
    WPRichText1->setFocus();
    EnsureEditorVisible();
    UpdateControls();
}

// The text is read once and copied to every other cell, first those after the current cell and
// then those before it. The current cell already holds it.
void TMainForm::ReplicateAllbuttonClick()
{
    StoreEditorText();
    const RichText text = WPRichText1->Text();
    for (int cell = CurrentCell + 1; cell <= QuillanePanel->LabelsPerPage(); ++cell) {
        if (RichText *target = QuillanePanel->CellText(cell))
            *target = text;
    }
    for (int cell = 1; cell < CurrentCell; ++cell) {
        if (RichText *target = QuillanePanel->CellText(cell))
            *target = text;
    }
    SetModified(true);
    QuillanePanel->RepaintRequest();
    WPRichText1->setFocus();
    EnsureEditorVisible();
    UpdateControls();
}

void TMainForm::Clear1Click()
{
    WPRichText1->ClearText();
    StoreEditorText();
    SetModified(true);
    QuillanePanel->RepaintRequest();
}

// The editor is closed first, so its text is stored into the old cell before every cell is reset.
void TMainForm::mnuClearAllCellContentsClick()
{
    if (!Confirm(QStringLiteral("Clear all contents?"), QStringLiteral("CANCEL")))
        return;
    CloseEditor();
    QuillanePanel->ResetAllCells();
    QuillanePanel->RepaintRequest();
    SetModified(true);
}

// Preferences are reloaded so the dialog starts from the stored font. A cancelled dialog keeps
// them, and the default font is applied in either case.
void TMainForm::DefaultEditorFont1Click()
{
    LoadPreferences();
    const std::optional<FontChoice> choice =
        Prompts::Current().ChooseFont(this, FontChoice{DefaultFontdialogFont, DefaultFontdialogColor});
    if (choice) {
        DefaultFontdialogFont = choice->font;
        DefaultFontdialogColor = choice->color;
        SavePreferences();
    }
    SetDefaultFontNow();
}
