/*
 * Builds LabelPicture values from file bytes, clipboard images and bytes embedded in a file, and
 * stores them in the character format of an inline object and reads them back from it. Each
 * builder gets the pixels to keep from PictureDecoder: keep for encoded bytes, encodedToKeep for
 * an image. It sets the display size in twips from the size of the picture as it came, then
 * shrinks it with fitDisplaySize. image() decodes through PictureDecoder::decoded, keyed by the
 * SHA-256 of the bytes; format stores that key so painting need not hash the bytes again.
 */
#include "richtext/LabelPicture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

#include "platform/QuillaneError.h"
#include "richtext/InlineObjects.h"
#include "richtext/PictureDecoder.h"

namespace {

// Pictures without a resolution of their own are shown at the screen's classic 96 dpi.
constexpr int TwipsPerPixelAt96Dpi = 15;

// Messages are looked up under the LabelPicture context, since LabelPicture is a plain struct
// without QObject's tr.
QString tr(const char *text)
{
    return QCoreApplication::translate("LabelPicture", text);
}

// Made smaller, in proportion, to fit the width and the largest display size.
void fitDisplaySize(LabelPicture &picture, int maxWidthTwips)
{
    // Each side is rounded on its own and kept at least 1 twip, so a very thin picture never gets
    // a zero side that isValid would reject.
    auto shrink = [&picture](double factor) {
        picture.widthTwips = qMax(1, int(std::lround(picture.widthTwips * factor)));
        picture.heightTwips = qMax(1, int(std::lround(picture.heightTwips * factor)));
    };
    // The width is fitted first, then the longer side. For example, 20000 x 10000 twips with a
    // width of 8000 becomes 8000 x 4000, and the second step then does nothing. A 2000 x 40000
    // picture shrinks by 31680/40000 to 1584 x 31680.
    if (maxWidthTwips > 0 && picture.widthTwips > maxWidthTwips)
        shrink(double(maxWidthTwips) / picture.widthTwips);
    const int longer = qMax(picture.widthTwips, picture.heightTwips);
    if (longer > LabelPicture::MaxDisplayTwips)
        shrink(double(LabelPicture::MaxDisplayTwips) / longer);
}

int twipsAtDpi(int pixels, qreal dpi)
{
    // The result is capped at 1e9 before rounding so the int conversion cannot overflow at a tiny
    // dpi. For example, 600 pixels at 300 dpi gives 2880 twips, which is two inches.
    return qMax(1, int(std::lround(qMin<qreal>(pixels * 1440.0 / dpi, 1e9))));
}

} // namespace

