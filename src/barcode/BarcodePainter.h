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
// coordinates), in colour on a transparent background. Bars and cells
// have their edges on whole device pixels, so they are sharp at any resolution; a bar
// thinner than a pixel is drawn one pixel wide rather than lost.
void paintBarcode(QPainter &painter, const BarcodeDrawing &drawing, const QRectF &target,
                  BarcodeRotation rotation = BarcodeRotation::Upright,
                  const QColor &colour = Qt::black);
