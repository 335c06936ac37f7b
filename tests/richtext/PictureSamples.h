#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

#include "richtext/LabelPicture.h"

class RichText;

// Small pictures made on the spot, and hostile variants of them, for the picture tests.
namespace PictureSamples {

// A PNG of one colour (dotsPerInch 0: no resolution stored).
QByteArray png(QSize size, QColor colour, int dotsPerInch = 0);
// A JPEG of one colour.
QByteArray jpeg(QSize size, QColor colour);
// The PNG with its header claiming another size (the header's checksum made right, so
// that only the size gives it away).
QByteArray pngClaimingSize(const QByteArray &png, QSize claimed);

// A picture of the bytes at a display size in twips.
LabelPicture picture(const QByteArray &bytes, int widthTwips, int heightTwips);

// A text in Arial 10 pt: the words before, the picture (when valid), the words after.
RichText textWith(const QString &before, const LabelPicture &picture, const QString &after);

} // namespace PictureSamples
