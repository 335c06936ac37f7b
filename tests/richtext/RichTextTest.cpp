#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "RichTextDescription.h"
#include "richtext/RichText.h"

TEST(RichText, EmptyMeansOneEmptyParagraph)
{
    struct Case { const char *name; QString plain; bool empty; };
    const Case cases[] = {
        {"nothing", QString(), true},
        {"a character", QStringLiteral("x"), false},
        {"a space", QStringLiteral(" "), false},
        {"two empty paragraphs", QStringLiteral("\n"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RichText::FromPlainText(c.plain).IsEmpty(), c.empty);
    }
    EXPECT_TRUE(RichText().IsEmpty());
}

TEST(RichText, CopyIsDeepAndLeavesTheSourceAlone)
{
    RichText source = RichText::FromPlainText(QStringLiteral("one\ntwo"));
    const int wingdings = source.FontNumberForName(QStringLiteral("Wingdings"));
    RichText copy(source);
    QTextCursor(&copy.Document()).insertText(QStringLiteral("changed "));
    copy.FontNumberForName(QStringLiteral("Courier New"));
    copy.ColourNumber(QColor(1, 2, 3));
    EXPECT_EQ(source.PlainText(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(source.FontCount(), wingdings + 1);
    EXPECT_EQ(source.ColourCount(), 16);
    EXPECT_EQ(Describe(RichText(source)), Describe(source));

    RichText assigned;
    assigned = source;
    EXPECT_EQ(Describe(assigned), Describe(source));
    EXPECT_TRUE(assigned.IsSymbolFont(wingdings));
}

TEST(RichText, FontNumberForNameComparesFirst31CharactersWithoutCase)
{
    RichText text;
    struct Case { QString name; int expected; };
    const QString longName = QStringLiteral("A Very Long Font Face Name That Goes On");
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
        EXPECT_EQ(text.FontNumberForName(c.name), c.expected);
    }
    EXPECT_EQ(text.FontName(1), QStringLiteral("Courier New"));
    EXPECT_EQ(text.FontName(2).size(), 31);
    EXPECT_EQ(text.FontName(99), QString());
}

TEST(RichText, PaletteStartsWithSixteenVgaColours)
{
    const RichText text;
    struct Case { int number; QColor colour; };
    const Case cases[] = {{0, Qt::black}, {4, QColor(128, 0, 0)}, {7, QColor(192, 192, 192)},
                          {12, QColor(255, 0, 0)}, {15, Qt::white}, {16, Qt::black}, {-1, Qt::black}};
    for (const Case &c : cases)
        EXPECT_EQ(text.PaletteColour(c.number), c.colour) << c.number;
    RichText growing;
    EXPECT_EQ(growing.ColourNumber(QColor(255, 0, 0)), 12);
    EXPECT_EQ(growing.ColourNumber(QColor(1, 2, 3)), 16);
    EXPECT_EQ(growing.ColourNumber(QColor(1, 2, 3)), 16);
}

TEST(RichText, AttributesRoundTripThroughFormats)
{
    RichText text;
    const int courier = text.FontNumberForName(QStringLiteral("Courier New"));
    const CharAttributes cases[] = {
        CharAttributes{},
        CharAttributes{courier, 12, 14, CharAttributes::Bold | CharAttributes::Underline, 24},
        CharAttributes{0, 3, 0, CharAttributes::Italic | CharAttributes::StrikeOut, 8},
    };
    for (const CharAttributes &a : cases)
        EXPECT_EQ(text.Attributes(text.CharFormat(a)), a);
    // numbers outside the tables fall back to the first entries
    EXPECT_EQ(text.Attributes(text.CharFormat(CharAttributes{77, 99, 99, 0, 10})), CharAttributes{});
}

TEST(RichText, PlainTextAndClear)
{
    RichText text = RichText::FromPlainText(QStringLiteral("a\r\nb\nc"), QFont(QStringLiteral("Courier New"), 12));
    EXPECT_EQ(text.PlainText(), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(Describe(text), QStringLiteral("<l>[Courier New 12]a | <l>[Courier New 12]b | <l>[Courier New 12]c"));
    text.Clear();
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(text.Attributes(text.Document().begin().charFormat()), CharAttributes{});
}
