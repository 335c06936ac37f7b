/*
 * Builds picture data for the picture tests in memory: images drawn with QImage and QPainter are
 * encoded by Qt's writers, and some of those bytes are then patched by hand to change what a
 * header claims, add an EXIF orientation or drop the PNG resolution chunk, while blackPng
 * assembles a PNG chunk by chunk. crc32 and putBigEndian serve these edits and keep each rewritten
 * PNG chunk's checksum matching its contents.
 */
#include "PictureSamples.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include "richtext/RichText.h"

namespace {

quint32 crc32(const QByteArray &bytes)
{
    // The reflected CRC-32 that PNG chunks carry, one bit at a time: 0u - (crc & 1u) is all ones
    // when the low bit is set and zero otherwise, so the polynomial is XORed in only then.
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes the value most significant byte first over four bytes that must already exist from at
// onward; 0x01020304 becomes 01 02 03 04.
void putBigEndian(QByteArray &bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (24 - 8 * i)) & 0xFF);
}

} // namespace

namespace PictureSamples {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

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
    // indexOf finds the chunk type, four bytes after its length field; with no pHYs it gives -1
    // and the bytes stay as written. The 21 bytes removed are length, type, nine data bytes and
    // CRC.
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
    // The CRC covers the 17 bytes from offset 12, the type and its 13 data bytes, and is stored
    // right after them at 29, so it is computed only after the size edits above.
    putBigEndian(bytes, 29, crc32(bytes.mid(12, 17)));
    return bytes;
}

QImage halves(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    return image;
}

QByteArray jpegWithOrientation(const QImage &image, int orientation)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    writer.write(image);
    // APP1 "Exif": a big-endian TIFF header and one directory entry, Orientation (0x0112),
    // a SHORT; placed after the JFIF segment Qt writes first.
    const QByteArray exif = QByteArray("\xFF\xE1\x00\x22" "Exif\0\0" "MM\0\x2A\0\0\0\x08" "\0\x01"
                                       "\x01\x12\0\x03\0\0\0\x01",
                                       4 + 6 + 8 + 2 + 8)
        + QByteArray(1, '\0') + QByteArray(1, char(orientation)) + QByteArray(2, '\0') + QByteArray(4, '\0');
    // Bytes 4 and 5 hold the big-endian length of the segment after the start marker, counting
    // itself but not its marker, so 4 + app0 lies just past that segment; a length of 16 inserts
    // the EXIF block at 20.
    const int app0 = (quint8(jpeg[4]) << 8) | quint8(jpeg[5]);
    jpeg.insert(4 + app0, exif);
    return jpeg;
}

QByteArray jpegClaimingSize(const QByteArray &jpeg, QSize claimed)
{
    // The frame header: FF C0, its length, the precision, the height, the width.
    QByteArray bytes = jpeg;
    const qsizetype at = bytes.indexOf("\xFF\xC0");
    bytes[at + 5] = char(claimed.height() >> 8);
    bytes[at + 6] = char(claimed.height() & 0xFF);
    bytes[at + 7] = char(claimed.width() >> 8);
    bytes[at + 8] = char(claimed.width() & 0xFF);
    return bytes;
}

QByteArray blackPng(QSize size)
{
    const auto chunk = [](const QByteArray &type, const QByteArray &data) {
        QByteArray bytes(4, '\0');
        putBigEndian(bytes, 0, quint32(data.size()));
        bytes += type + data + QByteArray(4, '\0');
        putBigEndian(bytes, bytes.size() - 4, crc32(type + data));
        return bytes;
    };
    QByteArray header(13, '\0');
    putBigEndian(header, 0, quint32(size.width()));
    putBigEndian(header, 4, quint32(size.height()));
    header[8] = 1; // one bit, grey
    // Each row: filter 0, then its bits, all zero.
    const QByteArray rows(qsizetype(size.height()) * (1 + (size.width() + 7) / 8), '\0');
    // Each row is one filter byte plus the width rounded up to whole bytes: a 10 x 3 picture needs
    // 3 rows of 3 bytes. qCompress puts a four-byte length before the zlib stream, which IDAT must
    // not carry.
    const QByteArray data = qCompress(rows, 9).mid(4); // the zlib stream without Qt's length
    return QByteArray("\x89PNG\r\n\x1a\n") + chunk("IHDR", header) + chunk("IDAT", data) + chunk("IEND", QByteArray());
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
