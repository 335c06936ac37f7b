/*
 * Pins the exact output of writeTemplateFile, starting with the full bytes written for a plain
 * Letter sheet. Further cases cover the elements written for each label shape, inset and grid
 * split, how the paper size is named, and how attribute text survives escaping. The written XML is
 * parsed back with QXmlStreamReader into one string per element, so each expectation reads as an
 * element name followed by its attributes in order.
 */
#include <gtest/gtest.h>

#include <QXmlStreamReader>

#include <functional>

#include "catalog/LabelTextArea.h"
#include "catalog/TemplateReader.h"
#include "CatalogTestSupport.h"

namespace {

// The sheet is three across and ten down on Letter, with a 63 text inset. Each case below changes
// only what it names.
SheetTemplate letterSheet()
{
    return thirtyLabelSheet(QStringLiteral("Address 30"), 63);
}

TEST(TemplateWriter, WritesTheTemplateFormat)
{
    // Lengths are written in inches with at most three decimals and with trailing zeros dropped,
    // as 1in, 0.5in and 2.625in show.
    const QByteArray expected = R"(<?xml version="1.0" encoding="UTF-8"?>
<Glabels-templates>
  <Template brand="Custom" part="Address 30" size="US-Letter" description="Address labels">
    <Meta category="label"/>
    <Label-rectangle id="0" width="2.625in" height="1in" round="0in" x_waste="0in" y_waste="0in">
      <Markup-margin size="0.063in"/>
      <Layout nx="3" ny="10" x0="0.188in" y0="0.5in" dx="2.75in" dy="1in"/>
    </Label-rectangle>
  </Template>
</Glabels-templates>
)";
    EXPECT_EQ(writeTemplateFile(letterSheet()), expected);
}

// Each element of the written file with its attributes, "Name a=1 b=2", comments as
// "<!-- text -->", in document order.
QStringList elements(const QByteArray &xml)
{
    QStringList found;
    // Comment text keeps its surrounding spaces, and the inset note expectation relies on that.
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            QString line = reader.name().toString();
            for (const QXmlStreamAttribute &a : reader.attributes())
                line += QLatin1Char(' ') + a.name().toString() + QLatin1Char('=') + a.value().toString();
            found.append(line);
        } else if (reader.isComment()) {
            found.append(QStringLiteral("<!--") + reader.text().toString() + QStringLiteral("-->"));
        }
    }
    // A parse error fails the calling test, but whatever was collected is still returned.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return found;
}

// A writer case holds a change to the Letter sheet and the elements expected after Meta.
struct WriterCase
{
    const char *name;
    std::function<void(SheetTemplate &)> change;
    QStringList expected; // the elements from Template's first child on
};

