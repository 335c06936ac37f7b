#include "richtext/PictureDecoder.h"

#include <QBuffer>
#include <QCache>
#include <QCryptographicHash>
#include <QImageReader>
#include <QImageWriter>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Decoded originals: enough for a few of the largest pictures (4096 x 4096 x 4 bytes is
// 64 MB) and any number of logos.
constexpr qsizetype OriginalsBudget = 256 << 20;
// Screen copies are small; they are made again cheaply when evicted.
constexpr qsizetype ScreenCopiesBudget = 64 << 20;
// Pictures converted to keep (made smaller or turned upright): the encoded results, so a
// page whose labels share a photograph converts it once.
constexpr qsizetype ConversionsBudget = 64 << 20;
// No picture within the limits needs more memory than MaxSide x MaxSide pixels of 8 bytes
// (16 bits a channel, as deep PNGs decode): QImageReader refuses to allocate more
// (megabytes).
constexpr int AllocationLimitMb = int((qint64(LabelPicture::MaxSide) * LabelPicture::MaxSide * 8 >> 20) + 1);
// A drawing has 96 user units to the inch (CSS pixels); it is rasterised at about 300 dpi.
constexpr qreal SvgUnitsPerInch = 96.0;
constexpr qreal SvgRasterDpi = 300.0;
// Pictures encoded anew are photographs made smaller: JPEG at a quality that shows no
// loss on paper.
constexpr int KeptJpegQuality = 90;
// A picture larger than MaxSide that claims more than 64 million pixels is decoded only
// when it has a byte for every 256 of them: photographs have a few pixels a byte, flat
// drawings some hundreds, a decompression bomb or a file cut short thousands.
constexpr qint64 MostPixelsPerByte = 256;
constexpr qint64 PixelsWithoutProof = qint64(64) << 20;

struct Caches
{
    QMutex mutex;
    QCache<QByteArray, QImage> originals{OriginalsBudget};
    QCache<QByteArray, QImage> screenCopies{ScreenCopiesBudget};
    QCache<QByteArray, PictureDecoder::Kept> conversions{ConversionsBudget};
};

Caches &caches()
{
    static Caches instance;
    return instance;
}

std::atomic<int> decodes{0};

qsizetype cost(const QImage &image)
{
    return qMax<qsizetype>(1, image.sizeInBytes());
}

const char *formatName(LabelPicture::Encoding encoding)
{
    return encoding == LabelPicture::Encoding::Png ? "png" : "jpeg";
}

bool withinLimits(const QSize &size)
{
    return size.isValid() && !size.isEmpty() && size.width() <= LabelPicture::MaxSide
        && size.height() <= LabelPicture::MaxSide;
}

quint32 bigEndian32(const QByteArray &bytes, qsizetype at)
{
    return (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16)
        | (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]));
}

quint16 bigEndian16(const QByteArray &bytes, qsizetype at)
{
    return quint16((quint8(bytes[at]) << 8) | quint8(bytes[at + 1]));
}

// Whether the bytes hold a picture of the size their header declares: a small file that
// claims a large picture is cut short or a decompression bomb, and is not decoded.
bool couldHold(const QByteArray &bytes, const QSize &size)
{
    const qint64 pixels = qint64(size.width()) * size.height();
    return pixels <= std::max(PixelsWithoutProof, MostPixelsPerByte * bytes.size());
}

QByteArray encodedAs(const QImage &image, LabelPicture::Encoding encoding)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, formatName(encoding));
    if (encoding == LabelPicture::Encoding::Jpeg)
        writer.setQuality(KeptJpegQuality);
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

// Keeps of an SVG drawing only elements, their attributes and text: no document type
// (and so no external entity), no processing instruction (a style sheet named there is
// read by the renderer), and no reference outside the drawing (an image or a use element
// naming a file or an address); references inside it (#id) and data: images stay.
std::optional<QByteArray> selfContainedSvg(const QByteArray &svg)
{
    QXmlStreamReader reader(svg);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    auto isOutsideReference = [](const QXmlStreamAttribute &attribute) {
        if (attribute.name() != QLatin1String("href"))
            return false;
        const QString value = attribute.value().trimmed().toString();
        return !value.startsWith(QLatin1Char('#')) && !value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const QXmlStreamNamespaceDeclaration &declaration : reader.namespaceDeclarations()) {
                const QString prefix = declaration.prefix().toString();
                writer.writeAttribute(prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix,
                                      declaration.namespaceUri().toString());
            }
            for (const QXmlStreamAttribute &attribute : reader.attributes()) {
                if (!isOutsideReference(attribute))
                    writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (!reader.text().contains(QLatin1String("@import")))
                writer.writeCharacters(reader.text().toString());
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return out;
}

} // namespace

namespace PictureDecoder {

std::optional<LabelPicture::Encoding> sniff(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return LabelPicture::Encoding::Png;
    if (bytes.startsWith("\xff\xd8\xff"))
        return LabelPicture::Encoding::Jpeg;
    return std::nullopt;
}

std::optional<QSize> headerSize(const QByteArray &bytes, LabelPicture::Encoding encoding)
{
    if (bytes.size() > LabelPicture::MaxEncodedBytes || sniff(bytes) != encoding)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, formatName(encoding));
    const QSize size = reader.size();
    if (!withinLimits(size))
        return std::nullopt;
    return size;
}

