/*
 * Checks that writing a sheet template and reading the bytes back loses nothing. Each case starts
 * from the same custom Letter sheet and applies one change. The sheet is then written with
 * writeTemplateFile, read with readTemplateFile against the built-in paper sizes, and compared
 * field by field and then by rewritten bytes. A second test saves through the LayoutDesigner
 * dialog and reads back the file it wrote.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>

#include <functional>

#include "catalog/LabelTextArea.h"
#include "layoutdialogs/LayoutDesigner.h"
#include "catalog/PaperSizes.h"
#include "catalog/TemplateReader.h"
#include "common/TestSupport.h"
#include "CatalogTestSupport.h"

namespace {

// The shared starting sheet is thirty labels on Letter with a 63 text inset. It is given an origin
// path so that origin is carried through the read as well.
SheetTemplate customLetterSheet()
{
    SheetTemplate s = thirtyLabelSheet(QStringLiteral("R-30"), 63);
    s.origin = QStringLiteral("/tmp/custom-r-30-templates.xml");
    return s;
}

// A round-trip case pairs a label for the trace with a change that is applied to a fresh copy of
// the starting sheet.
struct RoundTripCase
{
    const char *name;
    std::function<void(SheetTemplate &)> change;
};

// Layout lengths are in thousandths of an inch, as the writer test shows by writing 1900 as 1.9in.
// Values such as 4001 or 1001 check that the third decimal survives the text form.
const RoundTripCase RoundTripCases[] = {
    {"a Letter sheet", [](SheetTemplate &) {}},
    {"an A4 sheet in millimetres",
     [](SheetTemplate &s) {
         s.paperId = QStringLiteral("A4");
         s.layout.pageWidth = 8268;
         s.layout.pageHeight = 11693;
         s.layout.paperSize = 1;
         s.layout.labelWidth = 2500;
         s.layout.labelHeight = 1500;
         s.layout.horizontalPitch = 2598;
         s.layout.verticalPitch = 1500;
         s.layout.leftMargin = 283;
         s.layout.topMargin = 596;
         s.layout.numberDown = 7;
         setTextInset(s.layout, 79);
     }},
    {"a paper of its own size",
     [](SheetTemplate &s) {
         // The odd width and height force the size to be written as Other with explicit
         // dimensions, which the reader must turn back into these exact numbers.
         s.paperId = QStringLiteral("Other");
         s.layout.pageWidth = 4001;
         s.layout.pageHeight = 6003;
         s.layout.paperSize = 4;
         s.layout.numberAcross = 1;
         s.layout.numberDown = 5;
     }},
    {"rounded corners", [](SheetTemplate &s) { s.layout.cornerRadius = 125; }},
    {"ellipses",
     [](SheetTemplate &s) {
         s.layout.shape = LabelLayout::ShapeEllipse;
         setTextInset(s.layout, 50);
     }},
    {"circles",
     [](SheetTemplate &s) {
         // Equal width and height are written as a Label-round radius, as the writer test shows,
         // so the reader must rebuild the ellipse's width and height from it.
         s.layout.shape = LabelLayout::ShapeEllipse;
         s.layout.labelWidth = 1500;
         s.layout.labelHeight = 1500;
         s.layout.verticalPitch = 1750;
         s.layout.numberDown = 5;
         setTextInset(s.layout, 0);
     }},
    {"circles of an odd size",
     [](SheetTemplate &s) {
         // A 1001 side would need a radius of 500.5, which three decimals cannot hold. This circle
         // is therefore written as an ellipse and must still read back unchanged.
         s.layout.shape = LabelLayout::ShapeEllipse;
         s.layout.labelWidth = 1001;
         s.layout.labelHeight = 1001;
         s.layout.verticalPitch = 1001;
         setTextInset(s.layout, 20);
     }},
    {"column and row gaps",
     [](SheetTemplate &s) {
         // Gaps are written as separate Layout elements for each half, so reading back must merge
         // them into one grid with these gaps.
         s.layout.numberAcross = 4;
         s.layout.labelWidth = 1800;
         s.layout.horizontalPitch = 1900;
         s.layout.columnGap = 250;
         s.layout.numberDown = 9;
         s.layout.rowGap = 125;
         setTextInset(s.layout, 63);
     }},
    {"a column gap with an odd count", [](SheetTemplate &s) { s.layout.columnGap = 10; }},
    {"equivalent part numbers and text that needs escaping",
     [](SheetTemplate &s) {
         // Quotes, ampersands, angle brackets and a non-ASCII part must survive attribute
         // escaping. The equivalents are written as extra Template elements, which the reader must
         // gather back into this list.
         s.brand = QStringLiteral("Tom & \"Jerry's\"");
         s.part = QStringLiteral("<A4> \u00e9t\u00e9");
         s.description = QStringLiteral("Labels & more");
         s.equivalents = {QStringLiteral("B-1"), QStringLiteral("C&2")};
         // The layout's name is kept in step with the changed brand and part, since the layout
         // read back is compared whole.
         s.layout.name = s.productName();
     }},
};

// What the reader gives back for the one sheet of a written file.
SheetTemplate readBack(const SheetTemplate &sheet)
{
    const QByteArray xml = writeTemplateFile(sheet);
    // Source and origin are passed in from the sheet, since the written XML shown in the writer
    // test carries neither of them.
    const TemplateFileContents contents = readTemplateFile(xml, PaperSizes::builtIn(), sheet.source, sheet.origin);
    // The first skip reason is printed only when one exists, so a clean read never indexes an
    // empty list.
    EXPECT_TRUE(contents.skipped.empty()) << (contents.skipped.empty() ? std::string() : contents.skipped[0].reason.toStdString());
    EXPECT_EQ(contents.templates.size(), 1u) << xml.toStdString();
    // An empty result yields a default sheet, so the comparisons fail instead of reading from an
    // empty list.
    return contents.templates.empty() ? SheetTemplate() : contents.templates.front();
}

TEST(TemplateRoundTrip, AWrittenTemplateReadsBackIdentically)
{
    for (const RoundTripCase &c : RoundTripCases) {
        SCOPED_TRACE(c.name);
        SheetTemplate sheet = customLetterSheet();
        c.change(sheet);
        // Besides the field checks, the read-back sheet is rewritten below. Getting the same bytes
        // catches any loss the listed fields do not cover.
        const SheetTemplate back = readBack(sheet);
        EXPECT_EQ(back.layout, sheet.layout);
        EXPECT_EQ(back.brand, sheet.brand);
        EXPECT_EQ(back.part, sheet.part);
        EXPECT_EQ(back.equivalents, sheet.equivalents);
        EXPECT_EQ(back.description, sheet.description);
        EXPECT_EQ(back.paperId, sheet.paperId);
        EXPECT_EQ(back.source, sheet.source);
        EXPECT_EQ(back.origin, sheet.origin);
        // Written again, the same bytes.
        EXPECT_EQ(writeTemplateFile(back), writeTemplateFile(sheet));
    }
}

TEST(TemplateRoundTrip, TheDesignersSavedFileReadsBackAsTheSheetItReturned)
{
    // This clears prompt state left by earlier tests. Its log is printed if the save yields no
    // sheet.
    ScriptedPrompts::instance().reset();
    QTemporaryDir dir;
    LayoutDesigner designer(dir.path());
    // Only the part is filled in, and the other fields keep whatever the designer starts with. The
    // save must still succeed.
    designer.findChild<QLineEdit *>(QStringLiteral("partEdit"))->setText(QStringLiteral("Mine 1"));
    designer.save();
    // ASSERT ends the test here, before the empty optional would be dereferenced below.
    ASSERT_TRUE(designer.savedSheet().has_value()) << ScriptedPrompts::instance().log.join(QLatin1Char('\n')).toStdString();
    const SheetTemplate &saved = *designer.savedSheet();
    const TemplateFileContents contents =
        readTemplateFile(readFileBytes(saved.origin), PaperSizes::builtIn(), SheetSource::User, saved.origin);
    ASSERT_EQ(contents.templates.size(), 1u);
    EXPECT_EQ(contents.templates.front().layout, saved.layout);
    EXPECT_EQ(contents.templates.front().productName(), saved.productName());
    EXPECT_EQ(contents.templates.front().paperId, saved.paperId);
}

} // namespace
