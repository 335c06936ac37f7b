#include "richtext/InlineObjectHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextDocument>

#include "barcode/BarcodePainter.h"
#include "richtext/BarcodePlaceholder.h"
#include "richtext/InlineObjects.h"
#include "richtext/LabelBarcode.h"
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

void drawPicture(QPainter &painter, const QRectF &rect, const LabelPicture &picture, const QTextFormat &format)
{
    QByteArray key = format.property(LabelPictures::KeyProperty).toByteArray();
    if (key.isEmpty())
        key = PictureDecoder::cacheKey(picture.bytes);
    QImage image = PictureDecoder::decoded(key, picture.bytes, picture.encoding);
    if (image.isNull())
        return;
    if (isScreen(painter)) {
        // In device pixels, the device pixel ratio included.
        const QSize device = painter.deviceTransform().mapRect(rect).size().toSize();
        if (image.width() > device.width() * ShrinkWorthACopy || image.height() > device.height() * ShrinkWorthACopy)
            image = PictureDecoder::scaledForScreen(key, image, device);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(rect, image);
    painter.restore();
}

void drawBarcode(QPainter &painter, const QRectF &rect, const Barcode &barcode, const QTextDocument *document)
{
    const bool printing = document != nullptr && document->property(LabelBarcodes::PrinterOutputProperty).toBool();
    if (LabelBarcodes::isPlaceholder(barcode)) {
        // On paper the space stays blank: a box with a warning would be printed on every label.
        if (!printing)
            paintBarcodePlaceholder(painter, rect, barcode);
        return;
    }
    // Paper gets whole modules; a screen, at whatever zoom, the barcode in its place.
    if (const std::optional<BarcodeDrawing> drawing = LabelBarcodes::drawing(barcode))
        paintBarcode(painter, *drawing, rect, barcode.rotation, Qt::black,
                     printing ? BarcodeFit::WholeModules : BarcodeFit::FillTarget);
}

} // namespace

InlineObjectHandler &InlineObjectHandler::instance()
{
    // Documents come and go; the handler stays for the whole run (documents only keep a
    // pointer to it).
    static InlineObjectHandler *handler = new InlineObjectHandler;
    return *handler;
}

QSizeF InlineObjectHandler::intrinsicSize(QTextDocument *document, int, const QTextFormat &format)
{
    const std::optional<QSize> twips = InlineObjects::sizeTwips(format);
    if (!twips)
        return QSizeF();
    // Label documents are laid out on a device of RichText::LayoutDpi.
    qreal dpi = RichText::LayoutDpi;
    if (document != nullptr && document->documentLayout() != nullptr) {
        if (const QPaintDevice *device = document->documentLayout()->paintDevice())
            dpi = device->logicalDpiY();
    }
    return QSizeF(twips->width() * dpi / 1440.0, twips->height() * dpi / 1440.0);
}

void InlineObjectHandler::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int,
                                     const QTextFormat &format)
{
    if (painter == nullptr)
        return;
    if (const std::optional<LabelPicture> picture = LabelPictures::fromFormat(format))
        drawPicture(*painter, rect, *picture, format);
    else if (const std::optional<Barcode> barcode = LabelBarcodes::fromFormat(format))
        drawBarcode(*painter, rect, *barcode, document);
}
