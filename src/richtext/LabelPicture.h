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

    QByteArray bytes;
    Encoding encoding = Encoding::Png;
    QSize pixelSize;       // natural size in pixels
    int widthTwips = 0;    // display size, 1/1440 in
    int heightTwips = 0;

    bool isValid() const { return !bytes.isEmpty() && pixelSize.isValid() && widthTwips > 0 && heightTwips > 0; }

    // A picture from a file's bytes (PNG, JPEG, or SVG rasterised), shown at its natural
    // size (its own resolution, 96 dpi when it has none), made smaller to fit maxWidthTwips
    // when given. Throws QuillaneError with a message for the user when the bytes are not a
    // picture the program takes or exceed the limits.
    static LabelPicture fromFileBytes(const QByteArray &bytes, const QString &fileName, int maxWidthTwips = 0);
    // A picture from an image (the clipboard), encoded as PNG.
    static LabelPicture fromImage(const QImage &image, int maxWidthTwips = 0);

    // The decoded image, from a cache shared by all texts (one decode per distinct picture);
    // a null image when the bytes cannot be decoded within the limits.
    QImage image() const;

    bool operator==(const LabelPicture &) const = default;
};

namespace LabelPictures {
// The object type of picture characters in label documents.
constexpr int ObjectType = QTextFormat::UserObject + 1;

// The character format of a picture character, and the picture a format holds.
QTextCharFormat format(const LabelPicture &picture);
std::optional<LabelPicture> fromFormat(const QTextFormat &format);

// Inserts the picture at the cursor (replacing its selection).
void insert(QTextCursor &cursor, const LabelPicture &picture);

// Lets the document lay out and paint picture characters; every label document and the
// editor's document need it (RichText does it for its own).
void registerHandler(QTextDocument &document);
}
