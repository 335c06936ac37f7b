#pragma once

#include <QSize>
#include <QTextFormat>

#include <optional>

class QTextCursor;
class QTextDocument;

// Pictures and barcodes inside a label's text are inline objects: one object replacement
// character each, whose character format carries the object (LabelPictures, LabelBarcodes)
// over the text attributes of its place.
namespace InlineObjects {

// The size the object of a character format takes in the text, twips; nothing when the
// format holds no picture or barcode.
std::optional<QSize> sizeTwips(const QTextFormat &format);

// Inserts the object's character at the cursor (replacing its selection): the object's
// format over `attributes`, so that text typed after it continues in them.
void insert(QTextCursor &cursor, const QTextCharFormat &attributes, const QTextCharFormat &object);

// Lets the document lay out and paint picture and barcode characters; every label document
// and the editor's document need it (RichText does it for its own).
void registerHandler(QTextDocument &document);

} // namespace InlineObjects
