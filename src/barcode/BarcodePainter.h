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

// How the modules meet the device's grid.
enum class BarcodeFit {
    // Every module whole steps of the grid, as paper needs them (below).
    WholeModules,
    // For a label seen on a screen at any zoom: whole pixels when that keeps the symbol
    // within MaxScreenDrift device pixels of its size; otherwise every module in
    // proportion, each edge on the pixel nearest its place, so that the symbol fills its
    // target as the text beside it expects (a QR code of 1.5 pixels a module would shrink
    // by a third as whole pixels).
    FillTarget,
};
constexpr double MaxScreenDrift = 2;

// Paints drawing turned by rotation so that it fills target (in the painter's current
// coordinates), in colour on a transparent background. Each module is its nominal size
// rounded to whole steps of the device's grid along the bars, and down the cells of a 2-D
// code, the corner of the bars on the grid point nearest its place in target. The grid is
// the device's pixels (screens through any scale or device pixel ratio, images, 203 and
// 300 dpi printers); on a device at a multiple of 300 dpi above it (600, 1200, 2400) it is
// whole 1/300 inch steps counted from the paper's corner, so that a page painted at 1200
// dpi keeps every bar and gap of the same number of modules the same width when a printer
// rasterises it at 300 or 600 dpi. The edges are sharp and the symbol differs from
// target's size by that rounding alone (less than half a step per module). A module
// smaller than a step is whole pixels, one smaller than a pixel drawn in proportion, a bar
// thinner than a pixel one pixel wide rather than lost. Turned by other than quarter
// turns, the shapes are drawn as they come. fit FillTarget trades the whole modules for
// the symbol's size where they differ much (screens).
void paintBarcode(QPainter &painter, const BarcodeDrawing &drawing, const QRectF &target,
                  BarcodeRotation rotation = BarcodeRotation::Upright,
                  const QColor &colour = Qt::black, BarcodeFit fit = BarcodeFit::WholeModules);