Kept keep(const QByteArray &bytes, const QSize &bound)
{
    Kept kept;
    const std::optional<LabelPicture::Encoding> encoding = sniff(bytes);
    if (!encoding) {
        kept.problem = Kept::Problem::NotAPicture;
        return kept;
    }
    kept.encoding = *encoding;
    if (bytes.size() > LabelPicture::MaxEncodedBytes) {
        kept.problem = Kept::Problem::TooLarge;
        return kept;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, formatName(*encoding));
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty()) {
        kept.problem = Kept::Problem::Damaged;
        return kept;
    }
    if (qint64(stored.width()) * stored.height() > LabelPicture::MaxSourcePixels) {
        kept.problem = Kept::Problem::TooLarge;
        return kept;
    }
    // Only JPEG orientations are followed: they are what cameras write.
    const QImageIOHandler::Transformations transformation =
        *encoding == LabelPicture::Encoding::Jpeg ? reader.transformation() : QImageIOHandler::TransformationNone;
    kept.transposed = transformation.testFlag(QImageIOHandler::TransformationRotate90);
    kept.sourceSize = kept.transposed ? stored.transposed() : stored;
    if (withinLimits(stored) && transformation == QImageIOHandler::TransformationNone) {
        kept.bytes = bytes;
        kept.pixelSize = stored;
        return kept;
    }
    if (!withinLimits(stored) && !couldHold(bytes, stored)) {
        kept.problem = Kept::Problem::Bomb;
        return kept;
    }

    const QSize target = fitted(kept.sourceSize, bound.boundedTo(QSize(LabelPicture::MaxSide, LabelPicture::MaxSide)));
    const QByteArray conversionKey =
        cacheKey(bytes) + QByteArray::number(target.width()) + 'x' + QByteArray::number(target.height());
    Caches &shared = caches();
    {
        QMutexLocker lock(&shared.mutex);
        if (const Kept *converted = shared.conversions.object(conversionKey))
            return *converted;
    }
    ++decodes;
    // Scaled while it is read: a JPEG decodes straight at a fraction of its size, a PNG
    // row by row, so the whole picture is never in memory; the allocation limit refuses
    // the kinds that would need it.
    reader.setAutoTransform(true);
    if (target != kept.sourceSize)
        reader.setScaledSize(kept.transposed ? target.transposed() : target);
    reader.setAllocationLimit(AllocationLimitMb);
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        // Kept too, so that a page whose labels share it does not decode it again for each.
        kept.problem = Kept::Problem::Damaged;
        QMutexLocker lock(&shared.mutex);
        shared.conversions.insert(conversionKey, new Kept(kept), 1);
        return kept;
    }
    // Kinds Qt does not scale while reading (palette, grey and 16-bit PNGs) come whole.
    if (image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const Kept encoded = encodedToKeep(image, *encoding);
    kept.problem = encoded.problem;
    kept.bytes = encoded.bytes;
    kept.encoding = encoded.encoding;
    kept.pixelSize = encoded.pixelSize;
    QMutexLocker lock(&shared.mutex);
    shared.conversions.insert(conversionKey, new Kept(kept), qMax<qsizetype>(1, kept.bytes.size()));
    return kept;
}

bool isTurned(const QByteArray &bytes)
{
    if (sniff(bytes) != LabelPicture::Encoding::Jpeg)
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "jpeg").transformation() != QImageIOHandler::TransformationNone;
}

QSize fitted(const QSize &size, const QSize &bound)
{
    if (size.width() <= bound.width() && size.height() <= bound.height())
        return size;
    const QSize within = bound.expandedTo(QSize(1, 1));
    const double scale = std::min(double(within.width()) / size.width(), double(within.height()) / size.height());
    return QSize(std::clamp(int(std::lround(size.width() * scale)), 1, within.width()),
                 std::clamp(int(std::lround(size.height() * scale)), 1, within.height()));
}

Kept encodedToKeep(const QImage &image, LabelPicture::Encoding preferred)
{
    Kept kept;
    kept.encoding = preferred;
    kept.pixelSize = image.size();
    kept.sourceSize = image.size();
    kept.bytes = encodedAs(image, preferred);
    if (kept.bytes.size() > LabelPicture::MaxEncodedBytes && preferred == LabelPicture::Encoding::Png
        && !image.hasAlphaChannel()) {
        kept.encoding = LabelPicture::Encoding::Jpeg;
        kept.bytes = encodedAs(image, kept.encoding);
    }
    if (kept.bytes.isEmpty() || kept.bytes.size() > LabelPicture::MaxEncodedBytes) {
        kept.problem = Kept::Problem::TooLarge;
        kept.bytes.clear();
    }
    return kept;
}

