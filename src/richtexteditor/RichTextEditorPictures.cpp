// The editor's pictures: inserting, pasting, selecting by a click, the corner handles
// and resizing; selecting a barcode by a click works alike.
#include "richtexteditor/RichTextEditor.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGraphicsTextItem>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "platform/QuillaneError.h"
#include "richtexteditor/EditorTextItem.h"
#include "richtext/LabelPicture.h"
#include "richtext/PictureDecoder.h"

namespace {

constexpr int HandleSize = 7;      // viewport pixels, the side of a corner handle
constexpr int HandleReach = 5;     // viewport pixels from a corner that still grab it
constexpr int MinimumSideTwips = 72; // 1/20 inch: a picture never becomes smaller
constexpr int FitReserveTwips = 30;  // what rounding to screen pixels may add to a line

qreal twipsToUnits(int twips)
{
    return twips * RichText::LayoutDpi / 1440.0;
}

int unitsToTwips(qreal units)
{
    return int(std::lround(units * 1440.0 / RichText::LayoutDpi));
}

QList<QPointF> corners(const QRectF &rect)
{
    return {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
}

} // namespace

QTextCharFormat RichTextEditor::objectFormatAt(int position) const
{
    const QTextDocument &document = m_text.document();
    if (position < 0 || position >= document.characterCount() - 1
        || document.characterAt(position) != QChar::ObjectReplacementCharacter)
        return {};
    const QTextBlock block = document.findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid() && position >= fragment.position()
            && position < fragment.position() + fragment.length())
            return fragment.charFormat();
    }
    return {};
}

int RichTextEditor::textWidthTwips() const
{
    return unitsToTwips(layoutWidthUnits());
}

int RichTextEditor::textHeightTwips() const
{
    if (m_pageHeight > 0)
        return qMax(1, m_pageHeight - m_marginTop - m_marginBottom);
    return unitsToTwips(viewport()->height() / viewScale());
}

// A picture larger than the label would only be refused; it comes in made smaller, with
// its proportions kept, to the text's width and to the label's height less the depth of
// the line's letters below the baseline it stands on, so that text typed beside it fits.
LabelPicture RichTextEditor::fittedPicture(LabelPicture picture) const
{
    if (!picture.isValid())
        return picture;
    const QFontMetricsF metrics(textCursor().charFormat().font(), viewport());
    const qreal below = metrics.descent() + qMax<qreal>(0, metrics.leading());
    const int reserve = int(std::ceil(below * 1440.0 / qMax(1, viewport()->logicalDpiY()))) + FitReserveTwips;
    const int width = textWidthTwips();
    const int height = qMax(MinimumSideTwips, textHeightTwips() - reserve);
    const double scale = std::min({1.0, double(width) / picture.widthTwips, double(height) / picture.heightTwips});
    if (scale < 1.0) {
        picture.widthTwips = qMax(1, int(std::floor(picture.widthTwips * scale)));
        picture.heightTwips = qMax(1, int(std::floor(picture.heightTwips * scale)));
    }
    return picture;
}

void RichTextEditor::insertPicture(const LabelPicture &given)
{
    const EditScope scope(*this);
    nameStep(QStringLiteral("Insert Picture"));
    if (m_readOnly || !given.isValid())
        return;
    const LabelPicture picture = fittedPicture(given);
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    LabelPictures::insert(cursor, picture);
    cursor.endEditBlock();
    setTextCursor(cursor);
    clearObjectFormatAtCaret();
    viewport()->update();
}

std::optional<LabelPicture> RichTextEditor::selectedPicture() const
{
    const QTextCursor cursor = textCursor();
    if (cursor.selectionEnd() - cursor.selectionStart() != 1)
        return std::nullopt;
    return LabelPictures::fromFormat(objectFormatAt(cursor.selectionStart()));
}

void RichTextEditor::resizeSelectedPicture(int widthTwips, int heightTwips)
{
    const EditScope scope(*this);
    nameStep(QStringLiteral("Picture Size"));
    std::optional<LabelPicture> picture = selectedPicture();
    if (m_readOnly || !picture || widthTwips <= 0 || heightTwips <= 0)
        return;
    if (picture->widthTwips == widthTwips && picture->heightTwips == heightTwips)
        return;
    picture->widthTwips = widthTwips;
    picture->heightTwips = heightTwips;
    QTextCursor cursor = textCursor();
    cursor.mergeCharFormat(LabelPictures::format(*picture)); // one step of the undo stack
    setTextCursor(cursor);
    viewport()->update();
}

