#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

#include "richtext/LabelPicture.h"

// Decoding the encoded bytes of label pictures within the limits of LabelPicture, with a
// cache shared by all texts: a picture used by many labels (a logo on every label of a
// fill) is decoded once.
namespace PictureDecoder {

// The encoding the bytes' signature names; nothing for anything but PNG and JPEG.
std::optional<LabelPicture::Encoding> sniff(const QByteArray &bytes);

// The size in pixels the picture's header declares, read without decoding; nothing when
// the header cannot be read or the size or the bytes exceed the limits.
std::optional<QSize> headerSize(const QByteArray &bytes, LabelPicture::Encoding encoding);

// A picture as it came (from a file, the clipboard or an RTF text) made fit to keep in a
// label. Its bytes stay as they came when they can: within MaxSide and, for a JPEG, upright.
// A larger picture, or a JPEG whose EXIF orientation turns or mirrors it, is decoded anew:
// scaled while it is read to fit within bound (pixels, at most MaxSide a side) with its
// proportions kept, turned upright, and encoded again, a JPEG as JPEG, a PNG as PNG (as
// JPEG when it has no transparency and its PNG would be over MaxEncodedBytes). Such
// conversions are cached, so a picture used by many labels is converted once.
struct Kept
{
    enum class Problem {
        None,
        NotAPicture, // neither PNG nor JPEG
        TooLarge,    // more than MaxEncodedBytes, or more pixels than MaxSourcePixels
        Bomb,        // larger than MaxSide, claiming far more pixels than its bytes hold
        Damaged,     // does not decode
    };
    Problem problem = Problem::None;
    QByteArray bytes;
    LabelPicture::Encoding encoding = LabelPicture::Encoding::Png;
    QSize pixelSize;         // of the bytes kept
    QSize sourceSize;        // of the picture as it came, upright
    bool transposed = false; // turned a quarter: as stored it was sourceSize.transposed()
};
Kept keep(const QByteArray &bytes, const QSize &bound);

// Whether a JPEG's EXIF orientation turns or mirrors it, read from its header.
bool isTurned(const QByteArray &bytes);

// The size with its proportions kept made smaller to fit within bound; as it is when it
// fits.
QSize fitted(const QSize &size, const QSize &bound);

// An image encoded to keep in a label, as PNG or JPEG (preferred), as JPEG when a PNG of an
// image without transparency would exceed MaxEncodedBytes; the problem TooLarge when it
// does all the same.
Kept encodedToKeep(const QImage &image, LabelPicture::Encoding preferred);

// The key pictures are cached under: a digest of the bytes.
QByteArray cacheKey(const QByteArray &bytes);

// The decoded image (premultiplied ARGB or RGB32), from the cache when it is there; a null
// image when the bytes do not decode within the limits.
QImage decoded(const QByteArray &key, const QByteArray &bytes, LabelPicture::Encoding encoding);

// A copy of the decoded image made smaller to a device size (area averaged), for screens;
// cached beside the originals. Paper always takes the original.
QImage scaledForScreen(const QByteArray &key, const QImage &original, const QSize &deviceSize);

// How many times bytes were decoded since the program started.
int decodeCount();

// The resolution a PNG (pHYs) or JPEG (JFIF) states, in dots per inch; nothing without one.
std::optional<QSizeF> statedResolution(const QByteArray &bytes, LabelPicture::Encoding encoding);

// An SVG drawing as a PNG of about 300 dots per inch at its natural size (at most MaxSide
// pixels a side), with that natural size in twips; nothing when the bytes are no SVG
// drawing the program can draw. Nothing the drawing names outside itself is read.
struct Rasterised
{
    QByteArray png;
    QSize pixelSize;
    QSize twips;
};
std::optional<Rasterised> rasteriseSvg(const QByteArray &svg);

} // namespace PictureDecoder
