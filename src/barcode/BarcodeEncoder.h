#pragma once

#include <QSizeF>
#include <QString>

#include "barcode/BarcodeDrawing.h"
#include "barcode/Barcode.h"

// The result of encoding: a drawing, or the reason the data do not fit the kind, in
// zint's words ("Invalid character in data (digits only)", "Input wrong length (...)").
struct BarcodeEncoding
{
    BarcodeDrawing drawing;
    QString error;     // empty when the data were encoded
    QString warning;   // encoded, but zint had a remark (a height off the standard, ...)

    bool isValid() const { return error.isEmpty(); }
};

// Encodes the barcode's data with zint, the kind's standard quiet zones kept and, when no height
// is given, its standard height. Never throws for bad data; any data is safe to pass.
BarcodeEncoding encodeBarcode(const Barcode &barcode);

// The size the drawing takes on the label as the barcode places it (its module width, turned by
// its rotation), in thousandths of an inch.
QSizeF barcodeSize(const Barcode &barcode, const BarcodeDrawing &drawing);
