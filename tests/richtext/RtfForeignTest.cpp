/*
 * Passes RTF from other programs and small hand-made snippets to RtfReader, then checks the plain
 * text and, through describe(), the fonts, colours and paragraph formats that result. One table of
 * cases drives the main test. A second test reuses the table, cuts each snippet at every byte and
 * changes random bytes, and readWithoutHarm defines what any such read may produce. Other tests
 * check that non-RTF input raises QuillaneError, that malformed input is read as far as it goes,
 * and that deep nesting, trailing zero bytes and very large font and colour tables stay within
 * limits.
 */
#include <gtest/gtest.h>

#include <QTextBlock>

#include "RichTextDescription.h"
#include "platform/QuillaneError.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

namespace {

// A null plain value means reading must throw QuillaneError. describes is matched as a substring
// of describe(), so a case can name only the part it checks.
struct ForeignCase
{
    const char *name;
    const char *rtf;
    const char16_t *plain;      // expected plainText()
    const char16_t *describes;  // expected part of Describe(), or nullptr
};

// A header declaring three fonts (the second with charset 2, the third Arial with charset 1) and a
// one-colour table. OldLabelFileKeepsFaceNames appends its own text to it.
const char RichEditHeader[] =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 "
    "Symbol;}{\\f2\\fswiss\\fcharset1 Arial;}}{\\colortbl\\red0\\green0\\blue0;}\\deflang1033\\pard\\plain";

// In the descriptions, <l>, <c>, <r> and <j> give a paragraph's alignment. Brackets hold the face,
// the size in points and flag letters, with c# and b# marking text and background colours.
// Snippets without a font table come out as Arial 12.
const ForeignCase Cases[] = {
    {"OldLabelFile",
     "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"
     "{\\f2\\fswiss\\fcharset1 Arial;}}{\\colortbl\\red0\\green0\\blue0;}\\deflang1033\\pard\\plain\\f2\\fs20 "
     "John Smith\\par \\plain\\f2\\fs20\\b 12 Main St\\par }",
     u"John Smith\n12 Main St", u"<l>[Arial 10]John Smith | <l>[Arial 10 b]12 Main St"},
    {"TrailingZeroBytesIgnored", "{\\rtf1\\ansi Hi\\par }\0\0\0\0", u"Hi", nullptr},
    {"FinalParDoesNotAddParagraph", "{\\rtf1 a\\par b\\par}", u"a\nb", nullptr},
    {"EmptyLastParagraphKept", "{\\rtf1 a\\par \\par}", u"a\n", nullptr},
    {"ControlWordEndsAtNonLetter", "{\\rtf1 \\b1bold\\b0 x}", u"boldx", u"[Arial 12 b]bold"},
    {"OneSpaceConsumed", "{\\rtf1 \\b  two}", u" two", nullptr},
    {"LineEndsAreNotSpaces", "{\\rtf1 ab\r\ncd\ne}", u"abcde", nullptr},
    {"BackslashLineEndIsPar", "{\\rtf1 a\\\nb}", u"a\nb", nullptr},
    {"LargeParameters", "{\\rtf1 \\li99999999999 \\fs-5 x}", u"x", nullptr},
    {"EscapedSpecials", "{\\rtf1 a\\\\b\\{c\\}}", u"a\\b{c}", nullptr},
    {"SpecialSymbols", "{\\rtf1 \\~\\-\\_\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
     u"\u00A0\u00AD\u2011\u2014\u2013\u2022\u2018\u2019\u201C\u201D", nullptr},
    {"SpacesWords", "{\\rtf1 a\\emspace b\\enspace c}", u"a\u2003b\u2002c", nullptr},
    {"TabAndLine", "{\\rtf1 a\\tab b\\line c\\par d}", u"a\tb\nc\nd", nullptr},
    {"LineStaysInParagraph", "{\\rtf1 a\\line b}", u"a\nb", u"<l>[Arial 12]a\u2028b"},
    {"UnicodeWithFallback", "{\\rtf1 \\u8364?x}", u"\u20ACx", nullptr},
    {"UnicodeNegative", "{\\rtf1 \\u-3913?}", u"\uF0B7", nullptr},
    {"UnicodeSkipTwo", "{\\rtf1 \\uc2\\u8364\\'80\\'80x}", u"\u20ACx", nullptr},
    {"UnicodeSkipZero", "{\\rtf1 \\uc0\\u8364 x}", u"\u20ACx", nullptr},
    {"UnicodeSkipRestoredAfterGroup", "{\\rtf1 {\\uc0 a}\\u8364?b}", u"a\u20ACb", nullptr},
    {"UnicodeSkipStopsAtBrace", "{\\rtf1 \\uc3\\u8364{x}y}", u"\u20ACxy", nullptr},
    {"SurrogatePair", "{\\rtf1 \\u-10179?\\u-8704?}", u"\U0001F600", nullptr},
    {"UnpairedSurrogate", "{\\rtf1 \\u-10179?x}", u"\uFFFDx", nullptr},
    {"UprTakesUd", "{\\rtf1 {\\upr{ansi}{\\*\\ud{\\u8364?}}}}", u"\u20AC", nullptr},
    {"HexWindows1252", "{\\rtf1\\ansi caf\\'e9 \\'80}", u"caf\u00E9 \u20AC", nullptr},
    {"HexAnsiCodePage", "{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}", u"\u0410\u0431", nullptr},
    {"HexFontCharsetWins",
     "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}\\f1 \\'c0}",
     u"\u0410", nullptr},
    {"HexGreek", "{\\rtf1{\\fonttbl{\\f0\\fcharset161 Arial;}}\\'e1}", u"\u03B1", nullptr},
    {"HexEasternEurope", "{\\rtf1{\\fonttbl{\\f0\\fcharset238 Arial;}}\\'b9}", u"\u0105", nullptr},
    {"DoubleByteShiftJis", "{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\'93\\'fa\\'96\\'7b}",
     u"\u65E5\u672C", nullptr},
    {"SymbolFontKeepsByteCodes", "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Wingdings;}}\\f1 \\'4a\\'f0J}",
     u"J\u00F0J", u"[Wingdings 12]J\u00F0J"},
    {"SymbolFontByName", "{\\rtf1{\\fonttbl{\\f0\\fcharset0 Symbol;}}\\f0 \\'61}", u"a", u"[Symbol 12]a"},
    {"SymbolFontPrivateUse", "{\\rtf1{\\fonttbl{\\f1\\fcharset2 Wingdings;}}\\f1 \\u-4022\\'4a}", u"J",
     u"[Wingdings 12]J"},
    {"FontTableWithoutBraces", "{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1\\fmodern Courier New;}\\f1 x}", u"x",
     u"[Courier New 12]x"},
    {"FontTableExtras",
     "{\\rtf1{\\fonttbl{\\f0\\froman\\fprq2{\\*\\panose 02020603050405020304}Times New Roman{\\*\\falt Times};}}"
     "\\f0 x}",
     u"x", u"[Times New Roman 12]x"},
    {"FontNameHex", "{\\rtf1{\\fonttbl{\\f0\\fcharset0 Caf\\'e9 Sans;}}\\f0 x}", u"x", u"[Caf\u00E9 Sans 12]x"},
    {"FontNameMissingSemicolon", "{\\rtf1{\\fonttbl{\\f0 Georgia}}\\f0 x}", u"x", u"[Georgia 12]x"},
    {"SparseFontNumbers", "{\\rtf1\\deff5{\\fonttbl{\\f5 Verdana;}{\\f12 Tahoma;}}\\f12 a\\plain b}", u"ab",
     u"[Tahoma 12]a[Verdana 12]b"},
    {"DefaultFontMissing", "{\\rtf1\\deff9{\\fonttbl{\\f0 Verdana;}}x}", u"x", u"[Arial 12]x"},
    {"UnknownFontNumber", "{\\rtf1{\\fonttbl{\\f0 Verdana;}}\\f7 x}", u"x", u"[Verdana 12]x"},
    {"ColourTableWithAutoEntry", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 r\\cf0 a}", u"ra",
     u"[Arial 12 c#ff0000]r[Arial 12]a"},
    {"ColourTableWithoutAutoEntry", "{\\rtf1{\\colortbl\\red0\\green128\\blue0;}\\cf0 g}", u"g",
     u"[Arial 12 c#008000]g"},
    {"NewColourAppended", "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cf1 x}", u"x", u"c#010203]x"},
    {"BackgroundWords", "{\\rtf1{\\colortbl;\\red255\\green255\\blue0;}\\highlight1 a\\highlight0 b\\cb1 c\\chcbpat1 d}",
     u"abcd", u"[Arial 12 b#ffff00]a[Arial 12]b[Arial 12 b#ffff00]cd"},
    {"SkippedDestinations",
     "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}{\\*\\generator Pandoc;}"
     "{\\header h}{\\footer f}{\\*\\listtable{\\list x}}a{\\footnote n}{\\pict\\wmetafile8 0a0b}"
     "{\\object{\\*\\objdata 01}}{\\*\\anything ignored}b}",
     u"ab", nullptr},
    {"FieldKeepsResult", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}}", u"link", nullptr},
    {"BinarySkipped", "{\\rtf1 a{\\*\\blob\\bin4 }}{x}b}", u"ab", nullptr},
    {"BinaryInText", "{\\rtf1 a\\bin3 {{{b}", u"ab", nullptr},
    {"PlainAndPard", "{\\rtf1 \\qc\\b\\i a\\par\\pard\\plain b}", u"a\nb", u"<c>[Arial 12 bi]a | <l>[Arial 12]b"},
    {"Toggles", "{\\rtf1 \\b\\ul\\strike a\\b0\\ulnone\\strike0 b\\ul c\\ul0 d}", u"abcd",
     u"[Arial 12 bus]a[Arial 12]b[Arial 12 u]c[Arial 12]d"},
    {"OddHalfPoints", "{\\rtf1 \\fs21 x}", u"x", u"[Arial 10.5]x"},
    {"Indents", "{\\rtf1 \\li720\\ri360\\fi-180 x}", u"x", u"<indent 720 360 -180>"},
    {"HiddenText", "{\\rtf1 a{\\v secret}b\\v c\\v0 d}", u"abd", nullptr},
    {"AlignmentWords", "{\\rtf1 \\qr a\\par\\pard\\qj b\\par\\pard\\ql c}", u"a\nb\nc", u"<r>[Arial 12]a | <j>"},
    {"WordPad",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\r\n"
     "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 "
     "Hello \\b World\\b0\\par\r\n}\r\n",
     u"Hello World", u"[Calibri 11]Hello [Calibri 11 b]World"},
    {"LibreOffice",
     "{\\rtf1\\ansi\\deff3\\adeflang1025{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
     "{\\f3\\fswiss\\fprq2\\fcharset0 Liberation Sans{\\*\\falt Arial};}}{\\colortbl;\\red0\\green0\\blue0;}"
     "{\\stylesheet{\\s0\\snext0 Default;}}{\\*\\pgdsctbl{\\pgdsc0\\pgdscuse451 Default;}}"
     "{\\info{\\creatim\\yr2024}}\\pard\\plain \\s0\\f3\\fs24{\\rtlch \\ltrch\\loch Label text}\\par}",
     u"Label text", u"[Liberation Sans 12]Label text"},
    {"Pandoc",
     "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 \\fswiss Helvetica;}{\\f1 \\fmodern Courier;}}\n"
     "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n\\widowctrl\\hyphauto\n\n"
     "{\\pard \\ql \\f0 \\sa180 \\li0 \\fi0 Some {\\b bold} text\\par}\n\n}",
     u"Some bold text", u"[Helvetica 12]Some [Helvetica 12 b]bold[Helvetica 12] text"},
    {"AbiWord",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}}"
     "{\\colortbl\\red0\\green0\\blue0;\\red255\\green255\\blue255;}{\\stylesheet{\\s1 Normal;}}"
     "\\kerning0\\cf0\\ftnbj{\\*\\abiword{\\*\\abiendnotes}}\\sectd\\pard\\plain\\ltrpar\\s15\\qc"
     "{\\lang1033\\ltrch Hello}\\par}",
     u"Hello", u"<c>[Times New Roman 12]Hello"},
    {"ControlCharactersAndDocumentMarksAreNotText",
     "{\\rtf1 a\\'00b\\'01c\\u0?d\\u-560?e\\u-559?f\\u-4?g\tx\\'7fy}", u"abcdefg\txy", nullptr},
    {"SymbolWordsTakeNoCharacterCode", "{\\rtf1 \\bullet-8704 a\\emdash65 b}", u"\u2022a\u2014b", nullptr},
    {"FaceNameOutsideTheCodePage",
     "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 \\u-211?\\u-205?\\u-221? Gothic;}}\\f0 x}", u"x",
     u"[\uFF2D\uFF33\uFF23 Gothic 12]x"},
    {"NotRtf", "{\\pard \\ql Some text\\par}", nullptr, nullptr},
};

} // namespace

