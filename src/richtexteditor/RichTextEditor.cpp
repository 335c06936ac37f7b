/*
 * Edits a RichText in a graphics view. The text's QTextDocument is attached to an EditorTextItem
 * in a private scene, and the view is scaled so that layout units, RichText::LayoutDpi to the
 * inch, appear at the screen's pixels per inch times the zoom. Every public editing method opens
 * an EditScope, so textChanged, raised from the document's contentsChanged, is emitted once when
 * the outermost scope ends. Copy and paste carry RTF under three format names, plus plain text and
 * image data; pasted font and colour numbers are remapped into this text's tables. event and
 * keyPressEvent route Tab to a hook or the window, and undo and redo to the editor or to signals.
 */
#include "richtexteditor/RichTextEditor.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

#include "richtext/CharsetCodec.h"
#include "richtexteditor/EditorTextItem.h"
#include "richtext/LabelBarcode.h"
#include "richtext/LabelPicture.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

namespace {
bool isUndoKey(const QKeyEvent *event)
{
    // The platform's Undo sequence plus Ctrl+Z. Redo below accepts the platform sequence,
    // Ctrl+Shift+Z and Ctrl+Y, so both conventions work everywhere.
    return event->matches(QKeySequence::Undo)
           || event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Z);
}

bool isRedoKey(const QKeyEvent *event)
{
    return event->matches(QKeySequence::Redo)
           || event->keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)
           || event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}

// The RTF format names, in the order paste tries them.
const QString RtfClipboardFormat = QStringLiteral("Rich Text Format");
const QString RtfMimeType = QStringLiteral("text/rtf");
const QString RtfApplicationMimeType = QStringLiteral("application/rtf");
// A sentinel for setPageSizeAndMargins: this value leaves a field unchanged, and any other
// negative value is clamped to 0.
constexpr int KeepValue = -1000;
} // namespace

RichTextEditor::RichTextEditor(QWidget *parent)
    : QGraphicsView(parent)
    , m_scene(std::make_unique<QGraphicsScene>())
{
    setFrameShape(QFrame::NoFrame);
    // With no scroll bars and no anchors, the page stays at the top left and only applyTransform
    // sets the scale.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundBrush(Qt::white);
    setAcceptDrops(false);
    setDragMode(QGraphicsView::NoDrag);
    setFocusPolicy(Qt::StrongFocus);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setRenderHint(QPainter::TextAntialiasing, true);
    viewport()->setCursor(Qt::IBeamCursor);
    setScene(m_scene.get());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_screenPpi = screen->logicalDotsPerInchY();

    m_item = new EditorTextItem();
    m_item->setAcceptDrops(false);
    m_item->setPos(0, 0);
    m_item->setDefaultTextColor(Qt::black);
    m_scene->addItem(m_item);
    // The document is attached first, because applyTransform sets the caret width on that
    // document's layout.
    attachDocument();
    applyTransform();
}

RichTextEditor::~RichTextEditor() = default;

void RichTextEditor::attachDocument()
{
    QTextDocument &document = m_text.document();
    // Runs whenever m_text is replaced. It rebinds the item, interaction flags, undo setting and
    // signals to the current document, clears step names, lays the text out and puts the caret at
    // the start.
    m_item->setDocument(&document);
    m_text.prepareDocument();
    document.setUndoRedoEnabled(!m_readOnly);
    m_item->setTextInteractionFlags(m_readOnly ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                               : Qt::TextEditorInteraction);
    connect(&document, &QTextDocument::contentsChanged, this, &RichTextEditor::onContentsChanged);
    connect(&document, &QTextDocument::undoCommandAdded, this, &RichTextEditor::onUndoCommandAdded);
    m_stepNames.clear();
    applyLayoutWidth();
    QTextCursor cursor(&document);
    m_item->setTextCursor(cursor);
}

void RichTextEditor::setText(const RichText &text)
{
    RichText copy(text);
    // The item is moved onto the copy's document before m_text is overwritten, so it is never left
    // on the document being replaced. attachDocument then binds it to m_text's document.
    m_item->setDocument(&copy.document());
    disconnect(&m_text.document(), nullptr, this, nullptr);
    m_text = std::move(copy);
    attachDocument();
    applyTransform();
}

RichText RichTextEditor::text() const
{
    return m_text;
}

bool RichTextEditor::isEmpty() const
{
    return m_text.isEmpty();
}

void RichTextEditor::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_text.document().setUndoRedoEnabled(!readOnly);
    m_item->setTextInteractionFlags(readOnly ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                             : Qt::TextEditorInteraction);
}