LabelPicture LabelPicture::fromFileBytes(const QByteArray &bytes, const QString &fileName, const QSize &labelTwips)
{
    const QString name = QFileInfo(fileName).fileName();
    // The encoded size is refused before any sniffing or decoding.
    if (bytes.size() > MaxEncodedBytes)
        throw QuillaneError(tr("The picture \u201c%1\u201d is larger than 8 MB.").arg(name));
    LabelPicture picture;
    if (const std::optional<Encoding> encoding = PictureDecoder::sniff(bytes)) {
        // The kept pixels are bounded by what the label can show. keep returns the bytes unchanged
        // when they are within MaxSide and not turned.
        const PictureDecoder::Kept kept = PictureDecoder::keep(bytes, keptPixels(labelTwips));
        if (kept.problem == PictureDecoder::Kept::Problem::TooLarge) {
            throw QuillaneError(tr("The picture \u201c%1\u201d has more than %2 million pixels.")
                                    .arg(name)
                                    .arg(MaxSourcePixels / 1000000));
        }
        if (kept.problem == PictureDecoder::Kept::Problem::Bomb) {
            throw QuillaneError(tr("The picture \u201c%1\u201d claims far more pixels than its bytes hold "
                                   "(a damaged file or a decompression bomb).")
                                    .arg(name));
        }
        picture.bytes = kept.bytes;
        picture.encoding = kept.encoding;
        picture.pixelSize = kept.pixelSize;
        // Any other problem, such as Damaged, or kept bytes that do not decode, gets the damaged
        // message. The decode is cached, so the first paint finds the image ready.
        if (kept.problem != PictureDecoder::Kept::Problem::None || picture.image().isNull())
            throw QuillaneError(tr("The picture \u201c%1\u201d is damaged.").arg(name));
        // The size the picture as it came has at its own resolution, however many of its
        // pixels are kept.
        QSizeF dpi = PictureDecoder::statedResolution(bytes, *encoding).value_or(QSizeF(96, 96));
        // For a JPEG turned a quarter, sourceSize is already upright but the stated resolution
        // belongs to the stored orientation, so its two sides are swapped to match.
        if (kept.transposed)
            dpi.transpose();
        picture.widthTwips = twipsAtDpi(kept.sourceSize.width(), dpi.width());
        picture.heightTwips = twipsAtDpi(kept.sourceSize.height(), dpi.height());
    } else if (const auto drawing = PictureDecoder::rasteriseSvg(bytes)) {
        picture.bytes = drawing->png;
        picture.encoding = Encoding::Png;
        picture.pixelSize = drawing->pixelSize;
        picture.widthTwips = drawing->twips.width();
        picture.heightTwips = drawing->twips.height();
    } else {
        throw QuillaneError(tr("The file \u201c%1\u201d is not a PNG, JPEG or SVG picture.").arg(name));
    }
    fitDisplaySize(picture, labelTwips.width());
    return picture;
}

LabelPicture LabelPicture::fromImage(const QImage &image, const QSize &labelTwips)
{
    if (image.isNull())
        return LabelPicture();
    const QSize target = PictureDecoder::fitted(image.size(), keptPixels(labelTwips));
    // fitted keeps the proportions, so scaling to its target with IgnoreAspectRatio does not
    // distort the image.
    const QImage kept =
        target == image.size() ? image : image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const PictureDecoder::Kept encoded = PictureDecoder::encodedToKeep(kept, Encoding::Png);
    // On failure the default LabelPicture is returned, which has empty bytes and so fails isValid.
    if (encoded.problem != PictureDecoder::Kept::Problem::None)
        return LabelPicture();
    LabelPicture picture;
    picture.bytes = encoded.bytes;
    picture.encoding = encoded.encoding;
    picture.pixelSize = encoded.pixelSize;
    // The display size comes from the image as given, not the scaled copy. An 800-pixel-wide image
    // is 12000 twips wide however many pixels are kept.
    picture.widthTwips = image.width() * TwipsPerPixelAt96Dpi;
    picture.heightTwips = image.height() * TwipsPerPixelAt96Dpi;
    fitDisplaySize(picture, labelTwips.width());
    return picture;
}

