#pragma once

#include <QByteArray>
#include <QString>

// The Windows code pages RTF text is written in: RTF \fcharset values to code pages,
// decoding of single- and double-byte text, and the Windows-1252 encoding the writer uses.
namespace CharsetCodec {
// The code page of an RTF \fcharset value; 0 when the charset has none (symbol fonts).
int codePageForCharset(int charset);
// True for code pages whose text mixes single bytes with lead/trail byte pairs.
bool isDoubleByteCodePage(int codePage);
bool isLeadByte(int codePage, unsigned char byte);
// Decodes bytes in a code page; code pages the system cannot convert fall back to 1252.
QString decode(const QByteArray &bytes, int codePage);
// Windows-1252 is lossless both ways for every byte: the five bytes the code page leaves
// undefined are the C1 control characters U+0081, U+008D, U+008F, U+0090 and U+009D.
QString decodeWindows1252(const QByteArray &bytes);
// The Windows-1252 byte of a character, or -1 when 1252 does not hold it.
int encodeWindows1252(char16_t character);
}
