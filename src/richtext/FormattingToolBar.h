#pragma once

#include <QPointer>
#include <QToolBar>

class QAction;
class QComboBox;
class QFontComboBox;
class RichTextEditor;

// The formatting toolbar (object name "WPToolBar1"): font name, size and colour lists,
// bold, italic, underline, left, right, centre, copy, cut, paste and select all, acting
// on one editor and showing the attributes at its caret. The main window enables it while
// an editor is open (toolbar enabled); its actions, undo and redo among them, are enabled
// with it, so that their keys and menu items act only on an open editor.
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

    void SetEditor(RichTextEditor *editor);
    RichTextEditor *Editor() const { return m_editor; }

    // Shows the attributes at the editor's caret.
    void UpdateFromEditor();

    QComboBox *FontNameList() const { return m_fontNames; }
    QComboBox *FontSizeList() const { return m_fontSizes; }
    QComboBox *FontColourList() const { return m_fontColours; }
    QAction *BoldAction() const { return m_bold; }
    QAction *ItalicAction() const { return m_italic; }
    QAction *UnderlineAction() const { return m_underline; }
    QAction *LeftAction() const { return m_left; }
    QAction *RightAction() const { return m_right; }
    QAction *CenterAction() const { return m_center; }
    QAction *CopyAction() const { return m_copy; }
    QAction *CutAction() const { return m_cut; }
    QAction *PasteAction() const { return m_paste; }
    QAction *SelectAllAction() const { return m_selectAll; }
    // Not on the toolbar: for the menus and the keys.
    QAction *UndoAction() const { return m_undo; }
    QAction *RedoAction() const { return m_redo; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void AddGap();
    void ApplyStyle(int flag, bool on);
    void ApplyFontName(int index);
    void ApplyFontSize(int index);
    void ApplyFontColour(int index);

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
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    bool m_updating = false;
};
