#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTextFormat>

#include <optional>

class QTextCursor;
class QTextDocument;

// A picture inside a label's text: an inline object character whose format carries the
// picture's encoded bytes exactly as they came (PNG or JPEG; SVG files are rasterised to
// PNG when inserted), its natural size in pixels and its display size in twips. It lays
// out like one large character on its line.
struct LabelPicture
{
    enum class Encoding { Png, Jpeg };

    // The limits of a picture the program accepts, from a file, the clipboard or a page.
    static constexpr int MaxSide = 4096;                  // pixels, either side
    static constexpr qint64 MaxEncodedBytes = 8 << 20;    // 8 MB of encoded data
    static constexpr int MaxDisplayTwips = 31680;         // 22 inches, either side
    // A picture larger than MaxSide is decoded scaled down, not refused, up to this many
    // pixels: more than the largest cameras take (some 200 million).
    static constexpr qint64 MaxSourcePixels = qint64(1) << 28; // about 268 million
    // The resolution a picture is kept at when it has to be made smaller: what a label
    // printed at 600 dpi can show.
    static constexpr int KeptDpi = 600;

    QByteArray bytes;
    Encoding encoding = Encoding::Png;
    QSize pixelSize;       // natural size in pixels
    int widthTwips = 0;    // display size, 1/1440 in
    int heightTwips = 0;

    bool isValid() const { return !bytes.isEmpty() && pixelSize.isValid() && widthTwips > 0 && heightTwips > 0; }

    // A picture from a file's bytes (PNG, JPEG, or SVG rasterised), shown at its natural
    // size (its own resolution, 96 dpi when it has none), made smaller to fit the width of
    // labelTwips (the label's text area) when given. A picture larger than MaxSide, or a
    // JPEG its EXIF orientation turns, is kept decoded anew: upright, and no larger than the
    // label can show printed at KeptDpi (see PictureDecoder::keep). Throws QuillaneError
    // with a message for the user when the bytes are not a picture the program takes or
    // exceed the limits.
    static LabelPicture fromFileBytes(const QByteArray &bytes, const QString &fileName, const QSize &labelTwips = {});
    // A picture from an image (the clipboard), shown at 96 dpi, kept no larger than the
    // label of labelTwips can show printed at KeptDpi (MaxSide without one), as PNG (JPEG
    // when the PNG of an image without transparency would exceed MaxEncodedBytes).
    static LabelPicture fromImage(const QImage &image, const QSize &labelTwips = {});
    // A picture embedded in a file (RTF), its encoding known from the bytes' signature and
    // its pixel size from their header, shown at the display size given (twips; 0 for a
    // side: from the pixels at 96 dpi, in proportion to the other side when that is given).
    // A picture larger than MaxSide is kept made smaller to MaxSide, a JPEG its EXIF
    // orientation turns kept upright; when it is turned a quarter and the display size has
    // the proportions of the picture as stored (a program that did not turn it wrote it),
    // the picture is shown in proportion within that size. Nothing unless the bytes are PNG
    // or JPEG that decode within the limits and the display size is within MaxDisplayTwips.
    static std::optional<LabelPicture> fromEmbeddedBytes(const QByteArray &bytes, int widthTwips,
                                                         int heightTwips);

    // The pixels a picture in a label needs at most: the label's text area (twips) printed at
    // KeptDpi, at most MaxSide a side; MaxSide for a side not given.
    static QSize keptPixels(const QSize &labelTwips);

    // The decoded image, from a cache shared by all texts (one decode per distinct picture);
    // a null image when the bytes cannot be decoded within the limits.
    QImage image() const;
    // How many times picture bytes were decoded since the program started (each distinct
    // picture once while it stays in the cache).
    static int decodeCount();

    bool operator==(const LabelPicture &) const = default;
};

namespace LabelPictures {
// The object type of picture characters in label documents.
constexpr int ObjectType = QTextFormat::UserObject + 1;

// The properties of a picture character's format.
enum Property {
    BytesProperty = QTextFormat::UserProperty + 0x40,
    EncodingProperty,
    PixelSizeProperty,
    WidthTwipsProperty,
    HeightTwipsProperty,
    KeyProperty, // the key of the decoded image in the shared cache
};

// The character format of a picture character, and the picture a format holds.
QTextCharFormat format(const LabelPicture &picture);
std::optional<LabelPicture> fromFormat(const QTextFormat &format);

// Inserts the picture at the cursor (replacing its selection), in the text attributes of
// its place.
void insert(QTextCursor &cursor, const LabelPicture &picture);
}
