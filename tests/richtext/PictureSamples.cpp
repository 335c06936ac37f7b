#include "PictureSamples.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTextCursor>
#include <QTextDocument>

#include "richtext/RichText.h"

namespace {

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(QByteArray &bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (24 - 8 * i)) & 0xFF);
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

} // namespace

namespace PictureSamples {

QByteArray png(QSize size, QColor colour, int dotsPerInch)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    if (dotsPerInch > 0) {
        image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
        image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
        return encoded(image, "png");
    }
    // Without pHYs: Qt writes one whenever the image has a resolution, so cut it out.
    QByteArray bytes = encoded(image, "png");
    const qsizetype at = bytes.indexOf("pHYs");
    if (at >= 4)
        bytes.remove(at - 4, 4 + 4 + 9 + 4);
    return bytes;
}

QByteArray jpeg(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return encoded(image, "jpeg");
}

QByteArray pngClaimingSize(const QByteArray &png, QSize claimed)
{
    // Signature (8), IHDR length (4), "IHDR" (4), width, height, ..., CRC over type and data.
    QByteArray bytes = png;
    putBigEndian(bytes, 16, quint32(claimed.width()));
    putBigEndian(bytes, 20, quint32(claimed.height()));
    putBigEndian(bytes, 29, crc32(bytes.mid(12, 17)));
    return bytes;
}

LabelPicture picture(const QByteArray &bytes, int widthTwips, int heightTwips)
{
    const std::optional<LabelPicture> made = LabelPicture::fromEmbeddedBytes(bytes, widthTwips, heightTwips);
    return made.value_or(LabelPicture());
}

RichText textWith(const QString &before, const LabelPicture &picture, const QString &after)
{
    RichText text;
    QTextCursor cursor(&text.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(before, text.defaultCharFormat());
    if (picture.isValid())
        LabelPictures::insert(cursor, picture);
    cursor.insertText(after, text.defaultCharFormat());
    return text;
}

} // namespace PictureSamples
