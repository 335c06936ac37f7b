/*
 * Converts between QString and bytes of the Western Windows code page through CharsetCodec;
 * encoding works on one UTF-16 unit at a time, so the byte count equals text.size().
 */
#include "page/AnsiText.h"

#include "richtext/CharsetCodec.h"

QString ansiToString(const QByteArray &bytes)
{
    return CharsetCodec::decodeWindows1252(bytes);
}

QByteArray stringToAnsi(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const int byte = CharsetCodec::encodeWindows1252(c.unicode());
        // A negative code means the character has no byte in the code page.
        bytes.append(static_cast<char>(byte < 0 ? '?' : byte));
    }
    return bytes;
}

bool isAnsiRepresentable(const QString &text)
{
    for (QChar c : text) {
        if (CharsetCodec::encodeWindows1252(c.unicode()) < 0)
            return false;
    }
    return true;
}
