#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>

#include "barcode/BarcodeDrawing.h"
#include "barcode/Barcode.h"

class QPainter;

// The drawing's size in modules once turned by rotation (width and height swap for a
// quarter turn).
QSizeF rotatedSize(const BarcodeDrawing &drawing, BarcodeRotation rotation);

// Paints drawing turned by rotation so that it fills target (in the painter's current
// coordinates), in colour on a transparent background. On the device's pixels (printer
// dots, or a screen's pixels through any scale or device pixel ratio) each module is
// round(its nominal size in device pixels) whole pixels along the bars, and down the
// cells of a 2-D code, from the device pixel nearest target's top left: every bar and gap
// of the same number of modules is the same number of pixels, the edges sharp, and the
// symbol differs from target's size by that rounding alone (less than half a pixel per
// module). A module smaller than a pixel is drawn in proportion, a bar thinner than a
// pixel one pixel wide rather than lost. Turned by other than quarter turns, the shapes
// are drawn as they come.
void paintBarcode(QPainter &painter, const BarcodeDrawing &drawing, const QRectF &target,
                  BarcodeRotation rotation = BarcodeRotation::Upright,
                  const QColor &colour = Qt::black);
