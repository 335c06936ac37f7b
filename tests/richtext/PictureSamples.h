#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

#include "richtext/LabelPicture.h"

class RichText;

// Small pictures made on the spot, and hostile variants of them, for the picture tests.
namespace PictureSamples {

// The image written in the format ("png", "jpeg", ...).
QByteArray encoded(const QImage &image, const char *format);

// A PNG of one colour (dotsPerInch 0: no resolution stored).
QByteArray png(QSize size, QColor colour, int dotsPerInch = 0);
// A JPEG of one colour.
QByteArray jpeg(QSize size, QColor colour);
// The PNG with its header claiming another size (the header's checksum made right, so
// that only the size gives it away).
QByteArray pngClaimingSize(const QByteArray &png, QSize claimed);

// An image whose left half is red and right half blue, to tell which way it was turned.
QImage halves(QSize size);
// The image as a JPEG (quality 95) whose EXIF block gives an orientation, 1 to 8 (6: turn a
// quarter clockwise to show it upright, as a phone held upright writes it).
QByteArray jpegWithOrientation(const QImage &image, int orientation);
// The JPEG with its frame header claiming another size.
QByteArray jpegClaimingSize(const QByteArray &jpeg, QSize claimed);

// A whole, valid PNG of one bit a pixel, all black: as a decompression bomb is made, a
// large picture in few bytes.
QByteArray blackPng(QSize size);

// A picture of the bytes at a display size in twips.
LabelPicture picture(const QByteArray &bytes, int widthTwips, int heightTwips);

// A text in Arial 10 pt: the words before, the picture (when valid), the words after.
RichText textWith(const QString &before, const LabelPicture &picture, const QString &after);

} // namespace PictureSamples
