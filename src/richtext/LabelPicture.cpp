#include "richtext/LabelPicture.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>

#include <cmath>

#include "platform/QuillaneError.h"

// A plain implementation: decodes on every call and rasterises SVG through the image
// reader. Pictures are drawn scaled into the rectangle their character takes.

namespace {

enum PictureProperty {
    BytesProperty = QTextFormat::UserProperty + 0x200,
    EncodingProperty,
    PixelWidthProperty,
    PixelHeightProperty,
    WidthTwipsProperty,
    HeightTwipsProperty,
};

constexpr int TwipsPerInch = 1440;
constexpr double DefaultDpi = 96.0;

QString notAPicture(const QString &fileName)
{
    return QStringLiteral("%1 is not a picture the program can use (PNG, JPEG or SVG).")
        .arg(QFileInfo(fileName).fileName());
}

void checkLimits(const QSize &size, qint64 encodedBytes, const QString &what)
{
    if (encodedBytes > LabelPicture::MaxEncodedBytes || size.width() > LabelPicture::MaxSide
        || size.height() > LabelPicture::MaxSide)
        throw QuillaneError(QStringLiteral("%1 is too large: pictures can be at most %2 x %2 pixels and %3 MB.")
                                .arg(what)
                                .arg(LabelPicture::MaxSide)
                                .arg(LabelPicture::MaxEncodedBytes >> 20));
}

// The display size: the natural size at the image's resolution, scaled down to fit.
void setNaturalSize(LabelPicture &picture, const QImage &image, int maxWidthTwips)
{
    const double dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : DefaultDpi;
    const double dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * 0.0254 : DefaultDpi;
    double width = picture.pixelSize.width() * TwipsPerInch / dpiX;
    double height = picture.pixelSize.height() * TwipsPerInch / dpiY;
    if (maxWidthTwips > 0 && width > maxWidthTwips) {
        height = height * maxWidthTwips / width;
        width = maxWidthTwips;
    }
    picture.widthTwips = qMax(1, int(std::lround(width)));
    picture.heightTwips = qMax(1, int(std::lround(height)));
}

class PictureHandler final : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument *document, int, const QTextFormat &format) override
    {
        const std::optional<LabelPicture> picture = LabelPictures::fromFormat(format);
        if (!picture)
            return {};
        const QPaintDevice *device = document->documentLayout()->paintDevice();
        const qreal dpiX = device ? device->logicalDpiX() : DefaultDpi;
        const qreal dpiY = device ? device->logicalDpiY() : DefaultDpi;
        return {picture->widthTwips * dpiX / TwipsPerInch, picture->heightTwips * dpiY / TwipsPerInch};
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int, const QTextFormat &format) override
    {
        const std::optional<LabelPicture> picture = LabelPictures::fromFormat(format);
        if (!picture)
            return;
        const QImage image = picture->image();
        if (image.isNull())
            return;
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter->drawImage(rect, image);
        painter->restore();
    }
};

} // namespace

LabelPicture LabelPicture::fromFileBytes(const QByteArray &bytes, const QString &fileName, int maxWidthTwips)
{
    const QString name = QFileInfo(fileName).fileName();
    checkLimits({}, bytes.size(), name);
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format().toLower();
    if (format != "png" && format != "jpeg" && format != "jpg" && format != "svg")
        throw QuillaneError(notAPicture(fileName));
    const QSize size = reader.size();
    if (!size.isValid())
        throw QuillaneError(notAPicture(fileName));
    checkLimits(size, bytes.size(), name);
    LabelPicture picture;
    if (format == "svg") {
        const QImage image = reader.read();
        if (image.isNull())
            throw QuillaneError(notAPicture(fileName));
        picture = fromImage(image, maxWidthTwips);
        return picture;
    }
    const QImage image = reader.read();
    if (image.isNull())
        throw QuillaneError(notAPicture(fileName));
    picture.bytes = bytes;
    picture.encoding = format == "png" ? Encoding::Png : Encoding::Jpeg;
    picture.pixelSize = image.size();
    setNaturalSize(picture, image, maxWidthTwips);
    return picture;
}

LabelPicture LabelPicture::fromImage(const QImage &image, int maxWidthTwips)
{
    if (image.isNull())
        throw QuillaneError(QStringLiteral("The clipboard holds no picture."));
    checkLimits(image.size(), 0, QStringLiteral("The picture"));
    LabelPicture picture;
    QBuffer buffer(&picture.bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    picture.encoding = Encoding::Png;
    picture.pixelSize = image.size();
    setNaturalSize(picture, image, maxWidthTwips);
    return picture;
}

QImage LabelPicture::image() const
{
    QImage image;
    image.loadFromData(bytes, encoding == Encoding::Png ? "PNG" : "JPEG");
    return image;
}

namespace LabelPictures {

QTextCharFormat format(const LabelPicture &picture)
{
    QTextCharFormat format;
    format.setObjectType(ObjectType);
    format.setProperty(BytesProperty, picture.bytes);
    format.setProperty(EncodingProperty, int(picture.encoding));
    format.setProperty(PixelWidthProperty, picture.pixelSize.width());
    format.setProperty(PixelHeightProperty, picture.pixelSize.height());
    format.setProperty(WidthTwipsProperty, picture.widthTwips);
    format.setProperty(HeightTwipsProperty, picture.heightTwips);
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
    picture.pixelSize = QSize(format.intProperty(PixelWidthProperty), format.intProperty(PixelHeightProperty));
    picture.widthTwips = format.intProperty(WidthTwipsProperty);
    picture.heightTwips = format.intProperty(HeightTwipsProperty);
    if (!picture.isValid())
        return std::nullopt;
    return picture;
}

void insert(QTextCursor &cursor, const LabelPicture &picture)
{
    QTextCharFormat pictureFormat = cursor.charFormat();
    pictureFormat.merge(format(picture));
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), pictureFormat);
}

void registerHandler(QTextDocument &document)
{
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    if (layout->handlerForObject(ObjectType) == nullptr)
        layout->registerHandler(ObjectType, new PictureHandler(layout));
}

} // namespace LabelPictures

#include "LabelPicture.moc"
