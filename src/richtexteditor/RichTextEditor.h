#pragma once

#include <QGraphicsView>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "barcode/Barcode.h"
#include "richtext/CharAttributes.h"
#include "richtext/LabelPicture.h"
#include "richtext/RichText.h"

class QGraphicsScene;
class EditorTextItem;
class QTextCursor;
class QMimeData;

// The in-place label editor: a view over one text item, the view's transform giving the
// zoom, so mouse, caret and selection stay right at every zoom while the text keeps the
// line breaks of its fixed layout unit. No border, no scroll bars, word wrap, white,
// Arial 10 pt black, Tab not accepted, no drag and drop, I-beam cursor.
//
// Editing operations (marked E) do nothing while the editor is read-only and emit
// textChanged() when they change the text.
class RichTextEditor final : public QGraphicsView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RichTextEditor)

public:
    explicit RichTextEditor(QWidget *parent = nullptr);
    ~RichTextEditor() override;

    // The text: setText makes the editor's text a full copy of the given one (copy rich
    // text into the editor; the source is unchanged); text() returns a full copy.
    void setText(const RichText &text);
    RichText text() const;
    // The live text, for reading its tables (font number for name, palette colour).
    const RichText &currentText() const { return m_text; }
    bool isEmpty() const;

    // Set read-only: while on, editing operations and typing do nothing.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // Set zoom, percent (100 = actual size). Line breaks do not change.
    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    // Screen pixels per inch used for the zoom (default: the screen's logical PPI).
    void setScreenPpi(qreal ppi);
    qreal screenPpi() const { return m_screenPpi; }

    // Clear text: empties the text and forgets its undo history; the insertion
    // attributes return to Arial 10 pt black.
    void clearText();
    // Insert text at caret (E): an 8-bit string (Windows-1252; in a symbol font the bytes
    // are the font's character codes) with the current insertion attributes.
    void insertTextAtCaret(const QByteArray &text);
    void insertTextAtCaret(const QString &text);
    // Select all; set selection length (0 drops the selection, otherwise selects that
    // many characters from the caret).
    void selectAll();
    void setSelectionLength(int length);
    // Reformat and repaint: lays the text out again and repaints.
    void reformatAndRepaint();

    // Copy selection to clipboard: "Rich Text Format" and text/rtf (our RTF) plus plain
    // text, and the image when the selection is one picture or barcode; nothing without a selection. Cut (E) does the same and removes the selection.
    void copySelectionToClipboard();
    void cutSelectionToClipboard();
    // Paste from clipboard (E): RTF first, then an image (as a picture), then plain text,
    // then nothing.
    void pasteFromClipboard();
    // Undo and redo (E) the edits made since the text was set (RichTextEditorUndo.cpp).
    // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y (and the keyboard scheme's own undo and redo keys)
    // do the same, unless the keys are handed on (setUndoKeysHandedOn).
    void undo();
    void redo();
    bool isUndoAvailable() const;
    bool isRedoAvailable() const;
    // What the next undo or redo would take back or do again: "Typing", "Formatting",
    // "Paste", "Cut", "Insert Picture", "Picture Size", or the name given to the step.
    QString undoStepName() const;
    QString redoStepName() const;
    // The next edit, until the editing operation that makes it ends, is one step under
    // this name (as "Insert Symbol" for a symbol pasted in).
    void nameNextStep(const QString &name);
    // Forgets the edits made so far: nothing to undo or redo.
    void clearUndoHistory();
    // When on, the undo and redo keys raise undoRequested and redoRequested instead of
    // undoing in the editor, so that the window's own Undo and Redo decide.
    void setUndoKeysHandedOn(bool handedOn) { m_undoKeysHandedOn = handedOn; }

    // Get / set insertion attributes (set is E): the attributes at the caret; setting
    // applies them to the selection, or to the insertion point without one.
    CharAttributes insertionAttributes() const;
    void setInsertionAttributes(const CharAttributes &attributes);
    // Paragraph alignment of the current or selected paragraphs (E).
    void setParagraphAlignment(Qt::Alignment alignment);
    Qt::Alignment currentAlignment() const;

    // Font number for name (first 31 characters, case-insensitive, added when missing)
    // and palette colour, on the editor's text.
    int fontNumberForName(const QString &name);
    QColor paletteColour(int number) const;

    // Get / set caret position: absolute character position, each paragraph end counting
    // one; negative means 0, beyond the end means the end. Caret to start also drops the
    // selection.
    int caretPosition() const;
    void setCaretPosition(int position);
    void caretToStart();

    // Formatted text height: bottom of the last laid-out line in display pixels at the
    // current zoom (rounded up), 0 when empty.
    int formattedTextHeight() const;

    // Set page size and margins (E): twips (1/1440 inch); -1000 keeps a value. The text is
    // laid out to page width minus left and right margins, at actual size.
    void setPageSizeAndMargins(int left, int right, int top, int bottom, int width,
                               int height);
    int pageWidthTwips() const { return m_pageWidth; }
    // Set paragraph indents (E): first-line, left and right indent in twips for the
    // current or selected paragraphs.
    void setParagraphIndents(int firstIndent, int leftIndent, int rightIndent);

    // Pictures. The width a picture may take: the page width minus the margins, twips.
    int textWidthTwips() const;
    // The height a picture may take: the page height minus the margins, twips.
    int textHeightTwips() const;
    // Insert picture at caret (E), replacing the selection; the caret ends after it. A
    // picture wider than the text or taller than the page is made smaller to fit, its
    // proportions kept.
    void insertPicture(const LabelPicture &picture);
    // The picture at the size insertPicture gives it.
    LabelPicture fittedPicture(LabelPicture picture) const;
    // The picture when the selection is exactly one picture character (a click on a
    // picture selects it), else nothing.
    std::optional<LabelPicture> selectedPicture() const;
    // Resize the selected picture (E): a display size in twips, as one undo step.
    void resizeSelectedPicture(int widthTwips, int heightTwips);
    // Where the selected picture lies in the viewport, in its pixels; empty when none.
    QRect selectedPictureRect() const;

    // Barcodes (RichTextEditorBarcodes.cpp). Insert barcode at caret (E), replacing the
    // selection, as one undo step; the caret ends after it.
    void insertBarcode(const Barcode &barcode);
    // The barcode when the selection is exactly one barcode character (a click on a
    // barcode selects it), else nothing.
    std::optional<Barcode> selectedBarcode() const;
    // Replace the selected barcode (E) by another, as one undo step; it stays selected.
    void replaceSelectedBarcode(const Barcode &barcode);

    // Called with every key press before the editor handles it; returning true consumes
    // the key. Ctrl+A selects all (and inserts nothing) unless the hook consumes it.
    void setKeyPressHook(std::function<bool(QKeyEvent *)> hook);

