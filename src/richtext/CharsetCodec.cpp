#include "richtext/CharsetCodec.h"

#include <QStringDecoder>

#include <array>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 control characters of the same
// number, both ways, as Windows' own conversion does: page files and RTF written elsewhere
// may hold them, and they come back byte for byte.
constexpr std::array<char16_t, 32> Windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t windows1252Char(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return Windows1252High[byte - 0x80];
    return char16_t(byte);
}

} // namespace

namespace CharsetCodec {

int codePageForCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;   // ANSI
    case 1: return 0;      // default: the document's code page
    case 2: return 0;      // symbol: bytes are glyph codes
    case 77: return 10000; // Mac Roman
    case 128: return 932;  // Shift-JIS
    case 129: return 949;  // Hangul
    case 130: return 1361; // Johab
    case 134: return 936;  // GB2312
    case 136: return 950;  // Big5
    case 161: return 1253; // Greek
    case 162: return 1254; // Turkish
    case 163: return 1258; // Vietnamese
    case 177: return 1255; // Hebrew
    case 178: return 1256; // Arabic
    case 186: return 1257; // Baltic
    case 204: return 1251; // Cyrillic
    case 222: return 874;  // Thai
    case 238: return 1250; // Eastern European
    case 254: return 437;  // PC 437
    case 255: return 850;  // OEM
    default: return 1252;
    }
}

bool isDoubleByteCodePage(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950
        || codePage == 1361;
}

bool isLeadByte(int codePage, unsigned char byte)
{
    switch (codePage) {
    case 932: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950: return byte >= 0x81 && byte <= 0xFE;
    case 1361: return (byte >= 0x84 && byte <= 0xD3) || (byte >= 0xD8 && byte <= 0xF9);
    default: return false;
    }
}

QString decode(const QByteArray &bytes, int codePage)
{
    if (codePage == 1252 || codePage <= 0)
        return decodeWindows1252(bytes);
    const QByteArray name = codePage == 932 ? QByteArrayLiteral("Shift_JIS")
        : codePage == 936                  ? QByteArrayLiteral("GBK")
        : codePage == 949                  ? QByteArrayLiteral("windows-949")
        : codePage == 950                  ? QByteArrayLiteral("Big5")
        : codePage == 10000                ? QByteArrayLiteral("macintosh")
        : codePage == 437                  ? QByteArrayLiteral("IBM437")
        : codePage == 850                  ? QByteArrayLiteral("IBM850")
        : codePage == 874                  ? QByteArrayLiteral("windows-874")
                                           : "windows-" + QByteArray::number(codePage);
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return decodeWindows1252(bytes);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return decodeWindows1252(bytes);
    return text;
}

QString decodeWindows1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        text.append(QChar(windows1252Char(static_cast<unsigned char>(byte))));
    return text;
}

int encodeWindows1252(char16_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return character;
    for (std::size_t i = 0; i < Windows1252High.size(); ++i) {
        if (Windows1252High[i] == character)
            return int(0x80 + i);
    }
    return -1;
}

} // namespace CharsetCodec