TEST(RtfForeign, EachSnippetGivesItsTextAndFormatting)
{
    for (const ForeignCase &c : Cases) {
        SCOPED_TRACE(c.name);
        // std::char_traits length stops at the first zero byte. The four zeros of
        // TrailingZeroBytesIgnored are therefore added back by name, and every other case uses its
        // bytes up to the end of the literal.
        const QByteArray bytes(c.rtf, qsizetype(std::char_traits<char>::length(c.rtf))
                                          + (std::string_view(c.name) == "TrailingZeroBytesIgnored" ? 4 : 0));
        if (c.plain == nullptr) {
            EXPECT_THROW(RtfReader::read(bytes), QuillaneError);
            continue;
        }
        RichText text;
        // If a case throws unexpectedly, ASSERT_NO_THROW leaves the whole test, so the later cases
        // are not run.
        ASSERT_NO_THROW(text = RtfReader::read(bytes));
        EXPECT_EQ(text.plainText(), QString::fromUtf16(c.plain));
        if (c.describes != nullptr) {
            const QString description = describe(text);
            EXPECT_TRUE(description.contains(QString::fromUtf16(c.describes)))
                << description.toStdString();
        }
    }
}

TEST(RtfForeign, OldLabelFileKeepsFaceNames)
{
    const RichText text = RtfReader::read(QByteArray(RichEditHeader) + "\\f2\\fs20 x\\par }");
    // The first fragment's font number must map back to the face name Arial given in the file's
    // table.
    EXPECT_EQ(text.fontName(text.attributes(text.document().begin().begin().fragment().charFormat()).fontNumber),
              QStringLiteral("Arial"));
    bool symbolFound = false;
    // The Symbol font is found by name and not by its \f number in the header. Its charset 2 must
    // make it a symbol font.
    for (int i = 0; i < text.fontCount(); ++i) {
        if (text.fontName(i) == QStringLiteral("Symbol"))
            symbolFound = text.isSymbolFont(i);
    }
    EXPECT_TRUE(symbolFound);
}

