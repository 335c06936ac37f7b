#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "RichTextDescription.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

namespace {

// A label with a bit of everything the writer has to carry.
RichText mixedLabel()
{
    RichText text;
    QTextCursor cursor(&text.document());
    const int courier = text.fontNumberForName(QStringLiteral("Courier New"));
    const int wingdings = text.fontNumberForName(QStringLiteral("Wingdings"));
    const int custom = text.colourNumber(QColor(10, 20, 30));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    cursor.insertText(QStringLiteral("Mr. {Smith} \\ caf\u00E9 \u20AC"),
                      text.charFormat(CharAttributes{0, 0, 0, CharAttributes::Bold, 14}));
    cursor.insertText(QStringLiteral(" \u0416\u65E5\U0001F600"),
                      text.charFormat(CharAttributes{courier, custom, 14, CharAttributes::Italic, 9}));
    QTextBlockFormat indented;
    indented.setLeftMargin(360);
    indented.setRightMargin(90);
    indented.setTextIndent(-180);
    indented.setAlignment(Qt::AlignRight);
    cursor.insertBlock(indented);
    cursor.insertText(QStringLiteral("J\u00F0\t"), text.charFormat(CharAttributes{wingdings, 0, 0, 0, 20}));
    cursor.insertText(QStringLiteral("a\u2028b\u00A0c\u00AD"),
                      text.charFormat(CharAttributes{0, 4, 0, CharAttributes::Underline | CharAttributes::StrikeOut, 10}));
    QTextCharFormat half = text.charFormat(CharAttributes{});
    half.setFontPointSize(10.5);
    cursor.insertText(QStringLiteral("half"), half);
    cursor.insertBlock(QTextBlockFormat(), text.charFormat(CharAttributes{courier, 0, 0, 0, 16}));
    return text;
}

} // namespace

TEST(RtfRoundTrip, WriteReadWriteGivesTheSameBytesAndFormatting)
{
    const RichText texts[] = {
        RichText(),
        RichText::fromPlainText(QStringLiteral("one line")),
        RichText::fromPlainText(QStringLiteral("two\n\nparagraphs with an empty one\n")),
        mixedLabel(),
        // a face whose name is outside the Western code page (MS Gothic in Japanese), one
        // with a no-break space in its name, and a symbol font holding a character beyond
        // its byte codes
        RichText::fromPlainText(QStringLiteral("x"), QFont(QStringLiteral("\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF"))),
        RichText::fromPlainText(QStringLiteral("x"), QFont(QStringLiteral("Face\u00A0Name"))),
        // a face name whose first 31 characters end in a space
        RichText::fromPlainText(QStringLiteral("x"), QFont(QStringLiteral("Label Face Name With Many Word Extra"))),
        RichText::fromPlainText(QStringLiteral("J\u20AC\u00F0"), QFont(QStringLiteral("Wingdings"))),
    };
    for (const RichText &text : texts) {
        SCOPED_TRACE(describe(text).toStdString());
        const QByteArray first = RtfWriter::write(text);
        EXPECT_TRUE(first.startsWith("{\\rtf1\\ansi\\deff0\\deftab720"));
        EXPECT_TRUE(first.endsWith('}'));
        EXPECT_EQ(RtfWriter::write(text), first) << "writing is deterministic";
        const RichText read = RtfReader::read(first);
        EXPECT_EQ(describe(read), describe(text));
        EXPECT_EQ(read.plainText(), text.plainText());
        EXPECT_EQ(read.isEmpty(), text.isEmpty());
        EXPECT_EQ(read.fontCount(), text.fontCount());
        EXPECT_EQ(read.colourCount(), text.colourCount());
        EXPECT_EQ(RtfWriter::write(read), first);
        // as the label page file stores it: four zero bytes after the document
        EXPECT_EQ(RtfWriter::write(RtfReader::read(first + QByteArray(4, '\0'))), first);
    }
}

TEST(RtfRoundTrip, WriterEncodingOfCharacters)
{
    const QByteArray rtf = RtfWriter::write(mixedLabel());
    EXPECT_TRUE(rtf.contains("\\f2\\fnil\\fcharset2 Wingdings;")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("{\\f0\\fnil\\fcharset0 Arial;}"));
    EXPECT_TRUE(rtf.contains("Mr. \\{Smith\\} \\\\ caf\\'e9 \\'80"));
    EXPECT_TRUE(rtf.contains("\\u1046?"));       // Cyrillic outside 1252
    EXPECT_TRUE(rtf.contains("\\u-10179?\\u-8704?")); // a surrogate pair
    EXPECT_TRUE(rtf.contains("J\\'f0\\tab "));   // symbol bytes stay byte codes
    EXPECT_TRUE(rtf.contains("\\qr\\li720\\ri180\\fi-360"));
    EXPECT_TRUE(rtf.contains("\\fs21 half"));
    EXPECT_TRUE(rtf.contains("\\cf16"));
    EXPECT_TRUE(rtf.contains("\\red10\\green20\\blue30;"));
    for (const char byte : rtf)
        EXPECT_LT(static_cast<unsigned char>(byte), 0x80) << "RTF is 7-bit";
}

// Symbols of Unicode fonts are their own characters: written as \uN with "?" for readers
// that do not know \u, read back as the same characters in the same, non-symbol font.
TEST(RtfRoundTrip, UnicodeSymbolsKeepTheirCharactersAndFont)
{
    for (const char *face : {"Symbola", "DejaVu Sans"}) {
        SCOPED_TRACE(face);
        const RichText text = RichText::fromPlainText(QStringLiteral("Call \u260E \u2709 \u2714 \u2192 \u2605"),
                                                      QFont(QString::fromLatin1(face)));
        const QByteArray rtf = RtfWriter::write(text);
        const QByteArray fontEntry = QByteArray("\\fcharset0 ") + face + ";";
        EXPECT_TRUE(rtf.contains(fontEntry)) << rtf.toStdString();
        EXPECT_TRUE(rtf.contains("Call \\u9742? \\u9993? \\u10004? \\u8594? \\u9733?")) << rtf.toStdString();
        RichText read = RtfReader::read(rtf);
        EXPECT_EQ(read.plainText(), text.plainText());
        EXPECT_EQ(describe(read), describe(text));
        EXPECT_FALSE(read.isSymbolFont(read.fontNumberForName(QString::fromLatin1(face))));
    }
}
