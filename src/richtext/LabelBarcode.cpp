#include "richtext/LabelBarcode.h"

#include <QBuffer>
#include <QCache>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

#include "barcode/BarcodeEncoder.h"
#include "barcode/BarcodePainter.h"
#include "richtext/BarcodeField.h"
#include "richtext/BarcodeHints.h"
#include "richtext/InlineObjects.h"
#include "richtext/LabelPicture.h"

namespace {

// Pictures stored beside barcodes for other readers: 300 dpi prints well on most printers.
constexpr double PictureDpi = 300;
constexpr int MaxPictureSide = 2400;   // pixels
// Encoded barcodes kept, keyed on everything that shapes them: the labels of a sheet and
// of a fill's current sheet, so that laying a label out and painting it encode its barcode
// once. A fill of any length keeps no more than this: 512 drawings of up to 32 KB (an
// Intelligent Mail barcode takes some 2 KB), fewer when they are larger (a QR code of
// 1,800 characters takes 100 KB); costs in KB.
constexpr int CachedDrawings = 512;
constexpr int SmallDrawingKilobytes = 32;

QCache<QString, std::optional<BarcodeDrawing>> &drawingCache()
{
    static QCache<QString, std::optional<BarcodeDrawing>> cache(CachedDrawings * SmallDrawingKilobytes);
    return cache;
}

int g_encodeCount = 0;

int kilobytes(const std::optional<BarcodeDrawing> &drawing)
{
    if (!drawing)
        return SmallDrawingKilobytes;
    const std::size_t bytes = drawing->rectangles.size() * sizeof(QRectF)
                              + drawing->hexagons.size() * sizeof(BarcodeDrawing::Hexagon)
                              + drawing->circles.size() * sizeof(BarcodeDrawing::Circle)
                              + drawing->texts.size() * sizeof(BarcodeDrawing::Text);
    return int(qMin<std::size_t>(std::size_t(CachedDrawings) * SmallDrawingKilobytes,
                                 qMax<std::size_t>(SmallDrawingKilobytes, bytes / 1024)));
}

} // namespace

namespace LabelBarcodes {

QTextCharFormat format(const Barcode &barcode)
{
    QTextCharFormat format;
    format.setObjectType(ObjectType);
    format.setProperty(KindProperty, int(barcode.kind));
    format.setProperty(DataProperty, barcode.data);
    format.setProperty(HeightProperty, barcode.height);
    format.setProperty(ModuleWidthProperty, barcode.moduleWidth);
    format.setProperty(ShowTextProperty, barcode.showText);
    format.setProperty(RotationProperty, int(barcode.rotation));
    return format;
}

std::optional<Barcode> fromFormat(const QTextFormat &format)
{
    if (format.objectType() != ObjectType)
        return std::nullopt;
    const int kind = format.intProperty(KindProperty);
    const int rotation = format.intProperty(RotationProperty);
    if (kind < 0 || kind >= int(barcodeKinds().size()) || rotation < 0 || rotation > 3)
        return std::nullopt;
    Barcode barcode;
    barcode.kind = BarcodeKind(kind);
    barcode.data = format.stringProperty(DataProperty);
    barcode.height = qMax(0, format.intProperty(HeightProperty));
    barcode.moduleWidth = qMax(0, format.intProperty(ModuleWidthProperty));
    barcode.showText = format.boolProperty(ShowTextProperty);
    barcode.rotation = BarcodeRotation(rotation);
    return barcode;
}

QList<Barcode> barcodesIn(const QTextDocument &document)
{
    QList<Barcode> barcodes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (const std::optional<Barcode> barcode = fromFormat(it.fragment().charFormat())) {
                for (int i = 0; i < it.fragment().length(); ++i)
                    barcodes.append(*barcode);
            }
        }
    }
    return barcodes;
}

