/*
 * Tests the RichText value type on its own: when a text counts as empty, whether copies and
 * assignments are independent, how font names and palette colours get numbers, how CharAttributes
 * become character formats and back, and how the revision number responds to edits, layout and
 * copying. Each test builds its own RichText, so no state passes between tests. Several tests
 * compare whole texts through describe() from RichTextDescription.h, which shows paragraphs, fonts
 * and flags as one string.
 */
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>

#include "RichTextDescription.h"
#include "richtext/RichText.h"

TEST(RichText, EmptyMeansOneEmptyParagraph)
{
    // Each case gives the plain text passed to fromPlainText and whether the result must be empty.
    // A single "\n" makes two empty paragraphs, and a space is a character, so only the null
    // string gives the one empty paragraph that isEmpty accepts.
    struct Case { const char *name; QString plain; bool empty; };
    const Case cases[] = {
        {"nothing", QString(), true},
        {"a character", QStringLiteral("x"), false},
        {"a space", QStringLiteral(" "), false},
        {"two empty paragraphs", QStringLiteral("\n"), false},
    };
    for (const Case &c : cases) {
        // SCOPED_TRACE adds the case name to any failure reported inside this loop iteration, so a
        // failing row can be identified.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RichText::fromPlainText(c.plain).isEmpty(), c.empty);
    }
    // A default-constructed text must be empty in the same sense as fromPlainText of a null
    // string.
    EXPECT_TRUE(RichText().isEmpty());
}

