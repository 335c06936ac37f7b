/*
 * Tests the Windows-1252 codec in both directions: a table of byte and character pairs, the round
 * trip of all 256 bytes, characters that have no byte, and the RTF reader and writer keeping
 * undefined bytes as they were read.
 */
#include <gtest/gtest.h>

#include "richtext/CharsetCodec.h"
#include "richtext/RichText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

namespace {

struct Windows1252Case
{
    unsigned char byte;
    char16_t character;
};

// Latin-1 where 1252 agrees with it, the letters 1252 puts in 0x80-0x9F, and the five
// bytes it leaves undefined, which stand for the C1 control of their own number.
const Windows1252Case Windows1252Cases[] = {
    {0x00, 0x0000}, {0x41, u'A'},    {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
    {0x8A, 0x0160}, {0x8D, 0x008D},  {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090},
    {0x96, 0x2013}, {0x9D, 0x009D},  {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9},
    {0xFF, 0x00FF},
};

TEST(Windows1252, BytesAndCharactersMapBothWays)
{
    for (const Windows1252Case &c : Windows1252Cases) {
        // Every byte decodes to exactly one character, which is checked before at(0) is read.
        const QString decoded = CharsetCodec::decodeWindows1252(QByteArray(1, char(c.byte)));
        ASSERT_EQ(decoded.size(), 1) << int(c.byte);
        EXPECT_EQ(decoded.at(0).unicode(), c.character) << "byte " << int(c.byte);
        // encodeWindows1252 returns the byte as an int, or -1 when the character has none.
        EXPECT_EQ(CharsetCodec::encodeWindows1252(c.character), int(c.byte)) << "character " << int(c.character);
        // The general decode, given code page 1252, must agree with the dedicated decoder.
        EXPECT_EQ(CharsetCodec::decode(QByteArray(1, char(c.byte)), 1252), decoded) << int(c.byte);
    }
}

TEST(Windows1252, EveryByteSurvivesTheRoundTripAndOtherCharactersHaveNoByte)
{
    for (int byte = 0; byte < 256; ++byte) {
        const QString decoded = CharsetCodec::decodeWindows1252(QByteArray(1, char(byte)));
        ASSERT_EQ(decoded.size(), 1);
        // Encoding what a byte decoded to gives back that byte, including the bytes that decode to
        // the C1 control of their own number.
        EXPECT_EQ(CharsetCodec::encodeWindows1252(decoded.at(0).unicode()), byte) << byte;
    }
    // C1 controls with a letter of their own at their byte, and characters beyond the page.
    for (const char16_t character : {char16_t(0x0080), char16_t(0x0095), char16_t(0x009F), char16_t(0x0100),
                                     char16_t(0x4E2D), char16_t(0xFFFD)})
        EXPECT_EQ(CharsetCodec::encodeWindows1252(character), -1) << int(character);
}

TEST(Windows1252, UndefinedBytesInRtfFromElsewhereAreWrittenBackAsTheSameBytes)
{
    // Hex escapes for five undefined bytes and one defined byte, between two letters.
    const RichText text = RtfReader::read(QByteArrayLiteral("{\\rtf1\\ansi a\\'81\\'8d\\'8f\\'90\\'9d\\'80b}"));
    EXPECT_EQ(text.plainText(), QStringLiteral("a\u0081\u008D\u008F\u0090\u009D\u20ACb"));
    const QByteArray written = RtfWriter::write(text);
    // The writer escapes them again in lowercase hex, in the same order.
    EXPECT_TRUE(written.contains("a\\'81\\'8d\\'8f\\'90\\'9d\\'80b")) << written.toStdString();
    // Reading what was written gives the same characters, so the round trip is stable.
    EXPECT_EQ(RtfReader::read(written).plainText(), text.plainText());
}

} // namespace
