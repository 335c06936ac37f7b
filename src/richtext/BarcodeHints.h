#pragma once

#include <QString>

#include "barcode/Barcode.h"

// What the user is told about each kind of barcode while choosing its data, and the
// example value that stands for data the program cannot encode yet.

// What the kind's data are, in a line ("20-digit tracking code, ...").
QString barcodeDataHint(BarcodeKind kind);
// A value the kind encodes; a placeholder takes the size of the barcode of this value.
QString barcodeExampleData(BarcodeKind kind);
// Whether the bar height can be chosen (2-D codes such as QR Code keep their proportions).
bool barcodeTakesHeight(BarcodeKind kind);
// Whether the data hold fields of an address list ("«Zip»", "«{Zip}»", "{{Zip}}"), which a
// fill replaces label by label: such data are not checked against the kind beforehand.
bool barcodeDataHasFields(const QString &data);
