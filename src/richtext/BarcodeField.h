#pragma once

#include <QString>

#include <optional>

#include "barcode/Barcode.h"

// The field instruction that stores a barcode in RTF, as word processors write it:
//     DISPLAYBARCODE "DATA" KIND [\h height] [\s scale] [\t] [\r quarter-turns]
// \h is the bar height in twips, \s the module width in percent of the kind's default,
// \t shows the human-readable text, \r turns the barcode clockwise (0 to 3). Inside the
// quotes a backslash or a quote is escaped with a backslash.
namespace BarcodeField {

QString instruction(const Barcode &barcode);

// The barcode an instruction describes; nothing for other fields, unknown kinds, missing
// data or switches out of range. The data are not checked against the kind here.
std::optional<Barcode> parse(const QString &instruction);

// The longest instruction read; longer ones are not barcodes of a label.
constexpr int MaxInstructionLength = 8192;

} // namespace BarcodeField