const WriterCase WriterCases[] = {
    {"a column gap splits the columns in halves",
     [](SheetTemplate &s) {
         // Four columns with a 250 gap become two Layouts of two columns each. The second starts
         // at 0.188 + 2 × 1.9 + 0.25 = 4.238in.
         s.layout.numberAcross = 4;
         s.layout.horizontalPitch = 1900;
         s.layout.labelWidth = 1800;
         s.layout.columnGap = 250;
         setTextInset(s.layout, 63);
     },
     {QStringLiteral("Label-rectangle id=0 width=1.8in height=1in round=0in x_waste=0in y_waste=0in"),
      QStringLiteral("Markup-margin size=0.063in"),
      QStringLiteral("Layout nx=2 ny=10 x0=0.188in y0=0.5in dx=1.9in dy=1in"),
      QStringLiteral("Layout nx=2 ny=10 x0=4.238in y0=0.5in dx=1.9in dy=1in")}},
    {"an odd count puts the middle column after the gap, and rows split too",
     [](SheetTemplate &s) {
         // With three columns, the smaller half of one column comes before the gap, and the two
         // after it start at 0.188 + 2.75 + 0.01 = 2.948in. Nine rows split into four then five,
         // with the lower part starting at 0.5 + 4 × 1 + 0.001 = 4.501in. Each column part is
         // written for each row part.
         s.layout.columnGap = 10;
         s.layout.rowGap = 1;
         s.layout.numberDown = 9;
     },
     {QStringLiteral("Label-rectangle id=0 width=2.625in height=1in round=0in x_waste=0in y_waste=0in"),
      QStringLiteral("Markup-margin size=0.063in"),
      QStringLiteral("Layout nx=1 ny=4 x0=0.188in y0=0.5in dx=2.75in dy=1in"),
      QStringLiteral("Layout nx=2 ny=4 x0=2.948in y0=0.5in dx=2.75in dy=1in"),
      QStringLiteral("Layout nx=1 ny=5 x0=0.188in y0=4.501in dx=2.75in dy=1in"),
      QStringLiteral("Layout nx=2 ny=5 x0=2.948in y0=4.501in dx=2.75in dy=1in")}},
    {"a single column moves by its gap",
     [](SheetTemplate &s) {
         // One column has no second half, so the gap shifts the single Layout to 0.188 + 0.1 =
         // 0.288in.
         s.layout.numberAcross = 1;
         s.layout.columnGap = 100;
     },
     {QStringLiteral("Label-rectangle id=0 width=2.625in height=1in round=0in x_waste=0in y_waste=0in"),
      QStringLiteral("Markup-margin size=0.063in"),
      QStringLiteral("Layout nx=1 ny=10 x0=0.288in y0=0.5in dx=2.75in dy=1in")}},
    {"rounded corners and a paper of its own size",
     [](SheetTemplate &s) {
         // Only the label's elements are checked here. The Other paper shows up in the Template
         // element, which the paper test covers.
         s.layout.cornerRadius = 125;
         s.paperId = QStringLiteral("Other");
         s.layout.pageWidth = 4000;
         s.layout.pageHeight = 6250;
         s.layout.numberAcross = 1;
         s.layout.numberDown = 6;
     },
     {QStringLiteral("Label-rectangle id=0 width=2.625in height=1in round=0.125in x_waste=0in y_waste=0in"),
      QStringLiteral("Markup-margin size=0.063in"),
      QStringLiteral("Layout nx=1 ny=6 x0=0.188in y0=0.5in dx=2.75in dy=1in")}},
    {"an ellipse",
     [](SheetTemplate &s) {
         // An ellipse is written without the round and waste attributes that the rectangle
         // carries.
         s.layout.shape = LabelLayout::ShapeEllipse;
         setTextInset(s.layout, 50);
     },
     {QStringLiteral("Label-ellipse id=0 width=2.625in height=1in"), QStringLiteral("Markup-margin size=0.05in"),
      QStringLiteral("Layout nx=3 ny=10 x0=0.188in y0=0.5in dx=2.75in dy=1in")}},
    {"a circle",
     [](SheetTemplate &s) {
         s.layout.shape = LabelLayout::ShapeEllipse;
         // Equal width and height of 1500 give a Label-round whose radius is half of that, 0.75in.
         s.layout.labelWidth = 1500;
         s.layout.labelHeight = 1500;
         s.layout.verticalPitch = 1500;
         s.layout.numberDown = 6;
         setTextInset(s.layout, 0);
     },
     {QStringLiteral("Label-round id=0 radius=0.75in"), QStringLiteral("Markup-margin size=0in"),
      QStringLiteral("Layout nx=3 ny=6 x0=0.188in y0=0.5in dx=2.75in dy=1.5in")}},
    {"a circle of an odd size stays exact as an ellipse",
     [](SheetTemplate &s) {
         s.layout.shape = LabelLayout::ShapeEllipse;
         // Half of 1001 is 500.5 thousandths, which three decimals cannot show, so the circle is
         // written as an ellipse at its full 1.001in.
         s.layout.labelWidth = 1001;
         s.layout.labelHeight = 1001;
         s.layout.verticalPitch = 1001;
         setTextInset(s.layout, 0);
     },
     {QStringLiteral("Label-ellipse id=0 width=1.001in height=1.001in"), QStringLiteral("Markup-margin size=0in"),
      QStringLiteral("Layout nx=3 ny=10 x0=0.188in y0=0.5in dx=2.75in dy=1.001in")}},
    {"insets that differ: the smallest, and a note",
     [](SheetTemplate &s) {
         // textRight and textBottom are far-edge positions. The right inset is 2625 − 2505 = 120
         // and the bottom inset is 1000 − 920 = 80, giving insets of 0.08, 0.12, 0.08 and 0.12.
         // The smallest, 0.08in, is written along with a comment naming all four.
         s.layout.textLeft = 120;
         s.layout.textRight = 2505;
         s.layout.textTop = 80;
         s.layout.textBottom = 920;
     },
     {QStringLiteral("Label-rectangle id=0 width=2.625in height=1in round=0in x_waste=0in y_waste=0in"),
      QStringLiteral("<!-- The text insets differ (top 0.08in, left 0.12in, bottom 0.08in, right 0.12in); the "
                     "template format holds one, the smallest is written. -->"),
      QStringLiteral("Markup-margin size=0.08in"),
      QStringLiteral("Layout nx=3 ny=10 x0=0.188in y0=0.5in dx=2.75in dy=1in")}},
};

