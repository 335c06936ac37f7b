/*
 * Tests readTemplates, which turns a gLabels template file into SheetTemplate records whose
 * LabelLayout holds lengths in thousandths of an inch. A template the record cannot express goes
 * into skipped with its product, file, line and reason, and the rest of the file is still read. A
 * file that is not well-formed template XML throws QuillaneError naming the file and line. Text
 * built with templateFile is read with the origin test.xml.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CatalogTestSupport.h"
#include "platform/QuillaneError.h"

namespace {

using testing::HasSubstr;

// A rectangle with a text margin and rounded corners, its equivalent part, description and
// categories: the figures of the gLabels file converted to thousandths.
TEST(templateReader, RectangleWithMarginBecomesTheWholeRecord)
{
    // 189pt is 2.625 in, 72pt is 1 in and 5.4pt is 0.075 in. So round and the margin both give 75,
    // and the text area runs from 75 to 2550 across and from 75 to 925 down. 200.25pt is 2.78125
    // in and 11.25pt is 0.15625 in, which round to 2781 and 156. x_waste and Markup-line leave no
    // trace in the record.
    const TemplateFileContents contents = readTemplates(templateFile(R"(
  <Template brand="Avery" part="8160" equiv="5160"/>
  <Template brand="Avery" part="5160" size="US-Letter" _description="Address Labels">
    <Meta category="label"/>
    <Meta category="mail"/>
    <Label-rectangle id="0" width="189pt" height="72pt" round="5.4pt" x_waste="9pt">
      <Markup-margin size="5.4pt"/>
      <Markup-line x1="0" y1="0" x2="1in" y2="0"/>
      <Layout nx="3" ny="10" x0="11.25pt" y0="36pt" dx="200.25pt" dy="72pt"/>
    </Label-rectangle>
  </Template>
)"));
    // Only one record results: 8160 joins 5160 as an equivalent instead of becoming a sheet of its
    // own, and nothing is skipped.
    ASSERT_EQ(contents.templates.size(), 1u);
    EXPECT_TRUE(contents.skipped.empty());
    const SheetTemplate &sheet = contents.templates[0];
    EXPECT_EQ(sheet.brand, QStringLiteral("Avery"));
    EXPECT_EQ(sheet.part, QStringLiteral("5160"));
    EXPECT_EQ(sheet.productName(), QStringLiteral("Avery 5160"));
    EXPECT_EQ(sheet.equivalents, QStringList{QStringLiteral("8160")});
    EXPECT_EQ(sheet.description, QStringLiteral("Address Labels"));
    EXPECT_EQ(sheet.categories, QStringList({QStringLiteral("label"), QStringLiteral("mail")}));
    EXPECT_EQ(sheet.paperId, QStringLiteral("US-Letter"));
    // Sheets read this way are marked as the user's and carry the file name as their origin.
    EXPECT_EQ(sheet.source, SheetSource::User);
    EXPECT_EQ(sheet.origin, QStringLiteral("test.xml"));
    // paperSize 0 is Letter upright, the code paperCodeFor gives for 8500 x 11000.
    const LabelLayout expected{.name = QStringLiteral("Avery 5160"),
                               .labelWidth = 2625,
                               .labelHeight = 1000,
                               .horizontalPitch = 2781, // 2.78125 in
                               .verticalPitch = 1000,
                               .leftMargin = 156, // 0.15625 in
                               .topMargin = 500,
                               .paperSize = 0,
                               .pageWidth = 8500,
                               .pageHeight = 11000,
                               .textTop = 75,
                               .textLeft = 75,
                               .textBottom = 925,
                               .textRight = 2550,
                               .numberAcross = 3,
                               .numberDown = 10,
                               .shape = LabelLayout::ShapeRectangle,
                               .decorationKind = 0,
                               .cornerRadius = 75};
    EXPECT_EQ(sheet.layout, expected);
}

// Round and elliptical labels: the bounding rectangle is the label, the text area is the
// rectangle inscribed in the shape, inset by the margin.
TEST(templateReader, RoundAndEllipticalLabelsHoldTheirTextInsideTheShape)
{
    const TemplateFileContents contents = readTemplates(templateFile(R"(
  <Template brand="Acme" part="R40" size="A4" description="Round">
    <Label-round id="0" radius="20mm" waste="1mm">
      <Markup-margin size="1mm"/>
      <Layout nx="4" ny="6" x0="10mm" y0="12mm" dx="50mm" dy="45mm"/>
    </Label-round>
  </Template>
  <Template brand="Acme" part="E2" size="US-Letter">
    <Label-ellipse id="0" width="2in" height="1in">
      <Layout nx="3" ny="8" x0="0.5in" y0="0.75in" dx="2.5in" dy="1.25in"/>
    </Label-ellipse>
  </Template>
)"));
    ASSERT_EQ(contents.templates.size(), 2u);
    // The radius of 20 mm gives a 40 mm square bounding box, and waste is ignored. The 50 mm and
    // 45 mm pitches are 1968.5 and 1771.65, so 1969 and 1772. x0 of 10 mm is 393.7 (394) and y0 of
    // 12 mm is 472.4 (472). The inset 230.7 + 39.4 = 270.1 gives textTop 270 and textBottom 1575 -
    // 270 = 1305. paperSize 1 is A4 upright.
    const LabelLayout round = contents.templates[0].layout;
    // The description attribute without a leading underscore is read too.
    EXPECT_EQ(contents.templates[0].description, QStringLiteral("Round"));
    // 40 mm = 1574.8; 1575 x (1 - 1/sqrt 2) / 2 = 230.7, plus 1 mm (39).
    const LabelLayout expectedRound{.name = QStringLiteral("Acme R40"),
                                    .labelWidth = 1575,
                                    .labelHeight = 1575,
                                    .horizontalPitch = 1969,
                                    .verticalPitch = 1772,
                                    .leftMargin = 394,
                                    .topMargin = 472,
                                    .paperSize = 1,
                                    .pageWidth = 8268,
                                    .pageHeight = 11693,
                                    .textTop = 270,
                                    .textLeft = 270,
                                    .textBottom = 1305,
                                    .textRight = 1305,
                                    .numberAcross = 4,
                                    .numberDown = 6,
                                    .shape = LabelLayout::ShapeEllipse};
    EXPECT_EQ(round, expectedRound);
    // With no Markup-margin, the text area is exactly the inscribed rectangle of the 2 x 1 in
    // ellipse, and the ellipse gets no corner radius.
    const LabelLayout &ellipse = contents.templates[1].layout;
    EXPECT_EQ(ellipse.shape, LabelLayout::ShapeEllipse);
    EXPECT_EQ(ellipse.cornerRadius, 0);
    EXPECT_EQ(ellipse.labelWidth, 2000);
    EXPECT_EQ(ellipse.labelHeight, 1000);
    EXPECT_EQ(ellipse.textLeft, 293); // 292.9
    EXPECT_EQ(ellipse.textRight, 1707);
    EXPECT_EQ(ellipse.textTop, 146); // 146.4
    EXPECT_EQ(ellipse.textBottom, 854);
}

// Two equal halves become one record with a column or a row gap; halves written in either
// order give the same record.
TEST(templateReader, EqualHalvesOrQuartersUseTheGaps)
{
    // An across value of 0 marks the quarters case that should be skipped, and the other fields
    // then go unused.
    struct Case
    {
        const char *layouts;
        std::int32_t across, down, left, top, columnGap, rowGap;
    };
    // In the first case, a half of 2 columns starting at 0.5 in with a 1.25 in pitch would put a
    // third column at 3.0 in. The other half starts at 3.5 in, so the column gap is 500. Rows at
    // 0.5 and 1.75 in would continue at 3.0, and the next half starts at 5.5, a row gap of 2500.
    // In the rounding case x0 reads 1 and 1000 and dx reads 1000, so the second half starts one
    // thousandth before 1001, and the gap is held at 0.
    const Case cases[] = {
        {R"(<Layout nx="2" ny="5" x0="0.5in" y0="1in" dx="1.25in" dy="1.5in"/>
            <Layout nx="2" ny="5" x0="3.5in" y0="1in" dx="1.25in" dy="1.5in"/>)",
         4, 5, 500, 1000, 500, 0},
        {R"(<Layout nx="2" ny="5" x0="3.5in" y0="1in" dx="1.25in" dy="1.5in"/>
            <Layout nx="2" ny="5" x0="0.5in" y0="1in" dx="1.25in" dy="1.5in"/>)",
         4, 5, 500, 1000, 500, 0},
        {R"(<Layout nx="3" ny="2" x0="0.5in" y0="0.5in" dx="2.5in" dy="1.25in"/>
            <Layout nx="3" ny="2" x0="0.5in" y0="5.5in" dx="2.5in" dy="1.25in"/>)",
         3, 4, 500, 500, 0, 2500},
        // Halves that touch: no gap.
        {R"(<Layout nx="1" ny="2" x0="1in" y0="1in" dx="0" dy="1.25in"/>
            <Layout nx="1" ny="2" x0="2in" y0="1in" dx="0" dy="1.25in"/>)",
         2, 2, 1000, 1000, 0, 0},
        // Figures that round a thousandth apart (1 and 1000) still make a gap of 0, not -1.
        {R"(<Layout nx="1" ny="1" x0="0.0005in" y0="1in" dx="1in"/>
            <Layout nx="1" ny="1" x0="1.0004in" y0="1in" dx="1in"/>)",
         2, 1, 1, 1000, 0, 0},
        // Four equal quarters, in any order: both gaps.
        {R"(<Layout nx="2" ny="5" x0="0.5in" y0="6in" dx="1.25in" dy="1in"/>
            <Layout nx="2" ny="3" x0="0.5in" y0="0.5in" dx="1.25in" dy="1in"/>
            <Layout nx="2" ny="3" x0="3.5in" y0="0.5in" dx="1.25in" dy="1in"/>
            <Layout nx="2" ny="5" x0="3.5in" y0="6in" dx="1.25in" dy="1in"/>)",
         0, 0, 0, 0, 0, 0},
        // An odd count: the second half holds the extra column, as the record places it.
        {R"(<Layout nx="1" ny="2" x0="0.5in" y0="1in" dx="1.25in" dy="1.5in"/>
            <Layout nx="2" ny="2" x0="3in" y0="1in" dx="1.25in" dy="1.5in"/>)",
         3, 2, 500, 1000, 1250, 0},
        // And the lower half holds the extra row, in either order.
        {R"(<Layout nx="2" ny="2" x0="1in" y0="3in" dx="1.25in" dy="1.25in"/>
            <Layout nx="2" ny="1" x0="1in" y0="0.5in" dx="1.25in" dy="1.25in"/>)",
         2, 3, 1000, 500, 0, 1250},
        {R"(<Layout nx="2" ny="4" x0="0.5in" y0="6in" dx="1.25in" dy="1in"/>
            <Layout nx="2" ny="4" x0="0.5in" y0="0.5in" dx="1.25in" dy="1in"/>
            <Layout nx="2" ny="4" x0="3.5in" y0="0.5in" dx="1.25in" dy="1in"/>
            <Layout nx="2" ny="4" x0="3.5in" y0="6in" dx="1.25in" dy="1in"/>)",
         4, 8, 500, 500, 500, 1500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layouts);
        if (c.across == 0) {
            // Quarters whose halves differ by more than a row cannot be one record.
            const QByteArray templates = QByteArray(R"(<Template brand="Acme" part="G" size="US-Letter">
                   <Label-rectangle id="0" width="1in" height="1in">)")
                + c.layouts + "</Label-rectangle></Template>";
            // These quarters have halves of 5 and 3 rows. The whole template is skipped, and its
            // reason starts by counting the layouts.
            const TemplateFileContents contents = readTemplates(templateFile(templates.constData()));
            ASSERT_EQ(contents.skipped.size(), 1u);
            EXPECT_TRUE(contents.skipped[0].reason.startsWith(QStringLiteral("4 layouts that are not quarters of one grid")));
            continue;
        }
        const QByteArray templates = QByteArray(R"(<Template brand="Acme" part="G" size="US-Letter">
               <Label-rectangle id="0" width="1in" height="1in">)")
            + c.layouts + "</Label-rectangle></Template>";
        const QByteArray xml = templateFile(templates.constData());
        const TemplateFileContents contents = readTemplates(xml);
        // A failure prints the skip reason, which tells why the layouts were not joined into one
        // record.
        ASSERT_EQ(contents.templates.size(), 1u) << (contents.skipped.empty() ? "" : contents.skipped[0].reason.toStdString());
        // With an odd count, the extra column or row goes in the second half. A single column at
        // 0.5 in would be followed by one at 1.75, and the half starting at 3.0 in gives a gap of
        // 1250 and 3 across.
        const LabelLayout &layout = contents.templates[0].layout;
        EXPECT_EQ(layout.numberAcross, c.across);
        EXPECT_EQ(layout.numberDown, c.down);
        EXPECT_EQ(layout.leftMargin, c.left);
        EXPECT_EQ(layout.topMargin, c.top);
        // In the four 2 x 4 quarters, rows 1 in apart from 0.5 in would continue at 4.5 in, and
        // the lower quarters start at 6.0 in, a row gap of 1500. The columns give 500, as in the
        // first case.
        EXPECT_EQ(layout.columnGap, c.columnGap);
        EXPECT_EQ(layout.rowGap, c.rowGap);
    }
}

// A template the record cannot express, or with a bad value, is skipped with its reason;
// the templates around it are still read.
TEST(templateReader, SkipsWhatARecordCannotHoldAndReadsTheRest)
{
    // The part is checked as Acme plus part, and the reason only has to appear inside the skip
    // message. A blank width counts as no width, and a count of 99999999999, beyond a 32-bit int,
    // is not a count. A margin of half the 1 in label leaves no text room, and size Other needs
    // the template's own width as well as its height.
    struct Case
    {
        const char *part;
        const char *reason;
        const char *xml;
    };
    // Columns starting at 0.5 in with a 1.25 in pitch would continue at 3.0 in, so a half starting
    // at 2.5 in comes half an inch early. That is far more than the one thousandth the rounding
    // case above tolerates. TWOROWSMORE's halves differ by two rows, more than the one extra row
    // an odd count may add. MANY has 15 x 15 = 225 labels.
    const Case cases[] = {
        {"CD1", "CD labels are not supported",
         R"(<Template brand="Acme" part="CD1" size="A4">
              <Label-cd id="0" radius="58mm" hole="20mm"><Layout nx="1" ny="2" x0="1in" y0="1in" dx="0" dy="5in"/></Label-cd>
            </Template>)"},
        {"THREE", "3 layouts",
         R"(<Template brand="Acme" part="THREE" size="A4">
              <Label-rectangle id="0" width="1in" height="1in">
                <Layout nx="1" ny="1" x0="1in" y0="1in"/><Layout nx="1" ny="1" x0="3in" y0="1in"/>
                <Layout nx="1" ny="1" x0="5in" y0="1in"/>
              </Label-rectangle>
            </Template>)"},
        {"DIAGONAL", "2 layouts that are not equal halves",
         R"(<Template brand="Acme" part="DIAGONAL" size="A4">
              <Label-rectangle id="0" width="1in" height="1in">
                <Layout nx="1" ny="1" x0="1in" y0="1in"/><Layout nx="1" ny="1" x0="4in" y0="5in"/>
              </Label-rectangle>
            </Template>)"},
        {"OVERLAP", "2 layouts that are not equal halves",
         R"(<Template brand="Acme" part="OVERLAP" size="A4">
              <Label-rectangle id="0" width="1in" height="1in">
                <Layout nx="2" ny="1" x0="0.5in" y0="1in" dx="1.25in"/><Layout nx="2" ny="1" x0="2.5in" y0="1in" dx="1.25in"/>
              </Label-rectangle>
            </Template>)"},
        {"OVERLAPROWS", "2 layouts that are not equal halves",
         R"(<Template brand="Acme" part="OVERLAPROWS" size="A4">
              <Label-rectangle id="0" width="1in" height="1in">
                <Layout nx="1" ny="2" x0="1in" y0="1in" dy="1.25in"/><Layout nx="1" ny="2" x0="1in" y0="3in" dy="1.25in"/>
              </Label-rectangle>
            </Template>)"},
        {"TWOROWSMORE", "2 layouts that are not equal halves",
         R"(<Template brand="Acme" part="TWOROWSMORE" size="A4">
              <Label-rectangle id="0" width="1in" height="1in">
                <Layout nx="1" ny="1" x0="1in" y0="1in" dy="1.25in"/><Layout nx="1" ny="3" x0="1in" y0="3in" dy="1.25in"/>
              </Label-rectangle>
            </Template>)"},
        {"MANY", "225 labels, more than the 200 a page holds",
         R"(<Template brand="Acme" part="MANY" size="A4">
              <Label-rectangle id="0" width="5mm" height="5mm"><Layout nx="15" ny="15" dx="6mm" dy="6mm"/></Label-rectangle>
            </Template>)"},
        {"PAPER", "unknown paper size \"Z9\"",
         R"(<Template brand="Acme" part="PAPER" size="Z9">
              <Label-rectangle id="0" width="1in" height="1in"><Layout nx="1" ny="1"/></Label-rectangle>
            </Template>)"},
        {"WIDTH", "width of Label-rectangle is not a length: \"abc\"",
         R"(<Template brand="Acme" part="WIDTH" size="A4">
              <Label-rectangle id="0" width="abc" height="1in"><Layout nx="1" ny="1"/></Label-rectangle>
            </Template>)"},
        {"NEGATIVE", "x0 of Layout is not a length: \"-2mm\"",
         R"(<Template brand="Acme" part="NEGATIVE" size="A4">
              <Label-rectangle id="0" width="1in" height="1in"><Layout nx="1" ny="1" x0="-2mm"/></Label-rectangle>
            </Template>)"},
        {"EMPTYWIDTH", "Label-rectangle has no width",
         R"(<Template brand="Acme" part="EMPTYWIDTH" size="A4">
              <Label-rectangle id="0" width=" " height="1in"><Layout nx="1" ny="1"/></Label-rectangle>
            </Template>)"},
        {"NOHEIGHT", "Label-ellipse has no height",
         R"(<Template brand="Acme" part="NOHEIGHT" size="A4">
              <Label-ellipse id="0" width="1in"><Layout nx="1" ny="1"/></Label-ellipse>
            </Template>)"},
        {"ZERO", "a Layout has no labels across or down",
         R"(<Template brand="Acme" part="ZERO" size="A4">
              <Label-rectangle id="0" width="1in" height="1in"><Layout nx="0" ny="4"/></Label-rectangle>
            </Template>)"},
        {"COUNT", "not counts",
         R"(<Template brand="Acme" part="COUNT" size="A4">
              <Label-rectangle id="0" width="1in" height="1in"><Layout nx="99999999999" ny="4"/></Label-rectangle>
            </Template>)"},
        {"NOLAYOUT", "no layout",
         R"(<Template brand="Acme" part="NOLAYOUT" size="A4"><Label-rectangle id="0" width="1in" height="1in"/></Template>)"},
        {"NOLABEL", "no label", R"(<Template brand="Acme" part="NOLABEL" size="A4"><Meta category="label"/></Template>)"},
        {"MARGIN", "the margin leaves no room for text",
         R"(<Template brand="Acme" part="MARGIN" size="A4">
              <Label-rectangle id="0" width="1in" height="1in"><Markup-margin size="0.5in"/><Layout nx="1" ny="1"/></Label-rectangle>
            </Template>)"},
        {"OTHERPAGE", "the page has no width",
         R"(<Template brand="Acme" part="OTHERPAGE" size="Other" height="3in">
              <Label-rectangle id="0" width="1in" height="1in"><Layout nx="1" ny="1"/></Label-rectangle>
            </Template>)"},
        {"TWO", "2 kinds of label on one sheet",
         R"(<Template brand="Acme" part="TWO" size="A4">
              <Label-rectangle id="0" width="1in" height="1in"><Layout nx="1" ny="1"/></Label-rectangle>
              <Label-round id="1" radius="1in"><Layout nx="1" ny="1" x0="3in"/></Label-round>
            </Template>)"},
    };
    // Each bad template sits between two good ones, and both must still be read, so skipping a
    // template never stops the rest of the file.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.part);
        const QByteArray templates = QByteArray(R"(
  <Template brand="Acme" part="BEFORE" size="A4"><Label-rectangle id="0" width="1in" height="1in"><Layout nx="1" ny="1"/></Label-rectangle></Template>
)") + c.xml + R"(
  <Template brand="Acme" part="AFTER" size="A4"><Label-rectangle id="0" width="1in" height="1in"><Layout nx="1" ny="1"/></Label-rectangle></Template>
)";
        const QByteArray xml = templateFile(templates.constData());
        const TemplateFileContents contents = readTemplates(xml);
        ASSERT_EQ(contents.templates.size(), 2u);
        EXPECT_EQ(contents.templates[0].part, QStringLiteral("BEFORE"));
        EXPECT_EQ(contents.templates[1].part, QStringLiteral("AFTER"));
        ASSERT_EQ(contents.skipped.size(), 1u);
        EXPECT_EQ(contents.skipped[0].product, QStringLiteral("Acme ") + QLatin1String(c.part));
        EXPECT_EQ(contents.skipped[0].origin, QStringLiteral("test.xml"));
        EXPECT_EQ(contents.skipped[0].line, 5);
        EXPECT_THAT(contents.skipped[0].reason.toStdString(), HasSubstr(c.reason));
    }
}

// A page of the template's own size; empty optional values count as absent (0).
TEST(templateReader, OtherPaperSizeTakesTheTemplatesPage)
{
    // 176pt is 2444.4 thousandths and 283pt is 3930.6, so 2444 and 3931. x0 of 3pt is 41.7, so 42.
    // The empty round and y0 read as 0 instead of being refused, unlike the required width that
    // the previous test skips when blank.
    const TemplateFileContents contents = readTemplates(templateFile(R"(
  <Template brand="Brother" part="DK-1202" size="Other" width="176pt" height="283pt">
    <Label-rectangle id="0" width="170pt" height="283pt" round=""><Layout nx="1" ny="1" x0="3pt" y0=""/></Label-rectangle>
  </Template>
)"));
    const SheetTemplate *sheet = sheetOf(contents, QStringLiteral("DK-1202"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->paperId, QStringLiteral("Other"));
    EXPECT_EQ(sheet->layout.pageWidth, 2444);  // 2444.4
    EXPECT_EQ(sheet->layout.pageHeight, 3931); // 3930.6
    // The page matches neither Letter nor A4 within tolerance, so it gets OtherPaperCode.
    EXPECT_EQ(sheet->layout.paperSize, OtherPaperCode);
    EXPECT_EQ(sheet->layout.leftMargin, 42);
    EXPECT_EQ(sheet->layout.topMargin, 0);
    EXPECT_EQ(sheet->layout.cornerRadius, 0);
    // A single label's pitch is its size.
    EXPECT_EQ(sheet->layout.horizontalPitch, sheet->layout.labelWidth);
    EXPECT_EQ(sheet->layout.verticalPitch, sheet->layout.labelHeight);
}

// Equivalents join their sheet wherever it stands in the file; one whose sheet is missing
// or skipped is skipped itself, and a product given twice is offered once.
TEST(templateReader, EquivalentsJoinTheirSheetOfTheSameFile)
{
    // 106 names 101, which names 100, so all three reach the first Acme 100 and are listed as 106,
    // 101, 102, their order in the file. An equivalent is looked up under its own brand, so Other
    // 103 finds no Other 100. 107 and 108 name each other and reach no sheet. 105 points at a CD
    // sheet and takes its reason. The later Acme 100 and Acme 101 are refused as duplicates, so
    // the first 100, 1 in wide, is kept.
    const TemplateFileContents contents = readTemplates(templateFile(R"(
  <Template brand="Acme" part="106" equiv="101"/>
  <Template brand="Acme" part="100" size="A4"><Label-rectangle id="0" width="1in" height="1in"><Layout nx="1" ny="1"/></Label-rectangle></Template>
  <Template brand="Acme" part="101" equiv="100"/>
  <Template brand="Acme" part="102" equiv="100"/>
  <Template brand="Acme" part="107" equiv="108"/>
  <Template brand="Acme" part="108" equiv="107"/>
  <Template brand="Other" part="103" equiv="100"/>
  <Template brand="Acme" part="104" equiv="999"/>
  <Template brand="Acme" part="CD" size="A4"><Label-cd id="0" radius="2in" hole="0.5in"><Layout nx="1" ny="1"/></Label-cd></Template>
  <Template brand="Acme" part="105" equiv="CD"/>
  <Template brand="Acme" part="100" size="A4"><Label-rectangle id="0" width="2in" height="2in"><Layout nx="1" ny="1"/></Label-rectangle></Template>
  <Template brand="Acme" part="101" equiv="100"/>
)"));
    ASSERT_EQ(contents.templates.size(), 1u);
    // 106 names 101, itself an equivalent of 100.
    EXPECT_EQ(contents.templates[0].equivalents,
              QStringList({QStringLiteral("106"), QStringLiteral("101"), QStringLiteral("102")}));
    EXPECT_EQ(contents.templates[0].layout.labelWidth, 1000);
    EXPECT_THAT(skipReasonOf(contents, QStringLiteral("Other 103")).toStdString(), HasSubstr("does not define"));
    EXPECT_THAT(skipReasonOf(contents, QStringLiteral("Acme 104")).toStdString(),
                HasSubstr("the same sheet as Acme 999, which this file does not define"));
    EXPECT_THAT(skipReasonOf(contents, QStringLiteral("Acme 105")).toStdString(),
                HasSubstr("CD labels are not supported"));
    // A circle of equivalents names no sheet.
    EXPECT_THAT(skipReasonOf(contents, QStringLiteral("Acme 107")).toStdString(), HasSubstr("does not define"));
    EXPECT_THAT(skipReasonOf(contents, QStringLiteral("Acme 108")).toStdString(), HasSubstr("does not define"));
    // Exactly two duplicates are reported: the second Acme 100 and the second Acme 101.
    EXPECT_EQ(std::count_if(contents.skipped.begin(), contents.skipped.end(),
                            [](const SkippedTemplate &s) { return s.reason == QStringLiteral("defined twice in this file"); }),
              2);
}

// Files that are not template files throw, naming the file and the line.
TEST(templateReader, BrokenFilesThrowWithFileAndLine)
{
    struct Case
    {
        const char *what;
        QByteArray xml;
        const char *where;
    };
    // Each error names the file passed to readTemplates and a line. For the unclosed root, the
    // line is the one after the last, where input runs out. For the mismatched tag, it is the line
    // of the wrong end tag. For the nested entity declarations, only the file and the word line
    // are checked.
    const Case cases[] = {
        {"not XML", "hello", "broken.xml: line 1: "},
        {"empty", "", "broken.xml: line 1: "},
        {"wrong root", "<?xml version=\"1.0\"?>\n<Glabels-paper-sizes/>\n", "broken.xml: line 2: not a template file"},
        {"truncated",
         "<?xml version=\"1.0\"?>\n<Glabels-templates>\n<Template brand=\"A\" part=\"1\" size=\"A4\">\n"
         "<Label-rectangle id=\"0\" width=\"1in\"",
         "broken.xml: line 4: "},
        {"unclosed root", "<Glabels-templates>\n<Template brand=\"A\" part=\"1\"/>\n", "broken.xml: line 3: "},
        {"mismatched", "<Glabels-templates>\n<Template>\n</Glabels-templates>\n", "broken.xml: line 3: "},
        {"two roots", "<Glabels-templates/>\n<Glabels-templates/>\n", "broken.xml: line 2: "},
        {"entity bomb",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE t [\n<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
         "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n]>\n"
         "<Glabels-templates><Template brand=\"&d;\" part=\"1\"/></Glabels-templates>\n",
         "broken.xml: line "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Any other exception type escapes the try and fails the test, and a return with no
        // exception is reported as no error.
        try {
            readTemplates(c.xml, QStringLiteral("broken.xml"));
            ADD_FAILURE() << "no error";
        } catch (const QuillaneError &error) {
            EXPECT_THAT(error.message().toStdString(), HasSubstr(c.where));
        }
    }
}

// gLabels 2 named the product in one attribute.
TEST(templateReader, OlderTemplatesNameTheProductInOneAttribute)
{
    // Without brand and part, the name attribute is split at its first space, giving brand Avery
    // and part 5160 Mine. A name with no space gives neither, so it is skipped and reported under
    // the whole name.
    const TemplateFileContents contents = readTemplates(templateFile(R"(
  <Template name="Avery 5160 Mine" size="US-Letter"><Label-rectangle id="0" width="1in" height="1in"><Layout nx="1" ny="1"/></Label-rectangle></Template>
  <Template name="Nameless" size="US-Letter"><Label-rectangle id="0" width="1in" height="1in"><Layout nx="1" ny="1"/></Label-rectangle></Template>
)"));
    ASSERT_EQ(contents.templates.size(), 1u);
    EXPECT_EQ(contents.templates[0].brand, QStringLiteral("Avery"));
    EXPECT_EQ(contents.templates[0].part, QStringLiteral("5160 Mine"));
    EXPECT_EQ(skipReasonOf(contents, QStringLiteral("Nameless")), QStringLiteral("no brand or part"));
}

TEST(templateReader, EmptyTemplateFileHoldsNothing)
{
    // A root with the gLabels 3 namespace and no templates reads as empty, without an error.
    const TemplateFileContents contents = readTemplates("<Glabels-templates xmlns=\"http://glabels.org/xmlns/3.0/\"/>");
    EXPECT_TRUE(contents.templates.empty());
    EXPECT_TRUE(contents.skipped.empty());
}

} // namespace
