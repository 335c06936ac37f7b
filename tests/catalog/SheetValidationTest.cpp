/*
 * Tests sheetProblems, which explains in sentences why a label layout cannot be printed, with
 * lengths in the unit the user chose. It also tests the conversion between one uniform text inset
 * and the four edges of the text area. Each case starts from the same 30-label Letter sheet,
 * changes a few fields, and expects the exact messages in their order. Layout lengths are
 * thousandths of an inch.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include <functional>

#include "catalog/LabelTextArea.h"
#include "catalog/SheetValidation.h"
#include "CatalogTestSupport.h"

namespace {

// 30 labels of 2-5/8" x 1" on Letter, the text 0.1" inside each edge.
LabelLayout letterLayout()
{
    LabelLayout l = thirtyLabelSheet(QStringLiteral("Sheet"), 100).layout;
    l.name = QStringLiteral("Sheet");
    return l;
}

// One case: a trace name, the change made to the base layout, the unit for the messages, and the
// expected messages, which are empty for a printable layout.
struct ValidationCase
{
    const char *name;
    std::function<void(LabelLayout &)> change;
    LengthUnit unit;
    QStringList expected;
};

const ValidationCase Cases[] = {
    {"a possible sheet", [](LabelLayout &) {}, LengthUnit::Inches, {}},
    {"labels reaching exactly to the paper's edges",
     [](LabelLayout &l) {
         // With no margins and the pitch equal to the width, three columns fill 7.875 in exactly
         // and the rows fill a 10 in page exactly. Touching an edge is not running off it.
         l.leftMargin = 0;
         l.horizontalPitch = 2625;
         l.pageWidth = 3 * 2625;
         l.topMargin = 0;
         l.pageHeight = 10000;
     },
     LengthUnit::Inches, {}},
    {"one column needs no pitch", [](LabelLayout &l) { l.numberAcross = 1; l.horizontalPitch = 0; },
     LengthUnit::Inches, {}},
    {"columns overlap", [](LabelLayout &l) { l.horizontalPitch = 2500; }, LengthUnit::Inches,
     {QStringLiteral("The labels overlap: the horizontal pitch (2.500 in) is smaller than the label width (2.625 in).")}},
    {"rows overlap, in millimetres", [](LabelLayout &l) { l.verticalPitch = 900; }, LengthUnit::Millimetres,
     {QStringLiteral("The labels overlap: the vertical pitch (22.9 mm) is smaller than the label height (25.4 mm).")}},
    {"lengths that would read alike get a further decimal", [](LabelLayout &l) { l.verticalPitch = 999; },
     LengthUnit::Millimetres,
     {QStringLiteral("The labels overlap: the vertical pitch (25.37 mm) is smaller than the label height (25.40 mm).")}},
    {"last column off the paper", [](LabelLayout &l) { l.leftMargin = 400; }, LengthUnit::Inches,
     {QStringLiteral("The last column runs off the paper: its right edge is at 8.525 in, the paper is 8.500 in wide.")}},
    {"a column gap that still fits", [](LabelLayout &l) { l.columnGap = 87; }, LengthUnit::Inches, {}},
    {"a column gap pushes the last column off the paper", [](LabelLayout &l) { l.columnGap = 200; },
     LengthUnit::Inches,
     {QStringLiteral("The last column runs off the paper: its right edge is at 8.513 in, the paper is 8.500 in wide.")}},
    {"a row gap pushes the last row off the paper", [](LabelLayout &l) { l.rowGap = 600; }, LengthUnit::Inches,
     {QStringLiteral("The last row runs off the paper: its bottom edge is at 11.100 in, the paper is 11.000 in high.")}},
    {"zero and negative sizes",
     [](LabelLayout &l) {
         // Both sizes are reported, width first, and zero is refused just as a negative size is.
         l.labelWidth = 0;
         l.labelHeight = -500;
     },
     LengthUnit::Inches,
     {QStringLiteral("The label width (0.000 in) must be more than zero."),
      QStringLiteral("The label height (-0.500 in) must be more than zero.")}},
    {"no paper", [](LabelLayout &l) { l.pageWidth = 0; }, LengthUnit::Millimetres,
     {QStringLiteral("The paper width (0.0 mm) must be more than zero.")}},
    {"no labels across", [](LabelLayout &l) { l.numberAcross = 0; }, LengthUnit::Inches,
     {QStringLiteral("There must be at least one label across (not 0).")}},
    {"negative count down", [](LabelLayout &l) { l.numberDown = -3; }, LengthUnit::Inches,
     {QStringLiteral("There must be at least one label down (not -3).")}},
    {"zero pitch with two rows", [](LabelLayout &l) { l.verticalPitch = 0; }, LengthUnit::Inches,
     {QStringLiteral("The vertical pitch (0.000 in) must be more than zero.")}},
    {"negative margin", [](LabelLayout &l) { l.topMargin = -10; }, LengthUnit::Inches,
     {QStringLiteral("The top margin (-0.010 in) must not be negative.")}},
    {"more than 200 labels",
     [](LabelLayout &l) {
         // 15 x 14 = 210 labels is over the limit of 200. The small labels and the 0.05 in inset
         // keep every other check quiet, so only the count is reported.
         l.numberAcross = 15;
         l.numberDown = 14;
         l.labelWidth = 500;
         l.horizontalPitch = 500;
         l.labelHeight = 700;
         l.verticalPitch = 700;
         setTextInset(l, 50);
     },
     LengthUnit::Inches, {QStringLiteral("The sheet has 15 x 14 = 210 labels; a page can hold at most 200.")}},
    {"200 labels are fine",
     [](LabelLayout &l) {
         // Exactly 200 labels pass, so the limit is inclusive.
         l.numberAcross = 10;
         l.numberDown = 20;
         l.labelWidth = 750;
         l.horizontalPitch = 800;
         l.labelHeight = 500;
         l.verticalPitch = 500;
         setTextInset(l, 50);
     },
     LengthUnit::Inches, {}},
    {"text inset as large as half the label's height", [](LabelLayout &l) { setTextInset(l, 500); },
     LengthUnit::Inches,
     {QStringLiteral("The text inset (0.500 in) leaves no room for text on a label 1.000 in high.")}},
    {"text inset wider than a narrow label",
     [](LabelLayout &l) {
         l.labelWidth = 800;
         setTextInset(l, 450);
     },
     LengthUnit::Millimetres,
     {QStringLiteral("The text inset (11.4 mm) leaves no room for text on a label 20.3 mm wide.")}},
    {"text area outside the label", [](LabelLayout &l) { l.textLeft = -20; }, LengthUnit::Inches,
     {QStringLiteral("The text area reaches outside the label (an inset of -0.020 in).")}},
    {"corner radius of exactly half the height", [](LabelLayout &l) { l.cornerRadius = 500; },
     LengthUnit::Inches, {}},
    {"corner radius over half the smaller side", [](LabelLayout &l) { l.cornerRadius = 501; },
     LengthUnit::Inches,
     {QStringLiteral("The corner radius (0.501 in) is more than half the label's smaller side (1.000 in).")}},
    {"an ellipse has no corners",
     [](LabelLayout &l) {
         // An ellipse's corner radius is not checked, even at 0.9 in on a 1 in high label.
         l.shape = LabelLayout::ShapeEllipse;
         l.cornerRadius = 900;
         setTextInset(l, 100);
     },
     LengthUnit::Inches, {}},
    {"an ellipse's inset counts from the inscribed rectangle",
     [](LabelLayout &l) {
         // The inscribed rectangle of a 1 in high ellipse is about 0.707 in high. An inset of 0.4
         // in from top and bottom leaves nothing, where a rectangle would still leave 0.2 in.
         l.shape = LabelLayout::ShapeEllipse;
         setTextInset(l, 400);
     },
     LengthUnit::Inches,
     {QStringLiteral("The text inset (0.400 in) leaves no room for text on a label 1.000 in high.")}},
    {"several problems at once",
     [](LabelLayout &l) {
         // The messages come in a fixed order: overlap, then running off the paper, then corner
         // radius. Twelve rows end at 12.500 in on an 11 in page.
         l.horizontalPitch = 2000;
         l.numberDown = 12;
         l.cornerRadius = 600;
     },
     LengthUnit::Inches,
     {QStringLiteral("The labels overlap: the horizontal pitch (2.000 in) is smaller than the label width (2.625 in)."),
      QStringLiteral("The last row runs off the paper: its bottom edge is at 12.500 in, the paper is 11.000 in high."),
      QStringLiteral("The corner radius (0.600 in) is more than half the label's smaller side (1.000 in).")}},
    {"absurd figures do not overflow",
     [](LabelLayout &l) {
         // Pitch plus width comes to about twice INT32_MAX thousandths, more than an int32 holds.
         // The right edge is still reported as 4294967.482 in, so the sum does not wrap.
         l.numberAcross = 2;
         l.horizontalPitch = INT32_MAX;
         l.labelWidth = INT32_MAX;
         l.textRight = INT32_MIN;
     },
     LengthUnit::Inches,
     {QStringLiteral("The last column runs off the paper: its right edge is at 4294967.482 in, the paper is 8.500 in wide."),
      QStringLiteral("The text inset (2147483.647 in) leaves no room for text on a label 2147483.647 in wide.")}},
};

TEST(SheetValidation, ExplainsImpossibleSheetsInTheUsersUnits)
{
    for (const ValidationCase &c : Cases) {
        // A fresh base layout for each case keeps changes from carrying over, and SCOPED_TRACE
        // names the case that fails.
        SCOPED_TRACE(c.name);
        LabelLayout layout = letterLayout();
        c.change(layout);
        const QStringList problems = sheetProblems(layout, c.unit);
        EXPECT_EQ(problems, c.expected) << problems.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(SheetValidation, NumbersReadAsTheFieldsShowThem)
{
    // The default locale is restored straight after sheetProblems, the only call that needs German
    // formatting, so later tests see the original default.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    LabelLayout layout = letterLayout();
    // 2500 is 63.5 mm and 2625000 is 66675 mm. German formatting gives a decimal comma, and the
    // expected text has no thousands separator. The page is 5000000 wide so that only the overlap
    // is reported.
    layout.horizontalPitch = 2500;
    layout.numberAcross = 2;
    layout.labelWidth = 2625000; // and no grouping of thousands
    layout.pageWidth = 5000000;
    const QStringList problems = sheetProblems(layout, LengthUnit::Millimetres);
    QLocale::setDefault(saved);
    EXPECT_EQ(problems, QStringList(QStringLiteral("The labels overlap: the horizontal pitch (63,5 mm) is smaller "
                                                   "than the label width (66675,0 mm).")));
}

TEST(LabelTextArea, InsetsRoundTripForBothShapes)
{
    // For either shape, setTextInset followed by textInsets gives the same inset back on all four
    // sides. This holds even for the odd width of 2501, where the ellipse's offset has to be
    // rounded.
    for (const std::int32_t shape : {LabelLayout::ShapeRectangle, LabelLayout::ShapeEllipse}) {
        for (const std::int32_t inset : {0, 63, 125}) {
            LabelLayout l = letterLayout();
            l.shape = shape;
            l.labelWidth = 2501; // odd: the ellipse's offset rounds
            setTextInset(l, inset);
            const TextInsets insets = textInsets(l);
            EXPECT_EQ(insets, (TextInsets{inset, inset, inset, inset})) << shape << " " << inset;
        }
    }
    // The inscribed rectangle of a 2" x 1" ellipse: 1.414" x 0.707", centred.
    LabelLayout ellipse = letterLayout();
    ellipse.shape = LabelLayout::ShapeEllipse;
    ellipse.labelWidth = 2000;
    setTextInset(ellipse, 0);
    // Worked figures for a 2000 x 1000 ellipse: the inscribed rectangle is 2000/√2 = 1414.2 by
    // 707.1. Left is (2000 - 1414.2) / 2 = 292.9, so 293, and top is (1000 - 707.1) / 2 = 146.4,
    // so 146. Right and bottom mirror these.
    EXPECT_EQ(ellipse.textLeft, 293);
    EXPECT_EQ(ellipse.textRight, 1707);
    EXPECT_EQ(ellipse.textTop, 146);
    EXPECT_EQ(ellipse.textBottom, 854);
}

} // namespace