TEST(RichText, CopyIsDeepAndLeavesTheSourceAlone)
{
    RichText source = RichText::fromPlainText(QStringLiteral("one\ntwo"));
    // Registering Wingdings before copying gives the source a font entry that the copy must take
    // over. Its number plus one is the source's font count, which is checked after the copy has
    // added a font of its own.
    const int wingdings = source.fontNumberForName(QStringLiteral("Wingdings"));
    RichText copy(source);
    // The copy changes its document, its font table and its palette. If any of these were shared
    // with the source, the checks on the source below would see the changes.
    QTextCursor(&copy.document()).insertText(QStringLiteral("changed "));
    copy.fontNumberForName(QStringLiteral("Courier New"));
    copy.colourNumber(QColor(1, 2, 3));
    EXPECT_EQ(source.plainText(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(source.fontCount(), wingdings + 1);
    // Sixteen is the size of the built-in palette, so the colour added to the copy must not appear
    // in the source.
    EXPECT_EQ(source.colourCount(), 16);
    EXPECT_EQ(describe(RichText(source)), describe(source));

    RichText assigned;
    assigned = source;
    EXPECT_EQ(describe(assigned), describe(source));
    // Assignment carries over the symbol flag of a font along with its number.
    EXPECT_TRUE(assigned.isSymbolFont(wingdings));
}

TEST(RichText, FontNumberForNameComparesFirst31CharactersWithoutCase)
{
    RichText text;
    struct Case { QString name; int expected; };
    const QString longName = QStringLiteral("A Very Long Font Face Name That Goes On");
    // All rows run in order against one text, so each expected number depends on the entries left
    // by earlier rows. Names match without case on their first 31 characters: the long name cut to
    // 31 characters plus "XYZ" finds entry 2, but the 30-character prefix is different and gets
    // entry 3.
    const Case cases[] = {
        {QStringLiteral("Arial"), 0},
        {QStringLiteral("ARIAL"), 0},
        {QStringLiteral("Courier New"), 1},
        {QStringLiteral("courier new"), 1},
        {longName, 2},
        {longName.left(31) + QStringLiteral("XYZ"), 2},
        {longName.left(30), 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(text.fontNumberForName(c.name), c.expected);
    }
    // Names are stored in the case first given and cut to 31 characters. A number with no entry
    // gives a null string.
    EXPECT_EQ(text.fontName(1), QStringLiteral("Courier New"));
    EXPECT_EQ(text.fontName(2).size(), 31);
    EXPECT_EQ(text.fontName(99), QString());
}

TEST(RichText, PaletteStartsWithSixteenVgaColours)
{
    const RichText text;
    struct Case { int number; QColor colour; };
    const Case cases[] = {{0, Qt::black}, {4, QColor(128, 0, 0)}, {7, QColor(192, 192, 192)},
                          {12, QColor(255, 0, 0)}, {15, Qt::white}, {16, Qt::black}, {-1, Qt::black}};
    // 16 and -1 are outside the palette of a text that has added no colours, and both give black.
    for (const Case &c : cases)
        EXPECT_EQ(text.paletteColour(c.number), c.colour) << c.number;
    RichText growing;
    // colourNumber returns the existing index for a palette colour (red is 12). A new colour is
    // appended at 16, and asking for it again returns 16 and does not add a second entry.
    EXPECT_EQ(growing.colourNumber(QColor(255, 0, 0)), 12);
    EXPECT_EQ(growing.colourNumber(QColor(1, 2, 3)), 16);
    EXPECT_EQ(growing.colourNumber(QColor(1, 2, 3)), 16);
}

TEST(RichText, AttributesRoundTripThroughFormats)
{
    RichText text;
    const int courier = text.fontNumberForName(QStringLiteral("Courier New"));
    const CharAttributes cases[] = {
        CharAttributes{},
        CharAttributes{courier, 12, 14, CharAttributes::Bold | CharAttributes::Underline, 24},
        CharAttributes{0, 3, 0, CharAttributes::Italic | CharAttributes::StrikeOut, 8},
    };
    // Each attribute set must come back unchanged after charFormat followed by attributes. The
    // cases are the default, a registered font with two flags, and a set with two other flags.
    for (const CharAttributes &a : cases)
        EXPECT_EQ(text.attributes(text.charFormat(a)), a);
    // numbers outside the tables fall back to the first entries
    EXPECT_EQ(text.attributes(text.charFormat(CharAttributes{77, 99, 99, 0, 10})), CharAttributes{});
}

TEST(RichText, PlainTextAndClear)
{
    // "\r\n" counts as one line break, so the text has three paragraphs. Each is left-aligned
    // (<l>) and uses the font passed in.
    RichText text = RichText::fromPlainText(QStringLiteral("a\r\nb\nc"), QFont(QStringLiteral("Courier New"), 12));
    EXPECT_EQ(text.plainText(), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(describe(text), QStringLiteral("<l>[Courier New 12]a | <l>[Courier New 12]b | <l>[Courier New 12]c"));
    text.clear();
    EXPECT_TRUE(text.isEmpty());
    // After clear, the first block's format maps back to default attributes, so the font given to
    // fromPlainText is gone as well as the characters.
    EXPECT_EQ(text.attributes(text.document().begin().charFormat()), CharAttributes{});
}

// Pictures of a text are kept by its revision: every change to the characters or their
// formatting must give a new number, reading or laying out must not, and no two texts
// may share one.
TEST(RichText, RevisionChangesWithEveryEditAndOnlyThen)
{
    // Each action runs on a new two-paragraph text that has already been laid out at width 1000.
    // The layout case therefore tests only layout at other widths, not the first one.
    struct Case
    {
        const char *what;
        std::function<void(RichText &)> act;
        bool changes;
    };
    // Every edit goes through a plain QTextCursor on the document, so the revision has to follow
    // document changes made outside RichText's own methods.
    const auto cursor = [](RichText &text) { return QTextCursor(&text.document()); };
    const Case cases[] = {
        {"characters inserted", [&](RichText &t) { cursor(t).insertText(QStringLiteral("x")); }, true},
        {"characters removed",
         [&](RichText &t) {
             QTextCursor c = cursor(t);
             c.deleteChar();
         },
         true},
        {"a paragraph started", [&](RichText &t) { cursor(t).insertBlock(); }, true},
        {"characters made italic",
         [&](RichText &t) {
             QTextCursor c = cursor(t);
             c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
             QTextCharFormat italic;
             italic.setFontItalic(true);
             c.mergeCharFormat(italic);
         },
         true},
        {"a paragraph aligned right",
         [&](RichText &t) {
             QTextBlockFormat right;
             right.setAlignment(Qt::AlignRight);
             cursor(t).setBlockFormat(right);
         },
         true},
        {"cleared", [](RichText &t) { t.clear(); }, true},
        {"given another text", [](RichText &t) { t = RichText::fromPlainText(QStringLiteral("other")); }, true},
        {"given a copy of itself", [](RichText &t) { t = RichText(t); }, true},
        {"laid out at two widths", [](RichText &t) { t.layOut(500); t.layOut(2000); }, false},
        {"read", [](RichText &t) { (void)t.plainText(); (void)t.isEmpty(); (void)RichText(t); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RichText text = RichText::fromPlainText(QStringLiteral("Jane Doe\n1 Main Street"));
        text.layOut(1000);
        const quint64 before = text.revision();
        c.act(text);
        // Only inequality is checked, so the test does not depend on how revision numbers are
        // assigned.
        EXPECT_EQ(text.revision() != before, c.changes);
    }

    const RichText source = RichText::fromPlainText(QStringLiteral("same"));
    const RichText copy(source);
    RichText assigned;
    assigned = source;
    EXPECT_NE(copy.revision(), source.revision());
    EXPECT_NE(assigned.revision(), source.revision());
    EXPECT_NE(assigned.revision(), copy.revision());
    const quint64 assignedRevision = assigned.revision();
    RichText moved(std::move(assigned));
    EXPECT_EQ(moved.revision(), assignedRevision); // a move is the same text
    cursor(moved).insertText(QStringLiteral("after the move "));
    EXPECT_NE(moved.revision(), assignedRevision); // and still tracks its edits
}
