#include "richtext/LabelPicture.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

#include "platform/QuillaneError.h"
#include "richtext/LabelPictureHandler.h"
#include "richtext/PictureDecoder.h"

namespace {

// Pictures without a resolution of their own are shown at the screen's classic 96 dpi.
constexpr int TwipsPerPixelAt96Dpi = 15;

QString tr(const char *text)
{
    return QCoreApplication::translate("LabelPicture", text);
}

// Made smaller, in proportion, to fit the width and the largest display size.
void fitDisplaySize(LabelPicture &picture, int maxWidthTwips)
{
    auto shrink = [&picture](double factor) {
        picture.widthTwips = qMax(1, int(std::lround(picture.widthTwips * factor)));
        picture.heightTwips = qMax(1, int(std::lround(picture.heightTwips * factor)));
    };
    if (maxWidthTwips > 0 && picture.widthTwips > maxWidthTwips)
        shrink(double(maxWidthTwips) / picture.widthTwips);
    const int longer = qMax(picture.widthTwips, picture.heightTwips);
    if (longer > LabelPicture::MaxDisplayTwips)
        shrink(double(LabelPicture::MaxDisplayTwips) / longer);
}

int twipsAtDpi(int pixels, qreal dpi)
{
    return qMax(1, int(std::lround(qMin<qreal>(pixels * 1440.0 / dpi, 1e9))));
}

} // namespace

LabelPicture LabelPicture::fromFileBytes(const QByteArray &bytes, const QString &fileName, int maxWidthTwips)
{
    const QString name = QFileInfo(fileName).fileName();
    if (bytes.size() > MaxEncodedBytes)
        throw QuillaneError(tr("The picture \u201c%1\u201d is larger than 8 MB.").arg(name));
    LabelPicture picture;
    if (const std::optional<Encoding> encoding = PictureDecoder::sniff(bytes)) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        const QSize declared = QImageReader(&buffer).size();
        if (declared.width() > MaxSide || declared.height() > MaxSide)
            throw QuillaneError(tr("The picture \u201c%1\u201d is larger than %2 x %2 pixels.").arg(name).arg(MaxSide));
        picture.bytes = bytes;
        picture.encoding = *encoding;
        const std::optional<QSize> size = PictureDecoder::headerSize(bytes, *encoding);
        if (!size || picture.image().isNull())
            throw QuillaneError(tr("The picture \u201c%1\u201d is damaged.").arg(name));
        picture.pixelSize = *size;
        const QSizeF dpi = PictureDecoder::statedResolution(bytes, *encoding).value_or(QSizeF(96, 96));
        picture.widthTwips = twipsAtDpi(size->width(), dpi.width());
        picture.heightTwips = twipsAtDpi(size->height(), dpi.height());
    } else if (const auto drawing = PictureDecoder::rasteriseSvg(bytes)) {
        picture.bytes = drawing->png;
        picture.encoding = Encoding::Png;
        picture.pixelSize = drawing->pixelSize;
        picture.widthTwips = drawing->twips.width();
        picture.heightTwips = drawing->twips.height();
    } else {
        throw QuillaneError(tr("The file \u201c%1\u201d is not a PNG, JPEG or SVG picture.").arg(name));
    }
    fitDisplaySize(picture, maxWidthTwips);
    return picture;
}

LabelPicture LabelPicture::fromImage(const QImage &image, int maxWidthTwips)
{
    LabelPicture picture;
    if (image.isNull())
        return picture;
    QImage kept = image;
    if (kept.width() > MaxSide || kept.height() > MaxSide)
        kept = kept.scaled(MaxSide, MaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QBuffer buffer(&picture.bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(kept) || picture.bytes.size() > MaxEncodedBytes)
        return LabelPicture();
    picture.encoding = Encoding::Png;
    picture.pixelSize = kept.size();
    picture.widthTwips = kept.width() * TwipsPerPixelAt96Dpi;
    picture.heightTwips = kept.height() * TwipsPerPixelAt96Dpi;
    fitDisplaySize(picture, maxWidthTwips);
    return picture;
}

std::optional<LabelPicture> LabelPicture::fromEmbeddedBytes(const QByteArray &bytes, int widthTwips,
                                                            int heightTwips)
{
    const std::optional<Encoding> encoding = PictureDecoder::sniff(bytes);
    if (!encoding)
        return std::nullopt;
    const std::optional<QSize> size = PictureDecoder::headerSize(bytes, *encoding);
    if (!size)
        return std::nullopt;
    qint64 width = qMax(0, widthTwips);
    qint64 height = qMax(0, heightTwips);
    if (width == 0 && height == 0) {
        width = qint64(size->width()) * TwipsPerPixelAt96Dpi;
        height = qint64(size->height()) * TwipsPerPixelAt96Dpi;
    } else if (width == 0) {
        width = qMax<qint64>(1, std::llround(double(height) * size->width() / size->height()));
    } else if (height == 0) {
        height = qMax<qint64>(1, std::llround(double(width) * size->height() / size->width()));
    }
    if (width > MaxDisplayTwips || height > MaxDisplayTwips)
        return std::nullopt;
    LabelPicture picture;
    picture.bytes = bytes;
    picture.encoding = *encoding;
    picture.pixelSize = *size;
    picture.widthTwips = int(width);
    picture.heightTwips = int(height);
    // Damaged data (cut short, bad checksums) shows here, not when a label is painted.
    if (picture.image().isNull())
        return std::nullopt;
    return picture;
}

QImage LabelPicture::image() const
{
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
    format.setProperty(KeyProperty, PictureDecoder::cacheKey(picture.bytes));
    return format;
}

std::optional<LabelPicture> fromFormat(const QTextFormat &format)
{
    if (format.objectType() != ObjectType)
        return std::nullopt;
    LabelPicture picture;
    picture.bytes = format.property(BytesProperty).toByteArray();
    picture.encoding = format.intProperty(EncodingProperty) == int(LabelPicture::Encoding::Jpeg)
        ? LabelPicture::Encoding::Jpeg
        : LabelPicture::Encoding::Png;
    picture.pixelSize = format.property(PixelSizeProperty).toSize();
    picture.widthTwips = format.intProperty(WidthTwipsProperty);
    picture.heightTwips = format.intProperty(HeightTwipsProperty);
    if (!picture.isValid())
        return std::nullopt;
    return picture;
}

void insert(QTextCursor &cursor, const LabelPicture &picture)
{
    // The picture keeps the text attributes of its place, so that text typed after it
    // continues in them.
    QTextCharFormat merged = cursor.charFormat();
    merged.merge(format(picture));
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), merged);
}

void registerHandler(QTextDocument &document)
{
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    LabelPictureHandler &handler = LabelPictureHandler::instance();
    if (layout->handlerForObject(ObjectType) != &handler)
        layout->registerHandler(ObjectType, &handler);
}

} // namespace LabelPictures
