#include "richtext/LabelPictureHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextDocument>

#include "richtext/LabelPicture.h"
#include "richtext/PictureDecoder.h"
#include "richtext/RichText.h"

namespace {

// A screen copy is worth making when the original is this much larger than the device
// area it covers; smooth drawing samples too few pixels of a picture shrunk more.
constexpr qreal ShrinkWorthACopy = 1.5;

bool isScreen(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    const QPaintEngine *engine = painter.paintEngine();
    return device != nullptr && engine != nullptr && device->devType() != QInternal::Printer
        && engine->type() == QPaintEngine::Raster;
}

} // namespace

LabelPictureHandler &LabelPictureHandler::instance()
{
    // Documents come and go; the handler stays for the whole run (documents only keep a
    // pointer to it).
    static LabelPictureHandler *handler = new LabelPictureHandler;
    return *handler;
}

QSizeF LabelPictureHandler::intrinsicSize(QTextDocument *document, int, const QTextFormat &format)
{
    const std::optional<LabelPicture> picture = LabelPictures::fromFormat(format);
    if (!picture)
        return QSizeF();
    // Label documents are laid out on a device of RichText::LayoutDpi.
    qreal dpi = RichText::LayoutDpi;
    if (document != nullptr && document->documentLayout() != nullptr) {
        if (const QPaintDevice *device = document->documentLayout()->paintDevice())
            dpi = device->logicalDpiY();
    }
    return QSizeF(picture->widthTwips * dpi / 1440.0, picture->heightTwips * dpi / 1440.0);
}

void LabelPictureHandler::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                                     const QTextFormat &format)
{
    const std::optional<LabelPicture> picture = LabelPictures::fromFormat(format);
    if (!picture || painter == nullptr)
        return;
    QByteArray key = format.property(LabelPictures::KeyProperty).toByteArray();
    if (key.isEmpty())
        key = PictureDecoder::cacheKey(picture->bytes);
    QImage image = PictureDecoder::decoded(key, picture->bytes, picture->encoding);
    if (image.isNull())
        return;
    if (isScreen(*painter)) {
        // In device pixels, the device pixel ratio included.
        const QSize device = painter->deviceTransform().mapRect(rect).size().toSize();
        if (image.width() > device.width() * ShrinkWorthACopy || image.height() > device.height() * ShrinkWorthACopy)
            image = PictureDecoder::scaledForScreen(key, image, device);
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(rect, image);
    painter->restore();
}