void RichTextEditor::setZoom(int percent)
{
    // The zoom is clamped to the range 10 to 500 percent.
    m_zoom = qBound(10, percent, 500);
    applyTransform();
}

void RichTextEditor::setScreenPpi(qreal ppi)
{
    if (ppi > 0)
        m_screenPpi = ppi;
    applyLayoutWidth();
    applyTransform();
}

qreal RichTextEditor::viewScale() const
{
    // For example, 96 ppi at a zoom of 200 gives 192 / LayoutDpi pixels to a layout unit.
    return m_screenPpi * m_zoom / 100.0 / RichText::LayoutDpi;
}

qreal RichTextEditor::layoutWidthUnits() const
{
    if (m_pageWidth > 0)
        return qMax<qreal>(1.0, (m_pageWidth - m_marginLeft - m_marginRight) * RichText::LayoutDpi / 1440.0);
    return qMax<qreal>(1.0, viewport()->width() / viewScale());
}

void RichTextEditor::applyLayoutWidth()
{
    m_item->setTextWidth(layoutWidthUnits());
    // The item and the RichText's own layout get the same width, so formattedTextHeight measures
    // what is drawn.
    m_text.layOut(layoutWidthUnits());
}

void RichTextEditor::applyTransform()
{
    const qreal scale = viewScale();
    setTransform(QTransform::fromScale(scale, scale));
    // A caret about one screen pixel wide at any zoom.
    m_text.document().documentLayout()->setProperty("cursorWidth", qMax(1, qRound(1.0 / scale)));
    const qreal height = m_pageHeight > 0 ? m_pageHeight * RichText::LayoutDpi / 1440.0
                                          : viewport()->height() / scale;
    const QRectF page(0, 0, layoutWidthUnits(), qMax<qreal>(1.0, height));
    setSceneRect(page);
    // The page size also becomes the item's bounds, so a click anywhere on the page reaches the
    // text.
    m_item->setPageSize(page.size());
    viewport()->update();
}

void RichTextEditor::clearText()
{
    // m_silent keeps the clear from emitting textChanged.
    m_silent = true;
    m_text.clear();
    m_silent = false;
    clearUndoHistory();
    QTextCursor cursor(&m_text.document());
    // The default character format is set on the caret, so typing into the cleared text uses it.
    cursor.setCharFormat(m_text.defaultCharFormat());
    m_item->setTextCursor(cursor);
    Q_EMIT caretMoved();
}

void RichTextEditor::insertTextAtCaret(const QByteArray &text)
{
    const EditScope scope(*this);
    const CharAttributes attributes = insertionAttributes();
    // Under a symbol font each byte maps to the code point of the same value. Otherwise the bytes
    // are decoded as Windows-1252.
    if (m_text.isSymbolFont(attributes.fontNumber))
        insertTextAtCaret(QString::fromLatin1(text));
    else
        insertTextAtCaret(CharsetCodec::decodeWindows1252(text));
}

void RichTextEditor::insertTextAtCaret(const QString &text)
{
    const EditScope scope(*this);
    if (m_readOnly || text.isEmpty())
        return;
    clearObjectFormatAtCaret();
    QTextCursor cursor = textCursor();
    const QTextCharFormat format = cursor.charFormat();
    QString plain = text;
    // Carriage returns are removed, so CR LF text gives one line break per line. The text takes
    // the caret's format.
    plain.remove(QLatin1Char('\r'));
    cursor.insertText(plain, format);
    setTextCursor(cursor);
}

void RichTextEditor::selectAll()
{
    QTextCursor cursor = textCursor();
    cursor.select(QTextCursor::Document);
    setTextCursor(cursor);
}