QRectF RichTextEditor::objectSceneRect(int position) const
{
    const std::optional<QSize> twips = objectSizeTwips(position);
    if (!twips)
        return {};
    m_text.layOut(layoutWidthUnits());
    const QTextBlock block = m_text.document().findBlock(position);
    const QTextLayout *layout = block.layout();
    const int inBlock = position - block.position();
    const QTextLine line = layout ? layout->lineForTextPosition(inBlock) : QTextLine();
    if (!line.isValid())
        return {};
    const QSizeF size(twipsToUnits(twips->width()), twipsToUnits(twips->height()));
    // An inline object stands on the baseline.
    const QPointF topLeft(line.cursorToX(inBlock), line.y() + line.ascent() - size.height());
    return m_item->mapRectToScene(QRectF(layout->position() + topLeft, size));
}

QRect RichTextEditor::selectedPictureRect() const
{
    if (!selectedPicture())
        return {};
    return mapFromScene(objectSceneRect(textCursor().selectionStart())).boundingRect();
}

int RichTextEditor::objectAt(const QPointF &scenePoint) const
{
    m_text.layOut(layoutWidthUnits());
    const QPointF point = m_item->mapFromScene(scenePoint);
    const int position = m_text.document().documentLayout()->hitTest(point, Qt::FuzzyHit);
    for (const int candidate : {position, position - 1}) {
        if (objectSceneRect(candidate).contains(scenePoint))
            return candidate;
    }
    return -1;
}

int RichTextEditor::handleAt(const QPoint &viewportPoint) const
{
    if (m_readOnly)
        return -1;
    const QRect rect = selectedPictureRect();
    if (rect.isEmpty())
        return -1;
    const QList<QPointF> points = corners(QRectF(rect).adjusted(0, 0, 1, 1));
    for (int corner = 0; corner < points.size(); ++corner) {
        const QPointF distance = points[corner] - QPointF(viewportPoint);
        if (qAbs(distance.x()) <= HandleReach && qAbs(distance.y()) <= HandleReach)
            return corner;
    }
    return -1;
}

// A press on a corner handle of the selected picture starts resizing it; a press on a
// picture or a barcode selects it. Returns true when the press is taken.
bool RichTextEditor::startPictureDrag(QMouseEvent *event)
{
    if (event->modifiers() & Qt::ShiftModifier)
        return false;
    const QPoint point = event->position().toPoint();
    const int corner = event->button() == Qt::LeftButton ? handleAt(point) : -1;
    if (corner >= 0) {
        const QRectF rect = objectSceneRect(textCursor().selectionStart());
        m_pictureDrag.active = true;
        m_pictureDrag.corner = corner;
        m_pictureDrag.anchor = corners(rect)[(corner + 2) % 4];
        m_pictureDrag.startSize = rect.size();
        m_pictureDrag.size = rect.size();
        event->accept();
        return true;
    }
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return false;
    const int position = objectAt(mapToScene(point));
    if (position < 0)
        return false;
    QTextCursor cursor = textCursor();
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    viewport()->update();
    event->accept();
    return true;
}

// The size follows the pointer with the picture's proportions kept: the side the pointer
// stretches more decides, within the text's width and a smallest size.
void RichTextEditor::dragPicture(const QPointF &scenePoint)
{
    const QSizeF start = m_pictureDrag.startSize;
    if (start.isEmpty())
        return;
    const QPointF reach = scenePoint - m_pictureDrag.anchor;
    qreal scale = qMax(qAbs(reach.x()) / start.width(), qAbs(reach.y()) / start.height());
    const qreal smallest = twipsToUnits(MinimumSideTwips) / qMin(start.width(), start.height());
    scale = qBound(smallest, scale, qMax(smallest, layoutWidthUnits() / start.width()));
    m_pictureDrag.size = start * scale;
    viewport()->update();
}