std::optional<BarcodeDrawing> drawing(const Barcode &barcode)
{
    // The field instruction names every part of the barcode: a key that is one to one.
    const QString key = BarcodeField::instruction(barcode) + QLatin1Char('\n') + QString::number(barcode.height)
                        + QLatin1Char(' ') + QString::number(barcode.moduleWidth);
    QCache<QString, std::optional<BarcodeDrawing>> &cache = drawingCache();
    if (const std::optional<BarcodeDrawing> *cached = cache.object(key))
        return *cached;
    ++g_encodeCount;
    BarcodeEncoding encoding = encodeBarcode(barcode);
    std::optional<BarcodeDrawing> result;
    if (encoding.isValid())
        result = std::move(encoding.drawing);
    cache.insert(key, new std::optional<BarcodeDrawing>(result), kilobytes(result));
    return result;
}

int encodeCount()
{
    return g_encodeCount;
}

std::optional<QSize> sizeTwips(const Barcode &barcode)
{
    const std::optional<BarcodeDrawing> encoded = drawing(barcode);
    if (!encoded)
        return std::nullopt;
    const QSizeF thousandths = barcodeSize(barcode, *encoded);
    const int width = int(std::lround(thousandths.width() * 1.44));
    const int height = int(std::lround(thousandths.height() * 1.44));
    if (width < 1 || height < 1 || width > LabelPicture::MaxDisplayTwips || height > LabelPicture::MaxDisplayTwips)
        return std::nullopt;
    return QSize(width, height);
}

QSize displaySizeTwips(const Barcode &barcode)
{
    if (!barcodeDataHasFields(barcode.data)) {
        if (const std::optional<QSize> twips = sizeTwips(barcode))
            return *twips;
    }
    Barcode example = barcode;
    example.data = barcodeExampleData(barcode.kind);
    if (const std::optional<QSize> twips = sizeTwips(example))
        return *twips;
    // Settings no example fits (a height beyond any label): a box an inch wide.
    const bool quarterTurn = barcode.rotation == BarcodeRotation::Clockwise90
                             || barcode.rotation == BarcodeRotation::Clockwise270;
    return quarterTurn ? QSize(720, 1440) : QSize(1440, 720);
}

bool isPlaceholder(const Barcode &barcode)
{
    return barcodeDataHasFields(barcode.data) || !sizeTwips(barcode).has_value();
}

std::optional<LabelPicture> picture(const Barcode &barcode)
{
    const std::optional<BarcodeDrawing> encoded = drawing(barcode);
    const std::optional<QSize> twips = sizeTwips(barcode);
    if (!encoded || !twips)
        return std::nullopt;
    // A barcode longer than MaxPictureSide at 300 dpi gets a picture of lower resolution.
    const double dpi = qMin(PictureDpi, MaxPictureSide * 1440.0 / qMax(twips->width(), twips->height()));
    // Whole pixels per module, as paintBarcode draws them on any device, and the picture
    // sized to them, so that it holds the whole symbol, quiet zones too; readers show it at
    // the barcode's size on paper. A symbol longer than MaxPictureSide modules gets modules
    // of less than a pixel.
    const QSizeF modules = rotatedSize(*encoded, barcode.rotation);
    const double longest = qMax(modules.width(), modules.height());
    double pixelsPerModule = qMax(1.0, std::round(effectiveModuleWidth(barcode) * dpi / 1000.0));
    while (pixelsPerModule > 1 && longest * pixelsPerModule > MaxPictureSide)
        pixelsPerModule -= 1;
    const QSizeF symbol = longest * pixelsPerModule <= MaxPictureSide ? modules * pixelsPerModule
                                                                      : QSizeF(*twips) * (dpi / 1440.0);
    const QSize pixels(qMax(1, int(std::ceil(symbol.width() - 1e-6))), qMax(1, int(std::ceil(symbol.height() - 1e-6))));
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintBarcode(painter, *encoded, QRectF(QPointF(0, 0), symbol), barcode.rotation);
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

void insert(QTextCursor &cursor, const Barcode &barcode)
{
    InlineObjects::insert(cursor, cursor.charFormat(), format(barcode));
}

} // namespace LabelBarcodes
