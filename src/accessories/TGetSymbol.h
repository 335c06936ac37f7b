#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class RichTextEditor;
class TPSpeedButton;
class TRptSpeedButton;

// The symbol selector: a grid of characters of one font at a display size of 6 to 72
// points. A symbol font (symbol encoding) shows its character codes 32 to 255; a Unicode
// font shows the label symbols it draws (Dingbats, Miscellaneous Symbols, Arrows,
// Geometric Shapes, Letterlike Symbols). OK (the button or a double click) stages the
// selected character as one-character rich text in that font and size in a hidden editor
// and copies it to the clipboard as "Rich Text Format" and plain text; the main window
// then pastes it into the label. Cancel leaves the clipboard alone.
//
// Created on first use, the dialog lives until the program ends and keeps its font, size
// and selection between showings.
class TGetSymbol final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TGetSymbol)

public:
    using FontListSource = std::function<QStringList()>;

    // The font list is built once, here, from the sources (defaults: the installed symbol
    // fonts and the installed Unicode fonts with label symbols). It starts on the Unicode
    // font that draws the most label symbols, else on Wingdings, else on the first font.
    // Without any font HasFonts() is false.
    explicit TGetSymbol(QWidget *parent = nullptr, const FontListSource &fonts = {},
                        const FontListSource &unicodeFonts = {});
    ~TGetSymbol() override;

    bool HasFonts() const;
    int DisplaySize() const;
    int Columns() const { return m_columns; }
    QString CurrentFace() const;
    // True when the current face is a symbol font (character codes 32 to 255).
    bool CurrentFaceIsSymbolFont() const;
    // The selected character: its code in a symbol font (32 to 255), its Unicode code
    // point in a Unicode font.
    int SelectedCode() const;
    // The characters the grid offers, in its order.
    QList<char32_t> GridCharacters() const;
    // Selects the grid's entry of that character; false when the grid has none.
    bool SelectCharacter(char32_t code);

    // The "Keystroke: ..." caption of a character code of a symbol font.
    static QString KeystrokeCaption(int code);
    // The caption of a character of a Unicode font, which has no keystroke:
    // "Unicode: U+2709".
    static QString UnicodeCaption(char32_t code);
    // The number of grid columns at a display size; 0 when the size is outside 6 to 72
    // (the count stays as it was).
    static int ColumnsForSize(int points);

    // Handlers.
    void FormActivate();
    void SymbolSetsClick();
    void SymbolListClick();
    void SymbolListDblClick();
    void RptSpeedButton1Click();
    void RptSpeedButton2Click();
    void PSpeedButton1Click();
    void CopyCharButtonClick();
    void OkButtonClick();
    void HelpbuttonClick();

    // The staging editor, for tests.
    const RichTextEditor &StagingEditor() const { return *m_wpRichText1; }

private:
    void LoadFontsList(const FontListSource &fonts, const FontListSource &unicodeFonts);
    void FillGrid();
    void SetDisplaySize(int points);
    void SetSymbolListcolumns(int points);
    void ApplyGrid();

    QLabel *m_label1 = nullptr;
    QComboBox *m_symbolSets = nullptr;
    TRptSpeedButton *m_rptSpeedButton1 = nullptr;
    TRptSpeedButton *m_rptSpeedButton2 = nullptr;
    TPSpeedButton *m_pSpeedButton1 = nullptr;
    QLabel *m_keystroke = nullptr;
    RichTextEditor *m_wpRichText1 = nullptr;
    QListWidget *m_symbolList = nullptr;
    QToolButton *m_copyCharButton = nullptr;
    QToolButton *m_okButton = nullptr;
    QPushButton *m_helpbutton = nullptr;
    int m_columns = 8;
    QString m_gridFace; // the face the grid's characters were chosen for
};

// Runs the symbol selector for the Insert Symbol command: creates it on first use (kept
// in SymbolForm, child of parent, for the rest of the program), restages the selection
// and shows it modally. True when OK put a symbol on the clipboard; the caller then
// pastes the clipboard into the label editor, runs its change handler and marks the page
// modified. Without any font the message "No Symbol fonts installed" is shown instead of
// the dialog and false returns. `fonts` and `unicodeFonts` replace the installed fonts
// (tests).
bool RunGetSymbol(TGetSymbol *&SymbolForm, QWidget *parent,
                  const TGetSymbol::FontListSource &fonts = {},
                  const TGetSymbol::FontListSource &unicodeFonts = {});
