/*
 * Shows one RichText as an editable label page: a graphics view scales a single text item, whose
 * document is the RichText's own, from layout units to screen pixels by the screen's dots per inch
 * and the zoom. Every change of page size, margins, ppi or viewport size goes through
 * ApplyLayoutWidth, which sets the line width, and ApplyTransform, which sets the scale and the
 * page rectangle. Editing calls run inside an EditScope so that Changed is emitted once, after the
 * outermost edit ends, while CaretMoved follows each caret move. Copy and paste carry RTF through
 * RtfWriter and RtfReader, with plain text beside it.
 */
#include "richtext/RichTextEditor.h"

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
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

// The text item without the focus frame a graphics text item draws around itself.
// It also answers clicks anywhere on the page, below the last line included, so that
// such a click moves the caret as it would in a text box.
class EditorTextItem final : public QGraphicsTextItem
{
public:
    using QGraphicsTextItem::QGraphicsTextItem;

    // Bounds may only change after prepareGeometryChange, so the scene drops what it holds of the
    // old bounds; an equal size skips both steps.
    void SetPageSize(const QSizeF &size)
    {
        if (size != m_pageSize) {
            prepareGeometryChange();
            m_pageSize = size;
        }
    }

    QRectF boundingRect() const override
    {
        // The text's own rectangle joined with the page, so the item, and with it the caret, is
        // hit by clicks below the last line.
        return QGraphicsTextItem::boundingRect().united(QRectF(QPointF(0, 0), m_pageSize));
    }

