#pragma once

#include <QRectF>

#include "barcode/Barcode.h"

class QPainter;

// Draws what stands on the screen for a barcode whose data do not fit its kind: a light box
// filling target with the kind's name and the data, and a warning mark unless the data hold
// fields of an address list (those are filled in label by label). The text runs along the
// barcode as its rotation turns it.
void paintBarcodePlaceholder(QPainter &painter, const QRectF &target, const Barcode &barcode);