std::optional<LabelPicture> LabelPicture::fromEmbeddedBytes(const QByteArray &bytes, int widthTwips,
                                                            int heightTwips)
{
    // No label size is known here, so the bound is MaxSide on both sides.
    const PictureDecoder::Kept kept = PictureDecoder::keep(bytes, QSize(MaxSide, MaxSide));
    if (kept.problem != PictureDecoder::Kept::Problem::None)
        return std::nullopt;
    const QSize size = kept.sourceSize;
    qint64 width = qMax(0, widthTwips);
    qint64 height = qMax(0, heightTwips);
    // A missing side follows the picture's proportions. For example, height 1440 with a 400 x 200
    // picture gives a width of 2880.
    if (width == 0 && height == 0) {
        width = qint64(size.width()) * TwipsPerPixelAt96Dpi;
        height = qint64(size.height()) * TwipsPerPixelAt96Dpi;
    } else if (width == 0) {
        width = qMax<qint64>(1, std::llround(double(height) * size.width() / size.height()));
    } else if (height == 0) {
        height = qMax<qint64>(1, std::llround(double(width) * size.height() / size.width()));
    } else if (kept.transposed) {
        // A program that did not turn the picture gave the size of the picture lying on its
        // side: the upright picture goes inside that size.
        const double asked = std::log(double(width) / double(height));
        const double upright = std::log(double(size.width()) / size.height());
        // asked + upright is near zero when the asked proportion is the inverse of the upright
        // one. For example, upright 300 x 400 asked at 4000 x 3000: scale = min(13.3, 7.5) = 7.5,
        // giving 2250 x 3000.
        if (std::fabs(asked + upright) < std::fabs(asked - upright)) {
            const double scale = std::min(double(width) / size.width(), double(height) / size.height());
            width = qMax<qint64>(1, std::llround(size.width() * scale));
            height = qMax<qint64>(1, std::llround(size.height() * scale));
        }
    }
    // The check is done in qint64, before narrowing to int below.
    if (width > MaxDisplayTwips || height > MaxDisplayTwips)
        return std::nullopt;
    LabelPicture picture;
    picture.bytes = kept.bytes;
    picture.encoding = kept.encoding;
    picture.pixelSize = kept.pixelSize;
    picture.widthTwips = int(width);
    picture.heightTwips = int(height);
    // Damaged data (cut short, bad checksums) shows here, not when a label is painted.
    if (picture.image().isNull())
        return std::nullopt;
    return picture;
}

QSize LabelPicture::keptPixels(const QSize &labelTwips)
{
    const auto side = [](int twips) {
        // For example, a 4-inch side of 5760 twips at 600 dpi needs 2400 pixels. The result is
        // rounded up and clamped to 1..MaxSide. A side of 0 or less means no label size was given,
        // so it gets MaxSide.
        return twips > 0 ? std::clamp(int(std::ceil(twips * double(KeptDpi) / 1440.0)), 1, MaxSide) : MaxSide;
    };
    return QSize(side(labelTwips.width()), side(labelTwips.height()));
}

QImage LabelPicture::image() const
{
    // Empty bytes give a null image without touching the shared cache.
    if (bytes.isEmpty())
        return QImage();
    return PictureDecoder::decoded(PictureDecoder::cacheKey(bytes), bytes, encoding);
}

int LabelPicture::decodeCount()
{
    return PictureDecoder::decodeCount();
}

namespace LabelPictures {

QTextCharFormat format(const LabelPicture &picture)
{
    QTextCharFormat format;
    format.setObjectType(ObjectType);
    format.setProperty(BytesProperty, picture.bytes);
    format.setProperty(EncodingProperty, int(picture.encoding));
    format.setProperty(PixelSizeProperty, picture.pixelSize);
    format.setProperty(WidthTwipsProperty, picture.widthTwips);
    format.setProperty(HeightTwipsProperty, picture.heightTwips);
    // The stored key lets drawObject find the decoded image without hashing the bytes on every
    // paint.
    format.setProperty(KeyProperty, PictureDecoder::cacheKey(picture.bytes));
    return format;
}

std::optional<LabelPicture> fromFormat(const QTextFormat &format)
{
    if (format.objectType() != ObjectType)
        return std::nullopt;
    LabelPicture picture;
    picture.bytes = format.property(BytesProperty).toByteArray();
    // Any stored value other than Jpeg's reads as Png.
    picture.encoding = format.intProperty(EncodingProperty) == int(LabelPicture::Encoding::Jpeg)
        ? LabelPicture::Encoding::Jpeg
        : LabelPicture::Encoding::Png;
    picture.pixelSize = format.property(PixelSizeProperty).toSize();
    picture.widthTwips = format.intProperty(WidthTwipsProperty);
    picture.heightTwips = format.intProperty(HeightTwipsProperty);
    // A format missing bytes or pixel size, or with a display side of 0 or less, yields nothing.
    if (!picture.isValid())
        return std::nullopt;
    return picture;
}

void insert(QTextCursor &cursor, const LabelPicture &picture)
{
    InlineObjects::insert(cursor, cursor.charFormat(), format(picture));
}

} // namespace LabelPictures