    QPainterPath shape() const override
    {
        // Hit testing follows this whole rectangle rather than the outline of the text.
        QPainterPath path;
        path.addRect(boundingRect());
        return path;
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override
    {
        // A copy of the option is changed, so the caller's option keeps its state flags.
        QStyleOptionGraphicsItem plain(*option);
        plain.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
        QGraphicsTextItem::paint(painter, &plain, widget);
    }

private:
    // Page size in layout units, set by ApplyTransform; default-constructed until first set.
    QSizeF m_pageSize;
};

namespace {
bool IsUndoKey(const QKeyEvent *event)
{
    // The platform's undo key, or Ctrl+Z even where the platform binds undo to something else.
    return event->matches(QKeySequence::Undo)
           || event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Z);
}

bool IsRedoKey(const QKeyEvent *event)
{
    // Ctrl+Shift+Z also counts as redo, next to the platform's own redo key.
    return event->matches(QKeySequence::Redo)
           || event->keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

// Three names for the same RTF bytes, all set together on copy and tried in this order on paste.
const QString RtfClipboardFormat = QStringLiteral("Rich Text Format");
const QString RtfMimeType = QStringLiteral("text/rtf");
const QString RtfApplicationMimeType = QStringLiteral("application/rtf");
// Passed to SetPageSizeAndMargins for a field that is to stay as it is.
constexpr int KeepValue = -1000;
} // namespace

RichTextEditor::RichTextEditor(QWidget *parent)
    : QGraphicsView(parent)
    , m_scene(std::make_unique<QGraphicsScene>())
{
    // Scroll bars are off and both anchors are none, so the scale set by ApplyTransform works from
    // the scene origin and the page stays at the view's top-left corner.
    setFrameShape(QFrame::NoFrame);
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
    // Without a primary screen m_screenPpi keeps its initial value.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_screenPpi = screen->logicalDotsPerInchY();

    // The scene takes ownership of the item through addItem; the editor keeps only the pointer.
    m_item = new EditorTextItem();
    m_item->setAcceptDrops(false);
    m_item->setPos(0, 0);
    m_item->setDefaultTextColor(Qt::black);
    m_scene->addItem(m_item);
    AttachDocument();
    ApplyTransform();
}

RichTextEditor::~RichTextEditor() = default;

// Binds the item to m_text's current document and restores the read-only state, the layout width
// and a caret at the start. SetText removes this connection before replacing the document, so each
// document is connected to the editor once.
void RichTextEditor::AttachDocument()
{
    QTextDocument &document = m_text.Document();
    m_item->setDocument(&document);
    m_text.PrepareDocument();
    document.setUndoRedoEnabled(!m_readOnly);
    m_item->setTextInteractionFlags(m_readOnly ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                               : Qt::TextEditorInteraction);
    connect(&document, &QTextDocument::contentsChanged, this, &RichTextEditor::OnContentsChanged);
    ApplyLayoutWidth();
    QTextCursor cursor(&document);
    m_item->setTextCursor(cursor);
}

void RichTextEditor::SetText(const RichText &text)
{
    RichText copy(text);
    // The item is moved onto the copy's document before m_text is replaced, so it is not left on
    // the document being overwritten; AttachDocument then hands it m_text's own document.
    m_item->setDocument(&copy.Document());
    // Drops every connection from the old document to this editor, so the connect in
    // AttachDocument does not stack up.
    disconnect(&m_text.Document(), nullptr, this, nullptr);
    m_text = std::move(copy);
    AttachDocument();
    ApplyTransform();
}

RichText RichTextEditor::Text() const
{
    return m_text;
}

bool RichTextEditor::IsEmpty() const
{
    return m_text.IsEmpty();
}

void RichTextEditor::SetReadOnly(bool readOnly)
{
    // Read-only keeps selection by mouse and keyboard but turns off editing and the undo stack.
    m_readOnly = readOnly;
    m_text.Document().setUndoRedoEnabled(!readOnly);
    m_item->setTextInteractionFlags(readOnly ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                             : Qt::TextEditorInteraction);
}

void RichTextEditor::SetZooming(int percent)
{
    // Clamped to 10 through 500 percent: 700 becomes 500, 0 becomes 10.
    m_zoom = qBound(10, percent, 500);
    ApplyTransform();
}

void RichTextEditor::SetScreenPpi(qreal ppi)
{
    // A ppi of 0 or below keeps the old value, yet layout and scale are still refreshed.
    if (ppi > 0)
        m_screenPpi = ppi;
    ApplyLayoutWidth();
    ApplyTransform();
}

qreal RichTextEditor::Scale() const
{
    // Screen pixels per layout unit: doubling the zoom doubles it, and at 100 percent it is 1 when
    // the screen ppi equals LayoutDpi.
    return m_screenPpi * m_zoom / 100.0 / RichText::LayoutDpi;
}

qreal RichTextEditor::LayoutWidthUnits() const
{
    // Page and margins are in twips, 1440 per inch: a 12240-twip page with 1440-twip margins
    // leaves 9360 twips, 6.5 inches, so 6.5 times LayoutDpi units. Without a page width the line
    // is as wide as the viewport in layout units; either way at least 1.
    if (m_pageWidth > 0)
        return qMax<qreal>(1.0, (m_pageWidth - m_marginLeft - m_marginRight) * RichText::LayoutDpi / 1440.0);
    return qMax<qreal>(1.0, viewport()->width() / Scale());
}

void RichTextEditor::ApplyLayoutWidth()
{
    // The item and m_text are given the same line width, so heights measured through m_text use
    // the lines shown.
    m_item->setTextWidth(LayoutWidthUnits());
    m_text.LayOut(LayoutWidthUnits());
}

void RichTextEditor::ApplyTransform()
{
    // For the caret width below: at scale 0.25 the caret is 4 units, one screen pixel; from scale
    // 1 up it stays at 1 unit and widens with the zoom.
    const qreal scale = Scale();
    setTransform(QTransform::fromScale(scale, scale));
    // A caret about one screen pixel wide at any zoom.
    m_text.Document().documentLayout()->setProperty("cursorWidth", qMax(1, qRound(1.0 / scale)));
    // A fixed page height in twips, otherwise the viewport height in layout units.
    const qreal height = m_pageHeight > 0 ? m_pageHeight * RichText::LayoutDpi / 1440.0
                                          : viewport()->height() / scale;
    const QRectF page(0, 0, LayoutWidthUnits(), qMax<qreal>(1.0, height));
    // The scene rectangle is the page; the item gets the same size so a click anywhere on the page
    // reaches the text.
    setSceneRect(page);
    m_item->SetPageSize(page.size());
    viewport()->update();
}

void RichTextEditor::ClearText()
{
    // m_silent keeps Clear from emitting Changed.
    m_silent = true;
    m_text.Clear();
    m_silent = false;
    QTextCursor cursor(&m_text.Document());
    // The emptied document's caret takes the default character format, so the first typed text
    // uses it.
    cursor.setCharFormat(m_text.DefaultCharFormat());
    m_item->setTextCursor(cursor);
    Q_EMIT CaretMoved();
}

void RichTextEditor::InsertTextAtCaret(const QByteArray &text)
{
    const EditScope scope(*this);
    const CharAttributes attributes = InsertionAttributes();
    // Bytes in a symbol font map one to one onto code points 0 to 255; other fonts are read as
    // Windows-1252. The overload's own scope is nested in this one, so only this outer scope emits
    // Changed.
    if (m_text.IsSymbolFont(attributes.fontNumber))
        InsertTextAtCaret(QString::fromLatin1(text));
    else
        InsertTextAtCaret(CharsetCodec::DecodeWindows1252(text));
}

void RichTextEditor::InsertTextAtCaret(const QString &text)
{
    const EditScope scope(*this);
    // Read-only or empty text leaves the document untouched.
    if (m_readOnly || text.isEmpty())
        return;
    QTextCursor cursor = Cursor();
    const QTextCharFormat format = cursor.charFormat();
    QString plain = text;
    // Carriage returns are dropped, so a CR LF pair leaves only the line feed.
    plain.remove(QLatin1Char('\r'));
    // The caret's format is passed explicitly so the inserted text takes the format current at the
    // caret.
    cursor.insertText(plain, format);
    SetCursor(cursor);
}

void RichTextEditor::SelectAll()
{
    QTextCursor cursor = Cursor();
    cursor.select(QTextCursor::Document);
    SetCursor(cursor);
}

void RichTextEditor::SetSelectionLength(int length)
{
    QTextCursor cursor = Cursor();
    const int start = cursor.selectionStart();
    // The end stops at characterCount minus 1, the last caret position before the document's final
    // paragraph mark: with "abc" (4 characters), start 1 and length 10 give end 3.
    const int end = qBound(0, start + qMax(0, length), m_text.Document().characterCount() - 1);
    cursor.setPosition(start);
    // Zero or a negative length leaves a bare caret at the selection's start.
    if (length > 0)
        cursor.setPosition(end, QTextCursor::KeepAnchor);
    SetCursor(cursor);
}

void RichTextEditor::ReformatAndRepaint()
{
    // Marking the whole content dirty makes the layout redo every block, not just edited ones.
    m_text.Document().markContentsDirty(0, m_text.Document().characterCount());
    ApplyLayoutWidth();
    ApplyTransform();
}

void RichTextEditor::CopySelectionToClipboard()
{
    const QTextCursor cursor = Cursor();
    if (!cursor.hasSelection())
        return;
    // The whole text is copied and then cut down to the selection, so the fragment still carries
    // everything RtfWriter reads from a RichText.
    RichText selected(m_text);
    QTextCursor trim(&selected.Document());
    // The tail goes first, as removing the head first would shift the selection end: for a
    // selection 3 to 7 of 10 characters, 7 to the end is removed, then 0 to 3, leaving the four
    // selected characters.
    trim.setPosition(cursor.selectionEnd());
    trim.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    trim.removeSelectedText();
    trim.setPosition(0);
    trim.setPosition(cursor.selectionStart(), QTextCursor::KeepAnchor);
    trim.removeSelectedText();
    const QByteArray rtf = RtfWriter::Write(selected);
    auto mime = std::make_unique<QMimeData>();
    mime->setData(RtfClipboardFormat, rtf);
    mime->setData(RtfMimeType, rtf);
    mime->setData(RtfApplicationMimeType, rtf);
    mime->setText(selected.PlainText());
    // The clipboard takes ownership of the mime data, hence release.
    QGuiApplication::clipboard()->setMimeData(mime.release());
}

void RichTextEditor::CutSelectionToClipboard()
{
    const EditScope scope(*this);
    if (m_readOnly)
        return;
    QTextCursor cursor = Cursor();
    if (!cursor.hasSelection())
        return;
    CopySelectionToClipboard();
    // Removed only after the copy, which reads the selection.
    cursor.removeSelectedText();
    SetCursor(cursor);
}

void RichTextEditor::PasteFromClipboard()
{
    const EditScope scope(*this);
    if (m_readOnly)
        return;
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (mime == nullptr)
        return;
    // The first format present that reads without an exception is inserted; a failed read moves on
    // to the next name, and plain text comes last.
    for (const QString &format : {RtfClipboardFormat, RtfMimeType, RtfApplicationMimeType}) {
        if (mime->hasFormat(format)) {
            try {
                InsertRichText(RtfReader::Read(mime->data(format)));
                return;
            } catch (const std::exception &) {
                // Unreadable RTF: fall back to the plain text below.
            }
        }
    }
    if (mime->hasText())
        InsertTextAtCaret(mime->text());
}

void RichTextEditor::Undo()
{
    const EditScope scope(*this);
    if (m_readOnly)
        return;
    QTextCursor cursor = Cursor();
    // undo moves the passed cursor to the undone change, which then becomes the caret.
    m_text.Document().undo(&cursor);
    SetCursor(cursor);
}

void RichTextEditor::Redo()
{
    const EditScope scope(*this);
    if (m_readOnly)
        return;
    QTextCursor cursor = Cursor();
    m_text.Document().redo(&cursor);
    SetCursor(cursor);
}

void RichTextEditor::InsertRichText(const RichText &pasted)
{
    const EditScope scope(*this);
    QTextCursor cursor = Cursor();
    // One edit block, so the whole paste is a single undo step.
    cursor.beginEditBlock();
    bool firstBlock = true;
    for (QTextBlock block = pasted.Document().begin(); block.isValid(); block = block.next()) {
        // The first pasted paragraph joins the caret's paragraph; each later one opens a new block
        // with its pasted block format and the caret's character format.
        if (!firstBlock)
            cursor.insertBlock(block.blockFormat(), cursor.charFormat());
        firstBlock = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QTextCharFormat format = fragment.charFormat();
            // Font and colour numbers belong to the pasted text's tables, so each goes back to a
            // font name or a colour and is mapped into this text's own numbering.
            const CharAttributes source = pasted.Attributes(format);
            const int font = m_text.AddFont(pasted.FontName(source.fontNumber),
                                            pasted.IsSymbolFont(source.fontNumber));
            const int colour = m_text.ColourNumber(pasted.PaletteColour(source.textColor));
            format.setFontFamilies(QStringList{m_text.FontName(font)});
            format.setProperty(RichText::FontNumberProperty, font);
            format.setProperty(RichText::TextColourProperty, colour);
            // Only a background number above 0 is mapped into this text's colours.
            if (source.backgroundColor > 0)
                format.setProperty(RichText::BackgroundColourProperty,
                                   m_text.ColourNumber(pasted.PaletteColour(source.backgroundColor)));
            cursor.insertText(fragment.text(), format);
        }
    }
    cursor.endEditBlock();
    SetCursor(cursor);
}