void RichTextEditor::finishPictureDrag()
{
    m_pictureDrag.active = false;
    const QSizeF size = m_pictureDrag.size;
    viewport()->update();
    if (size == m_pictureDrag.startSize)
        return;
    resizeSelectedPicture(qMax(1, unitsToTwips(size.width())), qMax(1, unitsToTwips(size.height())));
}

void RichTextEditor::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pictureDrag.active) {
        dragPicture(mapToScene(event->position().toPoint()));
        event->accept();
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        const int corner = handleAt(event->position().toPoint());
        if (corner < 0)
            viewport()->setCursor(Qt::IBeamCursor);
        else
            viewport()->setCursor(corner % 2 == 0 ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    }
    QGraphicsView::mouseMoveEvent(event);
}

// The handles of the selected picture, a constant size on the screen at every zoom, around
// the picture drawn without the selection's tint; while a corner is dragged, the outline
// of the size the picture will take.
void RichTextEditor::drawForeground(QPainter *painter, const QRectF &)
{
    if (m_readOnly || drawSelectedBarcode(*painter))
        return;
    const std::optional<LabelPicture> picture = selectedPicture();
    if (!picture)
        return;
    const QRectF shown = objectSceneRect(textCursor().selectionStart());
    QRectF rect = shown;
    if (m_pictureDrag.active) {
        const QPointF anchor = m_pictureDrag.anchor;
        const QSizeF size = m_pictureDrag.size;
        const int corner = m_pictureDrag.corner;
        const qreal left = (corner == 0 || corner == 3) ? anchor.x() - size.width() : anchor.x();
        const qreal top = (corner == 0 || corner == 1) ? anchor.y() - size.height() : anchor.y();
        rect = QRectF(QPointF(left, top), size);
    }
    const qreal pixel = 1.0 / transform().m11();
    painter->save();
    // The picture itself as it prints, not tinted by the selection's colour.
    const QImage image = picture->image();
    if (!image.isNull()) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter->fillRect(shown, Qt::white);
        painter->drawImage(shown, image);
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
    QPen outline(QColor(0, 84, 166));
    outline.setCosmetic(true);
    outline.setStyle(Qt::DashLine);
    painter->setPen(outline);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    outline.setStyle(Qt::SolidLine);
    painter->setPen(outline);
    painter->setBrush(Qt::white);
    const qreal side = HandleSize * pixel;
    // Handles at the label's edge are moved inside it, where they can be seen.
    const QRectF page = sceneRect();
    for (const QPointF &corner : corners(rect)) {
        QRectF handle(corner - QPointF(side / 2, side / 2), QSizeF(side, side));
        handle.moveLeft(qBound(page.left(), handle.left(), page.right() - side - pixel));
        handle.moveTop(qBound(page.top(), handle.top(), page.bottom() - side - pixel));
        painter->drawRect(handle);
    }
    painter->restore();
}

bool RichTextEditor::pasteImage(const QMimeData &mime)
{
    const QSize label(textWidthTwips(), textHeightTwips());
    // The image Qt makes of a JPEG ignores its EXIF orientation: a photograph lying on its
    // side is taken from its bytes, upright. Other images come as Qt makes them, so a
    // lossless copy a program offers beside its JPEG is preferred.
    const QByteArray jpeg = mime.data(QStringLiteral("image/jpeg"));
    if (PictureDecoder::isTurned(jpeg)) {
        try {
            insertPicture(LabelPicture::fromFileBytes(jpeg, QString(), label));
            return true;
        } catch (const QuillaneError &) {
            // Beyond the limits: the image below, as it is.
        }
    }
    if (!mime.hasImage())
        return false;
    const QImage image = qvariant_cast<QImage>(mime.imageData());
    if (image.isNull())
        return false;
    insertPicture(LabelPicture::fromImage(image, label));
    return true;
}

// After a picture or barcode the caret's format is the object's; what is typed there takes
// the text attributes only.
void RichTextEditor::clearObjectFormatAtCaret()
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection() || objectFormatAt(cursor.position() - 1).objectType() == QTextFormat::NoObject)
        return;
    cursor.setCharFormat(m_text.charFormat(m_text.attributes(cursor.charFormat())));
    m_item->setTextCursor(cursor);
}