TEST(RtfForeign, NotRtfIsAClearError)
{
    // Input that is empty, a plain word, cut before the \rtf keyword, or made only of zero bytes
    // must each raise an error with a non-empty message.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("hello"), QByteArray("{\\rt"), QByteArray("\0\0\0\0", 4)}) {
        try {
            RtfReader::read(bytes);
            ADD_FAILURE() << "no error for " << bytes.toStdString();
        } catch (const QuillaneError &error) {
            EXPECT_FALSE(error.message().isEmpty());
        }
    }
}

TEST(RtfForeign, MalformedInputIsReadAsFarAsItGoes)
{
    const QByteArray cases[] = {
        "{\\rtf1 abc",                         // no closing brace
        "{\\rtf1 a}}}}}",                      // too many closing braces
        "{\\rtf1 \\'",                         // cut in a hex escape
        "{\\rtf1 \\'zz x}",                    // bad hex
        "{\\rtf1 \\",                          // cut after a backslash
        "{\\rtf1 \\u",                         // cut in a word
        "{\\rtf1 \\bin999999999 x}",           // binary longer than the input
        "{\\rtf1{\\fonttbl{\\f0",              // cut in the font table
        "{\\rtf1{\\colortbl\\red999\\green-5;}\\cf99 x}", // odd colours
        "{\\rtf1 \\f99999999999999999999 x}",  // huge number
    };
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_NO_THROW(RtfReader::read(bytes));
    }
    // Only the unclosed case has its text checked: all of its characters must be kept.
    EXPECT_EQ(RtfReader::read("{\\rtf1 abc").plainText(), QStringLiteral("abc"));
}