Q_SIGNALS:
    // The text changed (typing, editing operations, undo).
    void textChanged();
    // The caret moved or the insertion attributes changed (for the toolbar).
    void caretMoved();
    // The user clicked in the text (after the caret moved).
    void clicked();
    // The editor received the keyboard focus.
    void entered();
    // A context menu was asked for at a global position.
    void contextMenuRequested(const QPoint &globalPosition);
    // A picture or barcode was double-clicked; it is selected.
    void objectDoubleClicked();
    // An undo or redo key was pressed while the keys are handed on.
    void undoRequested();
    void redoRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    void focusInEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    QTextCursor textCursor() const;
    void setTextCursor(const QTextCursor &cursor);
    void attachDocument();
    void applyLayoutWidth();
    void applyTransform();
    void onContentsChanged();
    void insertRichText(const RichText &pasted);
    qreal viewScale() const;
    qreal layoutWidthUnits() const;
    // Pictures (RichTextEditorPictures.cpp).
    // The format of the character at a position with what belongs to its object (a
    // cursor's format drops some of it); an empty format unless it is an object character.
    QTextCharFormat objectFormatAt(int position) const;
    // Where the picture or barcode at a position lies in the scene; empty when none.
    QRectF objectSceneRect(int position) const;
    // The position of the picture or barcode under a scene point, -1 when none.
    int objectAt(const QPointF &scenePoint) const;
    int handleAt(const QPoint &viewportPoint) const;
    bool startPictureDrag(QMouseEvent *event);
    void dragPicture(const QPointF &scenePoint);
    void finishPictureDrag();
    bool pasteImage(const QMimeData &mime);
    void clearObjectFormatAtCaret();
    // Barcodes (RichTextEditorBarcodes.cpp).
    // The size of the picture or barcode at a position, twips.
    std::optional<QSize> objectSizeTwips(int position) const;
    // Draws the selected barcode untinted with its outline; false when none is selected.
    bool drawSelectedBarcode(QPainter &painter);
    // The edit being made is one undo step under this name, unless one was given before.
    void nameStep(const QString &name);
    void onUndoCommandAdded();

    // Declared before the scene so that the scene, and the text item in it, go first.
    RichText m_text;
    std::unique_ptr<QGraphicsScene> m_scene;
    EditorTextItem *m_item = nullptr; // owned by the scene
    bool m_readOnly = false;
    int m_zoom = 100;
    qreal m_screenPpi = 96.0;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    int m_marginLeft = 0;
    int m_marginRight = 0;
    int m_marginTop = 0;
    int m_marginBottom = 0;
    bool m_silent = false;
    int m_editDepth = 0;
    bool m_changePending = false;
    bool m_undoKeysHandedOn = false;
    QString m_stepName; // the name of the edit being made; empty: typing
    QStringList m_stepNames; // one per undo step of the document, oldest first
    class EditScope
    {
    public:
        explicit EditScope(RichTextEditor &editor);
        ~EditScope();
        EditScope(const EditScope &) = delete;
        EditScope &operator=(const EditScope &) = delete;

    private:
        RichTextEditor &m_editor;
    };
    std::function<bool(QKeyEvent *)> m_keyPressHook;
    // A corner of the selected picture being dragged: the fixed opposite corner and the
    // size shown so far (scene units), from the size it had when the drag began.
    struct PictureDrag
    {
        bool active = false;
        QPointF anchor;
        QSizeF startSize;
        QSizeF size;
        int corner = 0; // 0 top left, 1 top right, 2 bottom right, 3 bottom left
    };
    PictureDrag m_pictureDrag;
};