CharAttributes RichTextEditor::InsertionAttributes() const
{
    return m_text.Attributes(Cursor().charFormat());
}

void RichTextEditor::SetInsertionAttributes(const CharAttributes &attributes)
{
    const EditScope scope(*this);
    if (m_readOnly)
        return;
    QTextCursor cursor = Cursor();
    const QTextCharFormat format = m_text.CharFormat(attributes);
    cursor.setCharFormat(format);
    // An empty paragraph, length 1 with only its separator, also gets the format as its block
    // character format, so the format stays with that paragraph.
    if (!cursor.hasSelection() && cursor.block().length() == 1)
        cursor.setBlockCharFormat(format);
    SetCursor(cursor);
}

void RichTextEditor::SetAlignment(Qt::Alignment alignment)
{
    const EditScope scope(*this);
    if (m_readOnly)
        return;
    QTextCursor cursor = Cursor();
    QTextBlockFormat format;
    format.setAlignment(alignment);
    // Merging changes only the alignment, keeping indents and other block settings, in every
    // paragraph the selection touches.
    cursor.mergeBlockFormat(format);
    SetCursor(cursor);
}

Qt::Alignment RichTextEditor::CurrentAlignment() const
{
    // Vertical flags are masked off, leaving the horizontal alignment only.
    return Cursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

int RichTextEditor::FontNumberForName(const QString &name)
{
    return m_text.FontNumberForName(name);
}

QColor RichTextEditor::PaletteColour(int number) const
{
    return m_text.PaletteColour(number);
}

int RichTextEditor::CaretPosition() const
{
    return Cursor().position();
}

void RichTextEditor::SetCaretPosition(int position)
{
    QTextCursor cursor = Cursor();
    // Clamped to 0 through characterCount minus 1: minus 5 gives 0.
    cursor.setPosition(qBound(0, position, m_text.Document().characterCount() - 1));
    SetCursor(cursor);
}

void RichTextEditor::CaretToStart()
{
    SetCaretPosition(0);
}

int RichTextEditor::FormattedTextHeight() const
{
    const qreal bottom = m_text.LayOut(LayoutWidthUnits());
    // Lays the text out again at the current width and turns its bottom into pixels; the 1e-6
    // keeps a product such as 20.0000001 from rounding up to 21.
    return int(std::ceil(bottom * Scale() - 1e-6));
}

void RichTextEditor::SetPageSizeAndMargins(int left, int right, int top, int bottom, int width,
                                           int height)
{
    const EditScope scope(*this);
    if (m_readOnly)
        return;
    // Values are twips; KeepValue leaves a field unchanged and any other value below 0 becomes 0,
    // so minus 20 sets 0.
    auto keep = [](int &field, int value) {
        if (value != KeepValue)
            field = qMax(0, value);
    };
    keep(m_marginLeft, left);
    keep(m_marginRight, right);
    keep(m_marginTop, top);
    keep(m_marginBottom, bottom);
    keep(m_pageWidth, width);
    keep(m_pageHeight, height);
    ApplyLayoutWidth();
    ApplyTransform();
}

void RichTextEditor::SetParagraphIndents(int firstIndent, int leftIndent, int rightIndent)
{
    const EditScope scope(*this);
    if (m_readOnly)
        return;
    QTextCursor cursor = Cursor();
    QTextBlockFormat format;
    // Indents come in twips: 720 twips, half an inch, becomes LayoutDpi / 2 units. Only the three
    // indents are merged into the paragraphs under the selection.
    const qreal unitsPerTwip = RichText::LayoutDpi / 1440.0;
    format.setTextIndent(firstIndent * unitsPerTwip);
    format.setLeftMargin(leftIndent * unitsPerTwip);
    format.setRightMargin(rightIndent * unitsPerTwip);
    cursor.mergeBlockFormat(format);
    SetCursor(cursor);
}

void RichTextEditor::SetKeyPressHook(std::function<bool(QKeyEvent *)> hook)
{
    // The hook sees keys first in keyPressEvent, and Tab and Backtab in event; returning true
    // consumes the key.
    m_keyPressHook = std::move(hook);
}

QTextCursor RichTextEditor::Cursor() const
{
    return m_item->textCursor();
}

void RichTextEditor::SetCursor(const QTextCursor &cursor)
{
    m_item->setTextCursor(cursor);
    // Every caret change made through the editor ends in CaretMoved.
    Q_EMIT CaretMoved();
}

// Changed() is held back until the edit that caused it is complete: a listener may
// replace the whole text (a refused change), which must not happen while the document is
// still inside the edit.
RichTextEditor::EditScope::EditScope(RichTextEditor &editor)
    : m_editor(editor)
{
    ++m_editor.m_editDepth;
}

RichTextEditor::EditScope::~EditScope()
{
    // Only the outermost scope emits, and only if a change came in; the flag is cleared before the
    // emit, so edits a listener makes are not folded into this change.
    if (--m_editor.m_editDepth == 0 && m_editor.m_changePending) {
        m_editor.m_changePending = false;
        Q_EMIT m_editor.Changed();
    }
}

void RichTextEditor::OnContentsChanged()
{
    // Inside any EditScope the change is only noted; outside one it is emitted at once.
    if (m_silent)
        return;
    if (m_editDepth > 0)
        m_changePending = true;
    else
        Q_EMIT Changed();
}

bool RichTextEditor::event(QEvent *event)
{
    // The scope covers every event, so edits the text item makes while handling input also emit
    // Changed only once the event is done.
    const EditScope scope(*this);
    if (event->type() == QEvent::ShortcutOverride) {
        // The label's own undo and redo, whatever the window's keys.
        auto *key = static_cast<QKeyEvent *>(event);
        if (IsUndoKey(key) || IsRedoKey(key)) {
            // Accepting the override keeps window shortcuts from taking these keys, so they arrive
            // as key presses at keyPressEvent.
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Tab and Backtab reach the hook here, before focus handling takes them.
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
    // A hook that returns true takes the key before any built-in handling.
    if (m_keyPressHook && m_keyPressHook(event)) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        CopySelectionToClipboard();
    } else if (event->matches(QKeySequence::Cut)) {
        CutSelectionToClipboard();
    } else if (event->matches(QKeySequence::Paste)) {
        PasteFromClipboard();
    } else if (IsUndoKey(event)) {
        Undo();
    } else if (IsRedoKey(event)) {
        Redo();
    } else {
        // Every other key goes to the text item through the view; CaretMoved follows since the key
        // may have moved the caret.
        QGraphicsView::keyPressEvent(event);
        Q_EMIT CaretMoved();
        return;
    }
    event->accept();
}

void RichTextEditor::mousePressEvent(QMouseEvent *event)
{
    // Pressing inside the selection would start dragging the text away; labels take no
    // drag and drop, so the press places the caret there instead.
    QTextCursor cursor = Cursor();
    if (event->button() == Qt::LeftButton && cursor.hasSelection()
        && !(event->modifiers() & Qt::ShiftModifier)) {
        // View to scene to item coordinates; FuzzyHit yields the nearest position even between
        // characters.
        const QPointF point = m_item->mapFromScene(mapToScene(event->position().toPoint()));
        const int position = m_text.Document().documentLayout()->hitTest(point, Qt::FuzzyHit);
        // A press outside the selection is left to the item, which starts a new selection there.
        if (position >= cursor.selectionStart() && position <= cursor.selectionEnd()) {
            cursor.setPosition(position);
            SetCursor(cursor);
        }
    }
    QGraphicsView::mousePressEvent(event);
}

void RichTextEditor::mouseReleaseEvent(QMouseEvent *event)
{
    QGraphicsView::mouseReleaseEvent(event);
    // Clicked comes before CaretMoved, once the item has placed the caret.
    Q_EMIT Clicked();
    Q_EMIT CaretMoved();
}

void RichTextEditor::focusInEvent(QFocusEvent *event)
{
    QGraphicsView::focusInEvent(event);
    // Gives key focus to the text item inside the scene, so typing reaches it.
    m_scene->setFocusItem(m_item);
    Q_EMIT Entered();
}

void RichTextEditor::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu is left to listeners; accepting keeps the base view from handling the event.
    Q_EMIT ContextMenuRequested(event->globalPos());
    event->accept();
}

void RichTextEditor::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    // With a fixed page width the line width does not depend on the viewport; the transform is
    // always redone, as the page height may.
    if (m_pageWidth <= 0)
        ApplyLayoutWidth();
    ApplyTransform();
}