TEST(RtfForeign, ZeroBytesAfterAnUnclosedDocumentAreNotText)
{
    // A cell whose font table was never closed: the document's last brace closes the
    // table, and the four zero bytes the page file stores after it followed as "text".
    const QByteArray cell = QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}\\pard x\\par}") + QByteArray(4, '\0');
    const RichText text = RtfReader::read(cell);
    // The unclosed table also takes in "\pard x\par", so no characters reach the text, and the
    // trailing zero bytes add none either.
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(text.plainText(), QString());
}

TEST(RtfForeign, DeepNestingDoesNotExhaustTheStack)
{
    QByteArray deep = "{\\rtf1 ";
    // Nests "x" in 200000 groups and closes all of them before "y". The test passes only if
    // nesting this deep does not overflow the stack.
    deep += QByteArray(200000, '{') + "x" + QByteArray(200000, '}') + "y}";
    RichText text;
    ASSERT_NO_THROW(text = RtfReader::read(deep));
    EXPECT_EQ(text.plainText(), QStringLiteral("xy"));
}

// What reading a damaged copy may give: a text holding no control characters but tabs and
// line ends, which the writer writes and the reader reads back to the same words; or a
// refusal that tells the user why.
::testing::AssertionResult readWithoutHarm(const QByteArray &damaged)
{
    RichText text;
    try {
        text = RtfReader::read(damaged);
    } catch (const QuillaneError &error) {
        // The message is trimmed, so a message of only whitespace counts as no message.
        if (error.message().trimmed().isEmpty())
            return ::testing::AssertionFailure() << "refused without a message";
        return ::testing::AssertionSuccess();
    }
    const QString plain = text.plainText();
    // Tabs and line ends are the only characters below 0x20 allowed in the text.
    for (const QChar c : plain) {
        if (c.unicode() < 0x20 && c != u'\n' && c != u'\t')
            return ::testing::AssertionFailure() << "control character " << int(c.unicode()) << " in the text";
    }
    // The round trip compares only the plain text, so it checks that writing escapes every
    // character the reader produced.
    const QString again = RtfReader::read(RtfWriter::write(text)).plainText();
    if (again != plain)
        return ::testing::AssertionFailure() << "read back as \"" << again.toStdString() << "\" instead of \""
                                             << plain.toStdString() << '"';
    return ::testing::AssertionSuccess();
}

