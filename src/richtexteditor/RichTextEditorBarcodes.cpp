// The editor's barcodes: inserting, replacing the selected one, drawing it selected, and a
// double click on a picture or barcode.
#include "richtexteditor/RichTextEditor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include "richtexteditor/EditorTextItem.h"
#include "richtext/LabelBarcode.h"
#include "richtext/InlineObjectHandler.h"
#include "richtext/InlineObjects.h"

void RichTextEditor::insertBarcode(const Barcode &barcode)
{
    const EditScope scope(*this);
    nameStep(QStringLiteral("Insert Barcode"));
    if (m_readOnly)
        return;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    // The text attributes of the place, without what belonged to a picture or barcode there.
    const QTextCharFormat attributes = m_text.charFormat(m_text.attributes(cursor.charFormat()));
    InlineObjects::insert(cursor, attributes, LabelBarcodes::format(barcode));
    cursor.endEditBlock();
    setTextCursor(cursor);
    clearObjectFormatAtCaret();
    viewport()->update();
}

std::optional<Barcode> RichTextEditor::selectedBarcode() const
{
    const QTextCursor cursor = textCursor();
    if (cursor.selectionEnd() - cursor.selectionStart() != 1)
        return std::nullopt;
    return LabelBarcodes::fromFormat(objectFormatAt(cursor.selectionStart()));
}

void RichTextEditor::replaceSelectedBarcode(const Barcode &barcode)
{
    const EditScope scope(*this);
    nameStep(QStringLiteral("Change Barcode"));
    const std::optional<Barcode> selected = selectedBarcode();
    if (m_readOnly || !selected || *selected == barcode)
        return;
    QTextCursor cursor = textCursor();
    cursor.mergeCharFormat(LabelBarcodes::format(barcode)); // one step of the undo stack
    setTextCursor(cursor);
    viewport()->update();
}

std::optional<QSize> RichTextEditor::objectSizeTwips(int position) const
{
    return InlineObjects::sizeTwips(objectFormatAt(position));
}

// The barcode as it prints (or its placeholder), not tinted by the selection's colour, in a
// dashed outline; barcodes have no handles, their size comes from their settings.
bool RichTextEditor::drawSelectedBarcode(QPainter &painter)
{
    if (!selectedBarcode())
        return false;
    const int position = textCursor().selectionStart();
    const QRectF shown = objectSceneRect(position);
    if (shown.isEmpty())
        return true;
    painter.save();
    painter.fillRect(shown, Qt::white);
    InlineObjectHandler::instance().drawObject(&painter, shown, &m_text.document(), position, objectFormatAt(position));
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen outline(QColor(0, 84, 166));
    outline.setCosmetic(true);
    outline.setStyle(Qt::DashLine);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(shown);
    painter.restore();
    return true;
}

void RichTextEditor::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_readOnly) {
        const int position = objectAt(mapToScene(event->position().toPoint()));
        if (position >= 0) {
            QTextCursor cursor = textCursor();
            cursor.setPosition(position);
            cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
            setTextCursor(cursor);
            viewport()->update();
            event->accept();
            Q_EMIT objectDoubleClicked();
            return;
        }
    }
    QGraphicsView::mouseDoubleClickEvent(event);
}