TEST(TemplateWriter, LabelShapesInsetsAndLayouts)
{
    for (const WriterCase &c : WriterCases) {
        SCOPED_TRACE(c.name);
        SheetTemplate sheet = letterSheet();
        c.change(sheet);
        QStringList found = elements(writeTemplateFile(sheet));
        // found[0] is the root and found[1] is the Template element, so Meta comes third and the
        // label's own elements follow it.
        ASSERT_GE(found.size(), 3);
        ASSERT_EQ(found[2], QStringLiteral("Meta category=label"));
        EXPECT_EQ(found.mid(3), c.expected) << found.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(TemplateWriter, PaperNamedOnlyWhenTheSizeIsThatPapers)
{
    // The paper is named only when its id is a known paper and the page matches that paper's size.
    // Otherwise, as for A4 with Letter dimensions or an unknown id, the size is Other with
    // explicit width and height.
    const struct {
        const char *paperId;
        std::int32_t width, height;
        QString expected;
    } cases[] = {
        {"US-Letter", 8500, 11000, QStringLiteral("size=US-Letter")},
        {"A4", 8268, 11693, QStringLiteral("size=A4")},
        {"A4", 8500, 11000, QStringLiteral("size=Other width=8.5in height=11in")},
        {"Other", 8268, 11693, QStringLiteral("size=Other width=8.268in height=11.693in")},
        {"", 4000, 6000, QStringLiteral("size=Other width=4in height=6in")},
        {"Nonsense", 4000, 6000, QStringLiteral("size=Other width=4in height=6in")},
    };
    for (const auto &c : cases) {
        SheetTemplate sheet = letterSheet();
        sheet.paperId = QString::fromLatin1(c.paperId);
        sheet.layout.pageWidth = c.width;
        sheet.layout.pageHeight = c.height;
        const QStringList found = elements(writeTemplateFile(sheet));
        ASSERT_GE(found.size(), 2);
        // Attributes come in a fixed order: brand, part, size (with width and height when Other),
        // then description.
        EXPECT_EQ(found[1], QStringLiteral("Template brand=Custom part=Address 30 ") + c.expected
                                + QStringLiteral(" description=Address labels"));
    }
}

TEST(TemplateWriter, AttributeTextComesBackAsTyped)
{
    SheetTemplate sheet = letterSheet();
    // Quotes, the ampersand and angle brackets test escaping. The part adds accented letters and a
    // character outside the Basic Multilingual Plane, which takes a surrogate pair in QString.
    sheet.brand = QStringLiteral("Tom & \"Jerry's\" <Labels>");
    sheet.part = QStringLiteral("A/4 \u00e9t\u00e9 \U0001F600");
    // The tab comes back as a tab, while the control character \x01 comes back as a space, as the
    // expectation below spells out.
    sheet.description = QStringLiteral("tab\there, control \x01 char");
    sheet.equivalents = {QStringLiteral("B-1"), QStringLiteral("C&2")};
    const QStringList found = elements(writeTemplateFile(sheet));
    EXPECT_EQ(found[1], QStringLiteral("Template brand=Tom & \"Jerry's\" <Labels> part=A/4 \u00e9t\u00e9 \U0001F600 "
                                       "size=US-Letter description=tab\there, control   char"));
    // Each equivalent is written as its own Template at the end of the file, in list order. Its
    // part is the equivalent and its equiv is the main part.
    EXPECT_EQ(found.mid(found.size() - 2),
              (QStringList{QStringLiteral("Template brand=Tom & \"Jerry's\" <Labels> part=B-1 equiv=A/4 \u00e9t\u00e9 \U0001F600"),
                           QStringLiteral("Template brand=Tom & \"Jerry's\" <Labels> part=C&2 equiv=A/4 \u00e9t\u00e9 \U0001F600")}));
}

} // namespace
