#pragma once

#include <QPointer>
#include <QToolBar>

class QAction;
class QComboBox;
class QFontComboBox;
class RichTextEditor;

// The formatting toolbar (object name "m_formattingToolBar"): font name, size and colour lists,
// bold, italic, underline, left, right, centre, copy, cut, paste, select all, insert
// picture and insert barcode (which the window answers, as they ask for more), acting
// on one editor and showing the attributes at its caret. The main window enables it while
// an editor is open (toolbar enabled); its actions are enabled with it, so that their keys
// and menu items act only on an open editor. Undo and redo are the window's: they reach
// past the label into the page's history.
//
// The buttons show the desktop theme's icons, or the program's own where the theme has
// none, with the hints as tooltips.
class FormattingToolBar final : public QToolBar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormattingToolBar)

public:
    explicit FormattingToolBar(QWidget *parent = nullptr);
    ~FormattingToolBar() override;

    void setEditor(RichTextEditor *editor);
    RichTextEditor *editor() const { return m_editor; }

    // Shows the attributes at the editor's caret.
    void updateFromEditor();

    QComboBox *fontNameList() const { return m_fontNames; }
    QComboBox *fontSizeList() const { return m_fontSizes; }
    QComboBox *fontColourList() const { return m_fontColours; }
    QAction *boldAction() const { return m_bold; }
    QAction *italicAction() const { return m_italic; }
    QAction *underlineAction() const { return m_underline; }
    QAction *leftAction() const { return m_left; }
    QAction *rightAction() const { return m_right; }
    QAction *centerAction() const { return m_center; }
    QAction *copyAction() const { return m_copy; }
    QAction *cutAction() const { return m_cut; }
    QAction *pasteAction() const { return m_paste; }
    QAction *selectAllAction() const { return m_selectAll; }
    QAction *insertPictureAction() const { return m_insertPicture; }
    QAction *insertBarcodeAction() const { return m_insertBarcode; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void addGap();
    void applyStyle(int flag, bool on);
    void applyFontName(int index);
    void applyFontSize(int index);
    void applyFontColour(int index);

    QPointer<RichTextEditor> m_editor;
    QComboBox *m_fontNames = nullptr;
    QComboBox *m_fontSizes = nullptr;
    QComboBox *m_fontColours = nullptr;
    QAction *m_bold = nullptr;
    QAction *m_italic = nullptr;
    QAction *m_underline = nullptr;
    QAction *m_left = nullptr;
    QAction *m_right = nullptr;
    QAction *m_center = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_cut = nullptr;
    QAction *m_paste = nullptr;
    QAction *m_selectAll = nullptr;
    QAction *m_insertPicture = nullptr;
    QAction *m_insertBarcode = nullptr;
    bool m_updating = false;
};
