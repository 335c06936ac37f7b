#pragma once

#include <QByteArray>

class RichText;

// Writes a rich text as an RTF document. The same text always gives the same bytes, and
// reading them back with RtfReader gives the same text, formatting and tables.
namespace RtfWriter {
// Starts "{\rtf1\ansi\deff0\deftab720", then the font table, the colour table and the
// text; ends with the closing brace (no trailing bytes).
QByteArray write(const RichText &text);
}
