/*
 * Tests the parser for template lengths, the paper codes given to page sizes, and the paper-size
 * table read from XML. A length comes back as thousandths of an inch, or empty when the text is
 * refused. Reading a paper table keeps each entry with valid lengths, and throws QuillaneError for
 * a file that is not a paper-size table.
 */
#include <gtest/gtest.h>

#include "catalog/PaperSizes.h"
#include "catalog/TemplateReader.h"
#include "platform/QuillaneError.h"

namespace {

struct LengthCase
{
    const char *text;
    std::optional<std::int32_t> thousandths;
};

// Units, bare points, rounding half away from zero at exact decimal halves, and what is
// refused.
TEST(templateLength, ParsesUnitsRoundsAndRefuses)
{
    // A refused case expects an empty optional, not zero.
    const std::optional<std::int32_t> refused;
    // A point is 1/72 in and a pica is 12 points, so 1pt is 13.89 thousandths (14) and 1pc is
    // 166.67 (167). 0.036pt and 0.0127mm are each exactly half a thousandth and round up. The two
    // 22-digit millimetre cases differ from 0.0127 only beyond what a double holds, so rounding
    // must follow the written digits. 1000 in is the largest length accepted: 1000.0004 rounds to
    // it, and 1000.0005 rounds past it.
    const LengthCase cases[] = {
        {"1in", 1000},
        {"72pt", 1000},
        {"72", 1000},          // a bare number is points
        {"1pt", 14},           // 13.89
        {"25.4mm", 1000},
        {"63.5mm", 2500},
        {"2.54cm", 1000},
        {"6pc", 1000},
        {"1pc", 167},          // 166.67
        {"0.1875in", 188},     // 187.5: half rounds away from zero
        {"0.0005in", 1},       // 0.5
        {"0.0004999in", 0},
        {"0.036pt", 1},        // exactly 0.5 thousandths
        {"0.0359pt", 0},
        {"0.0127mm", 1},       // exactly 0.5 thousandths
        {"0.0126999999999999999999mm", 0}, // just below a half, with digits past the kept ones
        {"0.0127000000000000000001mm", 1},
        {"0.00127cm", 1},
        {" 2.5 in ", 2500},
        {"2.5IN", 2500},
        {".5in", 500},
        {"5.in", 5000},
        {"+1in", 1000},
        {"1e1mm", 394},        // 10 mm
        {"1E-1in", 100},
        {"0", 0},
        {"0.0000000001in", 0},
        {"1000in", 1000000},
        {"72000pt", 1000000},
        {"1000.0004in", 1000000},
        {"1000.0005in", refused}, // over 1000 in
        {"1001in", refused},
        {"99999999999999999999999mm", refused},
        {"1e999in", refused},
        {"-1in", refused},
        {"-0", refused},
        {"", refused},
        {"in", refused},
        {".", refused},
        {"1 inch", refused},
        {"1km", refused},
        {"nan", refused},
        {"NaN", refused},
        {"inf", refused},
        {"infinity", refused},
        {"0x10", refused},
        {"1,5mm", refused},
        {"1.2.3mm", refused},
        {"1e", refused},
        {"1e+", refused},
        {"--1", refused},
        {"1in in", refused},
    };
    for (const LengthCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseTemplateLength(QString::fromLatin1(c.text)), c.thousandths);
    }
}

// The layout record's paper codes, within 0.01 in of the page.
TEST(paperCode, NamesLetterAndA4InBothOrientations)
{
    struct Case
    {
        std::int32_t width;
        std::int32_t height;
        std::int32_t code;
    };
    // Codes 0 and 1 are Letter and A4 upright, and 2 and 3 are the same papers turned. Each side
    // may be up to 10 thousandths off, so 8511, which is 11 off Letter's 8500, counts as other
    // paper.
    const Case cases[] = {
        {8500, 11000, 0}, {8268, 11693, 1}, {11000, 8500, 2}, {11693, 8268, 3},
        {8490, 11010, 0}, {8278, 11683, 1},   // within 10 thousandths
        {8511, 11000, OtherPaperCode}, {8268, 11704, OtherPaperCode},
        {5827, 8268, OtherPaperCode},        // A5
        {8500, 14000, OtherPaperCode},       // Legal
        {0, 0, OtherPaperCode},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(paperCodeFor(c.width, c.height), c.code);
    }
}

TEST(paperSizes, ShippedTableHoldsTheTemplateFormatsPapers)
{
    // Ids differ from display names: the id US-Letter has the name US Letter.
    const PaperSizes &papers = PaperSizes::builtIn();
    ASSERT_NE(papers.find(QStringLiteral("A4")), nullptr);
    EXPECT_EQ(papers.find(QStringLiteral("A4"))->width, 8268);
    EXPECT_EQ(papers.find(QStringLiteral("A4"))->height, 11693);
    ASSERT_NE(papers.find(QStringLiteral("US-Letter")), nullptr);
    EXPECT_EQ(papers.find(QStringLiteral("US-Letter"))->width, 8500);
    EXPECT_EQ(papers.find(QStringLiteral("US-Letter"))->name, QStringLiteral("US Letter"));
    // Read from the shipped file, not a fallback: the other sizes are there too.
    ASSERT_NE(papers.find(QStringLiteral("A5")), nullptr);
    EXPECT_EQ(papers.find(QStringLiteral("A5"))->width, 5827);
    EXPECT_NE(papers.find(QStringLiteral("SRA3")), nullptr);
    EXPECT_EQ(papers.find(QStringLiteral("Z99")), nullptr);
}

TEST(paperSizes, ReadKeepsGoodSizesAndRefusesBrokenFiles)
{
    // The Bad entry, whose width is not a length, is dropped and Card is kept. Its 6in reads as
    // 6000.
    const PaperSizes papers = PaperSizes::read(QByteArrayLiteral(
        "<Glabels-paper-sizes>\n"
        "  <Paper-size id=\"Card\" _name=\"Card\" width=\"4in\" height=\"6in\"/>\n"
        "  <Paper-size id=\"Bad\" _name=\"Bad\" width=\"wide\" height=\"6in\"/>\n"
        "</Glabels-paper-sizes>\n"));
    ASSERT_EQ(papers.sizes().size(), 1u);
    EXPECT_EQ(papers.sizes()[0].id, QStringLiteral("Card"));
    EXPECT_EQ(papers.sizes()[0].height, 6000);
    // A truncated file and a file with another root both throw rather than giving an empty table.
    EXPECT_THROW(PaperSizes::read("<Glabels-paper-sizes>\n<Paper-size"), QuillaneError);
    EXPECT_THROW(PaperSizes::read("<Glabels-templates/>"), QuillaneError);
}

} // namespace