QByteArray cacheKey(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QImage decoded(const QByteArray &key, const QByteArray &bytes, LabelPicture::Encoding encoding)
{
    Caches &shared = caches();
    {
        QMutexLocker lock(&shared.mutex);
        if (const QImage *image = shared.originals.object(key))
            return *image;
    }
    QImage image;
    // The declared size is checked before anything is decoded, so that a small file
    // claiming a huge picture never gets its memory.
    const std::optional<QSize> size = headerSize(bytes, encoding);
    if (size) {
        ++decodes;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, formatName(encoding));
        reader.setAutoTransform(false);
        reader.setAllocationLimit(AllocationLimitMb);
        if (!reader.read(&image) || image.size() != *size) {
            image = QImage();
        } else {
            image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                  : QImage::Format_RGB32);
        }
    }
    // Failures are kept too: bytes that did not decode are not tried again for every label.
    QMutexLocker lock(&shared.mutex);
    shared.originals.insert(key, new QImage(image), cost(image));
    return image;
}

QImage scaledForScreen(const QByteArray &key, const QImage &original, const QSize &deviceSize)
{
    if (original.isNull() || deviceSize.isEmpty())
        return original;
    const QByteArray screenKey =
        key + QByteArray::number(deviceSize.width()) + 'x' + QByteArray::number(deviceSize.height());
    Caches &shared = caches();
    {
        QMutexLocker lock(&shared.mutex);
        if (const QImage *image = shared.screenCopies.object(screenKey))
            return *image;
    }
    const QImage scaled = original.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QMutexLocker lock(&shared.mutex);
    shared.screenCopies.insert(screenKey, new QImage(scaled), cost(scaled));
    return scaled;
}

int decodeCount()
{
    return decodes.load();
}

std::optional<QSizeF> statedResolution(const QByteArray &bytes, LabelPicture::Encoding encoding)
{
    std::optional<QSizeF> dpi;
    if (encoding == LabelPicture::Encoding::Png) {
        // Chunks after the signature: length, type, data, CRC; pHYs comes before the data.
        qsizetype at = 8;
        while (at + 8 <= bytes.size()) {
            const quint32 length = bigEndian32(bytes, at);
            const QByteArray type = bytes.mid(at + 4, 4);
            if (type == "pHYs" && length >= 9 && at + 8 + 9 <= bytes.size()) {
                if (bytes[at + 16] == 1) // unit: the metre
                    dpi = QSizeF(bigEndian32(bytes, at + 8) * 0.0254, bigEndian32(bytes, at + 12) * 0.0254);
                break;
            }
            if (type == "IDAT" || type == "IEND" || length > quint32(bytes.size()))
                break;
            at += 12 + qsizetype(length);
        }
    } else if (bytes.size() >= 18 && bigEndian16(bytes, 2) == 0xFFE0 && bytes.mid(6, 5) == QByteArray("JFIF\0", 5)) {
        const int units = quint8(bytes[13]);
        const qreal factor = units == 1 ? 1.0 : units == 2 ? 2.54 : 0.0;
        if (factor > 0)
            dpi = QSizeF(bigEndian16(bytes, 14) * factor, bigEndian16(bytes, 16) * factor);
    }
    // Resolutions no picture meant for paper has are taken for none.
    if (dpi && (dpi->width() < 10 || dpi->height() < 10 || dpi->width() > 10000 || dpi->height() > 10000))
        return std::nullopt;
    return dpi;
}

std::optional<Rasterised> rasteriseSvg(const QByteArray &svg)
{
    // The drawing becomes a PNG when it enters a label: page files then hold a picture
    // every other program reads, and no reference an SVG drawing can make outside itself
    // (files, addresses, style sheets) can ever be followed from a page file. Whatever it
    // names outside itself is dropped before the renderer sees it.
    if (svg.size() > LabelPicture::MaxEncodedBytes)
        return std::nullopt;
    const std::optional<QByteArray> contained = selfContainedSvg(svg);
    if (!contained)
        return std::nullopt;
    QSvgRenderer renderer(*contained);
    if (!renderer.isValid())
        return std::nullopt;
    QSizeF natural = renderer.defaultSize();
    if (natural.isEmpty())
        natural = renderer.viewBoxF().size();
    if (natural.isEmpty() || !std::isfinite(natural.width()) || !std::isfinite(natural.height()))
        return std::nullopt;
    qreal scale = SvgRasterDpi / SvgUnitsPerInch;
    scale = qMin(scale, LabelPicture::MaxSide / qMax(natural.width(), natural.height()));
    const QSize pixels(qMax(1, qRound(natural.width() * scale)), qMax(1, qRound(natural.height() * scale)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    Rasterised result;
    QBuffer buffer(&result.png);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(image))
        return std::nullopt;
    result.pixelSize = pixels;
    const qreal twipsPerUnit = 1440.0 / SvgUnitsPerInch;
    result.twips = QSize(qMax(1, int(qMin<qreal>(natural.width() * twipsPerUnit, 1e9))),
                         qMax(1, int(qMin<qreal>(natural.height() * twipsPerUnit, 1e9))));
    return result;
}

} // namespace PictureDecoder
