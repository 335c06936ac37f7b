#pragma once

#include <QList>
#include <QSize>
#include <QTextFormat>

#include <optional>

#include "barcode/BarcodeDrawing.h"
#include "barcode/Barcode.h"

class QTextCursor;
class QTextDocument;
struct LabelPicture;

// Barcodes inside a label's text: an inline object character whose format carries the
// barcode (kind, data, size, text, rotation); it lays out like one large character, as
// large as the barcode is on paper, and is drawn from zint's shapes at the resolution of
// the device.
namespace LabelBarcodes {

// The object type of barcode characters in label documents.
constexpr int ObjectType = QTextFormat::UserObject + 2;

enum Property {
    KindProperty = QTextFormat::UserProperty + 0x60,
    DataProperty,
    HeightProperty,
    ModuleWidthProperty,
    ShowTextProperty,
    RotationProperty,
};

QTextCharFormat format(const Barcode &barcode);
std::optional<Barcode> fromFormat(const QTextFormat &format);
// The barcodes of a document, in the order of the text.
QList<Barcode> barcodesIn(const QTextDocument &document);

// The drawing of a barcode whose data fit its kind, from a cache shared by all texts;
// nothing when they do not fit.
std::optional<BarcodeDrawing> drawing(const Barcode &barcode);
// How many barcodes drawing has encoded so far (those it did not find in its cache).
int encodeCount();
// The barcode's size on the label in twips; nothing when the data do not fit the kind.
std::optional<QSize> sizeTwips(const Barcode &barcode);
// The size the barcode takes in the text, twips: its own, or for a placeholder the size of
// the barcode of the kind's example value with the same settings.
QSize displaySizeTwips(const Barcode &barcode);
// Whether the barcode is drawn as a placeholder: its data hold fields of an address list
// (a model label's, filled label by label), or do not fit its kind (a bad value from a
// file), or it would be larger than anything on a label.
bool isPlaceholder(const Barcode &barcode);

// A document with this dynamic property set to true is being painted for the printer:
// placeholders leave their space blank there.
constexpr const char *PrinterOutputProperty = "quillanePrinterOutput";
// A PNG of the barcode at 300 dpi with its display size, for readers that know pictures
// only.
std::optional<LabelPicture> picture(const Barcode &barcode);

// Inserts the barcode at the cursor (replacing its selection), in the text attributes of
// its place.
void insert(QTextCursor &cursor, const Barcode &barcode);

} // namespace LabelBarcodes
