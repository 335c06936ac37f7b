#pragma once

#include <QByteArray>

#include "richtext/RichText.h"

// Reads an RTF document from a byte buffer: our own output, older label files, and the
// RTF of other word processors. Reading stops at the document's closing brace; trailing
// bytes (the label page file adds four zero bytes) are ignored. Damaged input is read as
// far as it goes; input that is not RTF at all throws QuillaneError with a clear message.
// Never recurses: group nesting is kept on an explicit stack.
namespace RtfReader {
RichText read(const QByteArray &bytes);
}