void RichTextEditor::setSelectionLength(int length)
{
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    // The end is clamped below characterCount(), whose last position is the document's closing
    // separator. For example, start 3 and length 10 in a 9-count document give an end of 8. A
    // length of 0 or less collapses the selection to its start.
    const int end = qBound(0, start + qMax(0, length), m_text.document().characterCount() - 1);
    cursor.setPosition(start);
    if (length > 0)
        cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void RichTextEditor::reformatAndRepaint()
{
    // The whole document is marked dirty, so it is laid out again after changes the document
    // itself did not record.
    m_text.document().markContentsDirty(0, m_text.document().characterCount());
    applyLayoutWidth();
    applyTransform();
}

void RichTextEditor::copySelectionToClipboard()
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    RichText selected(m_text);
    QTextCursor trim(&selected.document());
    // The tail after the selection is cut first, so selectionStart still indexes the same
    // character when the head is cut.
    trim.setPosition(cursor.selectionEnd());
    trim.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    trim.removeSelectedText();
    trim.setPosition(0);
    trim.setPosition(cursor.selectionStart(), QTextCursor::KeepAnchor);
    trim.removeSelectedText();
    const QByteArray rtf = RtfWriter::write(selected);
    auto mime = std::make_unique<QMimeData>();
    mime->setData(RtfClipboardFormat, rtf);
    mime->setData(RtfMimeType, rtf);
    mime->setData(RtfApplicationMimeType, rtf);
    // Plain text holds the characters only: a picture has no text of its own.
    mime->setText(selected.plainText().remove(QChar::ObjectReplacementCharacter));
    // A selected picture, or else a selected barcode drawn as a picture, also goes on the
    // clipboard as an image.
    if (const std::optional<LabelPicture> picture = selectedPicture())
        mime->setImageData(picture->image());
    else if (const std::optional<Barcode> barcode = selectedBarcode()) {
        if (const std::optional<LabelPicture> picture = LabelBarcodes::picture(*barcode))
            mime->setImageData(picture->image());
    }
    // The clipboard takes ownership of the mime data.
    QGuiApplication::clipboard()->setMimeData(mime.release());
}