TEST(RtfForeign, DamagedCopiesOfEverySnippetAreReadWithoutHarm)
{
    // Every snippet cut short at each byte, and copies with bytes changed at random (fixed
    // seed).
    quint32 seed = 12345;
    // A linear congruential generator with a fixed seed, so every run applies the same damage. The
    // low bits of this recurrence repeat quickly, which is why the upper 24 bits are returned.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    // Bytes that matter to RTF syntax, plus a space, a newline and two high bytes. Subtracting one
    // from sizeof leaves out the terminating zero.
    const char alphabet[] = "{}\\';0123456789abfu*- \n\x80\xff";
    for (const ForeignCase &c : Cases) {
        // Built from a C string, so the trailing zeros of TrailingZeroBytesIgnored are not part of
        // the damaged copies.
        const QByteArray original(c.rtf);
        // Every prefix is tried, from the empty one to the complete snippet.
        for (qsizetype cut = 0; cut <= original.size(); ++cut)
            EXPECT_TRUE(readWithoutHarm(original.left(cut))) << c.name << " cut at " << cut;
        for (int round = 0; round < 50; ++round) {
            QByteArray damaged = original;
            // Up to four random positions are replaced. Each replacement draws one number for the
            // position and one for the byte.
            for (int changes = 0; changes < 4 && !damaged.isEmpty(); ++changes)
                damaged[qsizetype(next() % quint32(damaged.size()))] = alphabet[next() % (sizeof(alphabet) - 1)];
            EXPECT_TRUE(readWithoutHarm(damaged)) << c.name << ": " << damaged.toStdString();
        }
    }
}

TEST(RtfForeign, HugeTablesStayBounded)
{
    QByteArray fonts = "{\\rtf1{\\fonttbl";
    for (int i = 0; i < 30000; ++i)
        fonts += "{\\f" + QByteArray::number(i) + " F" + QByteArray::number(i) + ";}";
    // Two hundred thousand semicolons make that many empty colour entries. The text then selects
    // the last font and a colour far past the bounds checked below.
    fonts += "}{\\colortbl" + QByteArray(200000, ';') + "}\\f29999\\cf150000 x}";
    RichText text;
    ASSERT_NO_THROW(text = RtfReader::read(fonts));
    EXPECT_EQ(text.plainText(), QStringLiteral("x"));
    // However large the tables in the file, the text must keep at most 4097 fonts and at most 4096
    // colours beyond the 16 built-in ones.
    EXPECT_LE(text.fontCount(), 4097);
    EXPECT_LE(text.colourCount(), 4096 + 16);
}
