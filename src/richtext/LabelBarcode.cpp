#include "richtext/LabelBarcode.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCache>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

#include "barcode/BarcodeEncoder.h"
#include "barcode/BarcodePainter.h"
#include "richtext/BarcodeField.h"
#include "richtext/LabelBarcodeHandler.h"
#include "richtext/LabelPicture.h"

namespace {

// Pictures stored beside barcodes for other readers: 300 dpi prints well on most printers.
constexpr double PictureDpi = 300;
constexpr int MaxPictureSide = 2400;   // pixels
// Encoded barcodes kept: a sheet's labels and a fill's current sheet.
constexpr int CachedDrawings = 512;

QCache<QString, std::optional<BarcodeDrawing>> &drawingCache()
{
    static QCache<QString, std::optional<BarcodeDrawing>> cache(CachedDrawings);
    return cache;
}

} // namespace

namespace LabelBarcodes {

QTextCharFormat format(const BarcodeSpec &spec)
{
    QTextCharFormat format;
    format.setObjectType(ObjectType);
    format.setProperty(KindProperty, int(spec.kind));
    format.setProperty(DataProperty, spec.data);
    format.setProperty(HeightProperty, spec.height);
    format.setProperty(ModuleWidthProperty, spec.moduleWidth);
    format.setProperty(ShowTextProperty, spec.showText);
    format.setProperty(RotationProperty, int(spec.rotation));
    return format;
}

std::optional<BarcodeSpec> fromFormat(const QTextFormat &format)
{
    if (format.objectType() != ObjectType)
        return std::nullopt;
    const int kind = format.intProperty(KindProperty);
    const int rotation = format.intProperty(RotationProperty);
    if (kind < 0 || kind >= int(barcodeKinds().size()) || rotation < 0 || rotation > 3)
        return std::nullopt;
    BarcodeSpec spec;
    spec.kind = BarcodeKind(kind);
    spec.data = format.stringProperty(DataProperty);
    spec.height = qMax(0, format.intProperty(HeightProperty));
    spec.moduleWidth = qMax(0, format.intProperty(ModuleWidthProperty));
    spec.showText = format.boolProperty(ShowTextProperty);
    spec.rotation = BarcodeRotation(rotation);
    return spec;
}

std::optional<BarcodeDrawing> drawing(const BarcodeSpec &spec)
{
    // The field instruction names every part of the spec: a key that is one to one.
    const QString key = BarcodeField::instruction(spec) + QLatin1Char('\n') + QString::number(spec.height)
                        + QLatin1Char(' ') + QString::number(spec.moduleWidth);
    QCache<QString, std::optional<BarcodeDrawing>> &cache = drawingCache();
    if (const std::optional<BarcodeDrawing> *cached = cache.object(key))
        return *cached;
    BarcodeEncoding encoding = encodeBarcode(spec);
    std::optional<BarcodeDrawing> result;
    if (encoding.isValid())
        result = std::move(encoding.drawing);
    cache.insert(key, new std::optional<BarcodeDrawing>(result));
    return result;
}

std::optional<QSize> sizeTwips(const BarcodeSpec &spec)
{
    const std::optional<BarcodeDrawing> encoded = drawing(spec);
    if (!encoded)
        return std::nullopt;
    const QSizeF thousandths = barcodeSize(spec, *encoded);
    const int width = int(std::lround(thousandths.width() * 1.44));
    const int height = int(std::lround(thousandths.height() * 1.44));
    if (width < 1 || height < 1 || width > LabelPicture::MaxDisplayTwips || height > LabelPicture::MaxDisplayTwips)
        return std::nullopt;
    return QSize(width, height);
}

std::optional<LabelPicture> picture(const BarcodeSpec &spec)
{
    const std::optional<BarcodeDrawing> encoded = drawing(spec);
    const std::optional<QSize> twips = sizeTwips(spec);
    if (!encoded || !twips)
        return std::nullopt;
    // A barcode longer than MaxPictureSide at 300 dpi gets a picture of lower resolution.
    const double dpi = qMin(PictureDpi, MaxPictureSide * 1440.0 / qMax(twips->width(), twips->height()));
    const QSize pixels(qMax(1, int(std::lround(twips->width() * dpi / 1440.0))),
                       qMax(1, int(std::lround(twips->height() * dpi / 1440.0))));
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintBarcode(painter, *encoded, QRectF(QPointF(0, 0), QSizeF(pixels)), spec.rotation);
    painter.end();
    LabelPicture result;
    QBuffer buffer(&result.bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(image.convertToFormat(QImage::Format_Grayscale8)))
        return std::nullopt;
    result.encoding = LabelPicture::Encoding::Png;
    result.pixelSize = pixels;
    result.widthTwips = twips->width();
    result.heightTwips = twips->height();
    return result;
}

void insert(QTextCursor &cursor, const BarcodeSpec &spec)
{
    QTextCharFormat merged = cursor.charFormat();
    merged.merge(format(spec));
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), merged);
}

void registerHandler(QTextDocument &document)
{
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    LabelBarcodeHandler &handler = LabelBarcodeHandler::instance();
    if (layout->handlerForObject(ObjectType) != &handler)
        layout->registerHandler(ObjectType, &handler);
}

} // namespace LabelBarcodes
