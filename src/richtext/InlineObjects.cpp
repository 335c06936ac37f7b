#include "richtext/InlineObjects.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>

#include "richtext/InlineObjectHandler.h"
#include "richtext/LabelBarcode.h"
#include "richtext/LabelPicture.h"

namespace InlineObjects {

std::optional<QSize> sizeTwips(const QTextFormat &format)
{
    if (const std::optional<LabelPicture> picture = LabelPictures::fromFormat(format))
        return QSize(picture->widthTwips, picture->heightTwips);
    // A barcode whose data do not fit keeps its place, so that the label's lines stay where
    // they will be once the data are right.
    if (const std::optional<Barcode> barcode = LabelBarcodes::fromFormat(format))
        return LabelBarcodes::displaySizeTwips(*barcode);
    return std::nullopt;
}

void insert(QTextCursor &cursor, const QTextCharFormat &attributes, const QTextCharFormat &object)
{
    QTextCharFormat merged = attributes;
    merged.merge(object);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), merged);
}

void registerHandler(QTextDocument &document)
{
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    InlineObjectHandler &handler = InlineObjectHandler::instance();
    for (const int objectType : {LabelPictures::ObjectType, LabelBarcodes::ObjectType}) {
        if (layout->handlerForObject(objectType) != &handler)
            layout->registerHandler(objectType, &handler);
    }
}

} // namespace InlineObjects