void RichTextEditor::cutSelectionToClipboard()
{
    const EditScope scope(*this);
    nameStep(QStringLiteral("Cut"));
    if (m_readOnly)
        return;
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    // The selection is copied before it is removed, so the clipboard gets it.
    copySelectionToClipboard();
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void RichTextEditor::pasteFromClipboard()
{
    const EditScope scope(*this);
    nameStep(QStringLiteral("Paste"));
    if (m_readOnly)
        return;
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (mime == nullptr)
        return;
    // The RTF formats are tried first, then an image, then plain text. A format that throws while
    // being read falls through to the next one.
    for (const QString &format : {RtfClipboardFormat, RtfMimeType, RtfApplicationMimeType}) {
        if (mime->hasFormat(format)) {
            try {
                insertRichText(RtfReader::read(mime->data(format)));
                return;
            } catch (const std::exception &) {
                // Unreadable RTF: fall back to the plain text below.
            }
        }
    }
    if (pasteImage(*mime))
        return;
    if (mime->hasText())
        insertTextAtCaret(mime->text());
}

void RichTextEditor::insertRichText(const RichText &pasted)
{
    const EditScope scope(*this);
    QTextCursor cursor = textCursor();
    // One edit block, so the whole paste undoes in a single step.
    cursor.beginEditBlock();
    bool firstBlock = true;
    for (QTextBlock block = pasted.document().begin(); block.isValid(); block = block.next()) {
        // The first pasted paragraph joins the caret's paragraph. Each later one starts a new
        // block with its own block format.
        if (!firstBlock)
            cursor.insertBlock(block.blockFormat(), cursor.charFormat());
        firstBlock = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QTextCharFormat format = fragment.charFormat();
            const CharAttributes source = pasted.attributes(format);
            // The pasted font and colour numbers index the pasted text's tables. They are replaced
            // by numbers in this text's tables, which are added to when needed.
            const int font = m_text.addFont(pasted.fontName(source.fontNumber),
                                            pasted.isSymbolFont(source.fontNumber));
            const int colour = m_text.colourNumber(pasted.paletteColour(source.textColor));
            format.setFontFamilies(QStringList{m_text.fontName(font)});
            format.setProperty(RichText::FontNumberProperty, font);
            format.setProperty(RichText::TextColourProperty, colour);
            // A background number of 0 is left as it came in the fragment's format.
            if (source.backgroundColor > 0)
                format.setProperty(RichText::BackgroundColourProperty,
                                   m_text.colourNumber(pasted.paletteColour(source.backgroundColor)));
            cursor.insertText(fragment.text(), format);
        }
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
}

CharAttributes RichTextEditor::insertionAttributes() const
{
    // With no selection, the cursor's character format is that of the character before the caret.
    return m_text.attributes(textCursor().charFormat());
}

void RichTextEditor::setInsertionAttributes(const CharAttributes &attributes)
{
    const EditScope scope(*this);
    nameStep(QStringLiteral("Formatting"));
    if (m_readOnly)
        return;
    QTextCursor cursor = textCursor();
    const QTextCharFormat format = m_text.charFormat(attributes);
    cursor.setCharFormat(format);
    // A paragraph of length 1 holds only its separator. Setting its block character format makes
    // the attributes stay at a caret in an empty paragraph.
    if (!cursor.hasSelection() && cursor.block().length() == 1)
        cursor.setBlockCharFormat(format);
    setTextCursor(cursor);
}

void RichTextEditor::setParagraphAlignment(Qt::Alignment alignment)
{
    const EditScope scope(*this);
    nameStep(QStringLiteral("Formatting"));
    if (m_readOnly)
        return;
    QTextCursor cursor = textCursor();
    QTextBlockFormat format;
    format.setAlignment(alignment);
    // Merging changes only the alignment and keeps the paragraph's indents.
    cursor.mergeBlockFormat(format);
    setTextCursor(cursor);
}

Qt::Alignment RichTextEditor::currentAlignment() const
{
    // The mask drops vertical flags, so the toolbar's equality tests see only the horizontal
    // alignment.
    return textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

int RichTextEditor::fontNumberForName(const QString &name)
{
    return m_text.fontNumberForName(name);
}

QColor RichTextEditor::paletteColour(int number) const
{
    return m_text.paletteColour(number);
}

int RichTextEditor::caretPosition() const
{
    return textCursor().position();
}

void RichTextEditor::setCaretPosition(int position)
{
    QTextCursor cursor = textCursor();
    // The position is clamped to the range 0 to characterCount() - 1.
    cursor.setPosition(qBound(0, position, m_text.document().characterCount() - 1));
    setTextCursor(cursor);
}

void RichTextEditor::caretToStart()
{
    setCaretPosition(0);
}

int RichTextEditor::formattedTextHeight() const
{
    const qreal bottom = m_text.layOut(layoutWidthUnits());
    // The 1e-6 keeps a value such as 100.0000001, left by floating-point error, at 100 instead of
    // 101.
    return int(std::ceil(bottom * viewScale() - 1e-6));
}

void RichTextEditor::setPageSizeAndMargins(int left, int right, int top, int bottom, int width,
                                           int height)
{
    const EditScope scope(*this);
    if (m_readOnly)
        return;
    auto keep = [](int &field, int value) {
        // A field given as KeepValue is kept; any other value is set, with negatives raised to 0.
        if (value != KeepValue)
            field = qMax(0, value);
    };
    keep(m_marginLeft, left);
    keep(m_marginRight, right);
    keep(m_marginTop, top);
    keep(m_marginBottom, bottom);
    keep(m_pageWidth, width);
    keep(m_pageHeight, height);
    applyLayoutWidth();
    applyTransform();
}

void RichTextEditor::setParagraphIndents(int firstIndent, int leftIndent, int rightIndent)
{
    const EditScope scope(*this);
    nameStep(QStringLiteral("Formatting"));
    if (m_readOnly)
        return;
    QTextCursor cursor = textCursor();
    QTextBlockFormat format;
    // Twips are converted to layout units; 720 twips, half an inch, gives LayoutDpi / 2 units.
    const qreal unitsPerTwip = RichText::LayoutDpi / 1440.0;
    format.setTextIndent(firstIndent * unitsPerTwip);
    format.setLeftMargin(leftIndent * unitsPerTwip);
    format.setRightMargin(rightIndent * unitsPerTwip);
    cursor.mergeBlockFormat(format);
    setTextCursor(cursor);
}

void RichTextEditor::setKeyPressHook(std::function<bool(QKeyEvent *)> hook)
{
    m_keyPressHook = std::move(hook);
}

QTextCursor RichTextEditor::textCursor() const
{
    return m_item->textCursor();
}

void RichTextEditor::setTextCursor(const QTextCursor &cursor)
{
    m_item->setTextCursor(cursor);
    // Every caret change goes through here and emits caretMoved, which refreshes the toolbar.
    Q_EMIT caretMoved();
}

// textChanged() is held back until the edit that caused it is complete: a listener may
// replace the whole text (a refused change), which must not happen while the document is
// still inside the edit.
RichTextEditor::EditScope::EditScope(RichTextEditor &editor)
    : m_editor(editor)
{
    // Scopes nest, for example when insertTextAtCaret(QByteArray) calls
    // insertTextAtCaret(QString). Only the count of open scopes is kept.
    ++m_editor.m_editDepth;
}

RichTextEditor::EditScope::~EditScope()
{
    // Only the outermost scope clears the step name and emits.
    if (--m_editor.m_editDepth > 0)
        return;
    m_editor.m_stepName.clear();
    if (m_editor.m_changePending) {
        m_editor.m_changePending = false;
        // One emission, however many contentsChanged signals arrived inside the scope.
        Q_EMIT m_editor.textChanged();
    }
}

void RichTextEditor::onContentsChanged()
{
    if (m_silent)
        return;
    // Inside a scope the change is only recorded, for ~EditScope to emit.
    if (m_editDepth > 0)
        m_changePending = true;
    else
        Q_EMIT textChanged();
}

bool RichTextEditor::event(QEvent *event)
{
    if (m_undoKeysHandedOn && event->type() == QEvent::KeyPress) {
        // Outside any edit of the editor's: whoever undoes may reload the text.
        auto *key = static_cast<QKeyEvent *>(event);
        // These keys become undoRequested and redoRequested, and the editor does not undo itself.
        if (isUndoKey(key) || isRedoKey(key)) {
            if (isUndoKey(key))
                Q_EMIT undoRequested();
            else
                Q_EMIT redoRequested();
            event->accept();
            return true;
        }
    }
    const EditScope scope(*this);
    if (event->type() == QEvent::ShortcutOverride) {
        // The label's own undo and redo, whatever the window's keys.
        auto *key = static_cast<QKeyEvent *>(event);
        if (isUndoKey(key) || isRedoKey(key)) {
            // Accepting the override keeps a window shortcut from taking the key, so the KeyPress
            // reaches keyPressEvent.
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // The hook may take Tab. Otherwise the key is ignored and returned unhandled, so it
            // goes up to the parent.
            if (m_keyPressHook && m_keyPressHook(key))
                return true;
            event->ignore(); // the main window moves between labels with Tab
            return false;
        }
    }
    return QGraphicsView::event(event);
}

void RichTextEditor::keyPressEvent(QKeyEvent *event)
{
    // The hook sees each key before any of the editor's handling.
    if (m_keyPressHook && m_keyPressHook(event)) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        copySelectionToClipboard();
    } else if (event->matches(QKeySequence::Cut)) {
        cutSelectionToClipboard();
    } else if (event->matches(QKeySequence::Paste)) {
        pasteFromClipboard();
    } else if (isUndoKey(event)) {
        undo();
    } else if (isRedoKey(event)) {
        redo();
    } else {
        // Only keys that produce text run clearObjectFormatAtCaret; arrows and modifiers do not.
        if (!m_readOnly && !event->text().isEmpty())
            clearObjectFormatAtCaret();
        QGraphicsView::keyPressEvent(event);
        // The item may have moved the caret, so caretMoved follows every key passed on.
        Q_EMIT caretMoved();
        return;
    }
    event->accept();
}

void RichTextEditor::mousePressEvent(QMouseEvent *event)
{
    if (startPictureDrag(event))
        return;
    // Pressing inside the selection would start dragging the text away; labels take no
    // drag and drop, so the press places the caret there instead.
    QTextCursor cursor = textCursor();
    if (event->button() == Qt::LeftButton && cursor.hasSelection()
        && !(event->modifiers() & Qt::ShiftModifier)) {
        // The point is mapped from view to scene to item coordinates. FuzzyHit gives the nearest
        // position even between characters.
        const QPointF point = m_item->mapFromScene(mapToScene(event->position().toPoint()));
        const int position = m_text.document().documentLayout()->hitTest(point, Qt::FuzzyHit);
        // Both ends are inclusive, so a press exactly on an edge of the selection also collapses
        // it.
        if (position >= cursor.selectionStart() && position <= cursor.selectionEnd()) {
            cursor.setPosition(position);
            setTextCursor(cursor);
        }
    }
    QGraphicsView::mousePressEvent(event);
}

void RichTextEditor::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pictureDrag.active) {
        // The drag finishes inside a scope, so its changes give one textChanged.
        const EditScope scope(*this);
        finishPictureDrag();
    } else {
        QGraphicsView::mouseReleaseEvent(event);
    }
    // Emitted after every release, whether it ended a picture drag or not.
    Q_EMIT clicked();
    Q_EMIT caretMoved();
}

void RichTextEditor::focusInEvent(QFocusEvent *event)
{
    QGraphicsView::focusInEvent(event);
    // The text item becomes the scene's focus item, so keys reach it.
    m_scene->setFocusItem(m_item);
    Q_EMIT entered();
}

void RichTextEditor::contextMenuEvent(QContextMenuEvent *event)
{
    // Listeners build the menu. Accepting the event keeps the parent from showing one.
    Q_EMIT contextMenuRequested(event->globalPos());
    event->accept();
}

void RichTextEditor::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    // The layout follows the viewport only when no page width is set.
    if (m_pageWidth <= 0)
        applyLayoutWidth();
    applyTransform();
}
