#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class RichTextEditor;
class PopupButton;
class RepeatButton;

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
class SymbolPicker final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SymbolPicker)

public:
    using FontListSource = std::function<QStringList()>;

    // The font list is built once, here, from the sources (defaults: the installed symbol
    // fonts and the installed Unicode fonts with label symbols). It starts on the Unicode
    // font that draws the most label symbols, else on Wingdings, else on the first font.
    // Without any font hasFonts() is false.
    explicit SymbolPicker(QWidget *parent = nullptr, const FontListSource &fonts = {},
                        const FontListSource &unicodeFonts = {});
    ~SymbolPicker() override;

    bool hasFonts() const;
    int displaySize() const;
    int columns() const { return m_columns; }
    QString currentFace() const;
    // True when the current face is a symbol font (character codes 32 to 255).
    bool currentFaceIsSymbolFont() const;
    // The selected character: its code in a symbol font (32 to 255), its Unicode code
    // point in a Unicode font.
    int selectedCode() const;
    // The characters the grid offers, in its order.
    QList<char32_t> gridCharacters() const;
    // Selects the grid's entry of that character; false when the grid has none.
    bool selectCharacter(char32_t code);

    // The "Keystroke: ..." caption of a character code of a symbol font.
    static QString keystrokeCaption(int code);
    // The caption of a character of a Unicode font, which has no keystroke:
    // "Unicode: U+2709".
    static QString unicodeCaption(char32_t code);
    // The number of grid columns at a display size; 0 when the size is outside 6 to 72
    // (the count stays as it was).
    static int columnsForSize(int points);

    // Handlers.
    void startUp();
    void onFontChosen();
    void onSymbolClicked();
    void onSymbolDoubleClicked();
    void makeSmaller();
    void makeLarger();
    void resetSize();
    void copySymbol();
    void closeWithoutSymbol();
    void showHelp();

    // The staging editor, for tests.
    const RichTextEditor &stagingEditor() const { return *m_stagingEditor; }

private:
    void loadFontsList(const FontListSource &fonts, const FontListSource &unicodeFonts);
    void fillGrid();
    void setDisplaySize(int points);
    void setSymbolListcolumns(int points);
    void applyGrid();

    QLabel *m_fontLabel = nullptr;
    QComboBox *m_symbolSets = nullptr;
    RepeatButton *m_smallerButton = nullptr;
    RepeatButton *m_largerButton = nullptr;
    PopupButton *m_sizeButton = nullptr;
    QLabel *m_keystroke = nullptr;
    RichTextEditor *m_stagingEditor = nullptr;
    QListWidget *m_symbolList = nullptr;
    QToolButton *m_copyCharButton = nullptr;
    QToolButton *m_cancelButton = nullptr;
    QPushButton *m_helpButton = nullptr;
    int m_columns = 8;
    QString m_gridFace; // the face the grid's characters were chosen for
};

// Runs the symbol selector for the Insert Symbol command: creates it on first use (kept
// in m_symbolPicker, child of parent, for the rest of the program), restages the selection
// and shows it modally. True when OK put a symbol on the clipboard; the caller then
// pastes the clipboard into the label editor, runs its change handler and marks the page
// modified. Without any font the message "No Symbol fonts installed" is shown instead of
// the dialog and false returns. `fonts` and `unicodeFonts` replace the installed fonts
// (tests).
bool runSymbolPicker(SymbolPicker *&m_symbolPicker, QWidget *parent,
                  const SymbolPicker::FontListSource &fonts = {},
                  const SymbolPicker::FontListSource &unicodeFonts = {});
