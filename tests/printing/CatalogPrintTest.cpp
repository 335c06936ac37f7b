#include <gtest/gtest.h>

#include <QDateTime>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "catalog/SheetCatalog.h"
#include "common/TestSupport.h"
#include "platform/PrinterNudges.h"
#include "printdialogs/LabelSelectionDialog.h"
#include "printdialogs/PrintCommands.h"
#include "printdialogs/PrintCommands.h"
#include "richtext/RichText.h"
#include "page/LabelPage.h"
#include "page/LayoutTable.h"
#include "PrintTestSupport.h"

namespace {

// A length as the template files write it, in points: "0.28in", "7mm", "1cm", "5pt", or a
// bare number of points.
double points(const char *length)
{
    const QString text = QString::fromLatin1(length);
    const struct
    {
        const char *unit;
        double points;
    } units[] = {{"in", 72.0}, {"mm", 72.0 / 25.4}, {"cm", 72.0 / 2.54}, {"pt", 1.0}};
    for (const auto &u : units) {
        if (text.endsWith(QLatin1String(u.unit)))
            return text.chopped(2).toDouble() * u.points;
    }
    return text.toDouble();
}

// One Layout element of a template, its figures as the file writes them.
struct TemplateLayout
{
    int nx;
    int ny;
    const char *x0;
    const char *y0;
    const char *dx;
    const char *dy;
};

// A sheet of the shipped catalog with the figures of its template.
struct CatalogSheetCase
{
    const char *product;
    const char *paperWidth; // the paper's size in paper-sizes.xml
    const char *paperHeight;
    const char *radius; // Label-round: its radius; nullptr for Label-rectangle
    const char *margin; // Markup-margin size, "0" when the template has none
    std::vector<TemplateLayout> layouts;
    int pointSize; // small enough for the mark to fit the label's width
};

// Where a label's text starts on the paper, in points, and how many rounded figures
// the program adds up to get there along each axis.
struct ExpectedLabel
{
    double x = 0;
    double y = 0;
    int column = 0; // among the sheet's distinct label columns and rows
    int row = 0;
};

// Every label's text origin from the template's figures alone, in the order a page numbers
// its labels: top to bottom, left to right across all layouts. The text starts inside the
// label by the margin; on a round label inside the square inscribed in the circle, inset by
// the margin.
std::vector<ExpectedLabel> expectedLabels(const CatalogSheetCase &c)
{
    const double margin = points(c.margin);
    double inset = margin;
    if (c.radius) {
        const double diameter = 2 * points(c.radius);
        const double side = diameter / std::sqrt(2.0) - 2 * margin;
        inset = (diameter - side) / 2;
    }
    std::vector<ExpectedLabel> labels;
    for (const TemplateLayout &layout : c.layouts) {
        for (int r = 0; r < layout.ny; ++r) {
            for (int col = 0; col < layout.nx; ++col)
                labels.push_back({points(layout.x0) + col * points(layout.dx) + inset,
                                  points(layout.y0) + r * points(layout.dy) + inset});
        }
    }
    const auto before = [](double a, double b) { return a < b - 0.01; };
    std::sort(labels.begin(), labels.end(), [&](const ExpectedLabel &a, const ExpectedLabel &b) {
        return before(a.y, b.y) || (!before(b.y, a.y) && before(a.x, b.x));
    });
    std::vector<double> xs;
    std::vector<double> ys;
    for (const ExpectedLabel &label : labels) {
        if (std::none_of(xs.begin(), xs.end(), [&](double x) { return std::abs(x - label.x) < 0.01; }))
            xs.push_back(label.x);
        if (std::none_of(ys.begin(), ys.end(), [&](double y) { return std::abs(y - label.y) < 0.01; }))
            ys.push_back(label.y);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (ExpectedLabel &label : labels) {
        label.column = int(std::find_if(xs.begin(), xs.end(), [&](double x) { return std::abs(x - label.x) < 0.01; })
                           - xs.begin());
        label.row = int(std::find_if(ys.begin(), ys.end(), [&](double y) { return std::abs(y - label.y) < 0.01; })
                        - ys.begin());
    }
    return labels;
}

// How far a printed position may lie from the template's: the record keeps every figure to
// the thousandth of an inch (half a thousandth, 0.036 pt, each way) and the print run turns
// each into whole printer pixels, dropping the fraction (up to a pixel). A label `index`
// places from the first adds its pitch that often, plus the origin, the gap between halves
// and the text inset; one pixel more for where the word's box starts.
double tolerance(int index, double pixel)
{
    const int figures = index + 3;
    return figures * (pixel + 0.036) + pixel;
}

const SheetCatalog &shippedCatalog()
{
    static const SheetCatalog catalog = SheetCatalog::load(LayoutTable(), CatalogFolders{});
    return catalog;
}

class CatalogSheetOnTheQueue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!cupsPdfQueueExists())
            GTEST_SKIP() << "no CUPS queue named PDF (scripts/setup.sh --printing makes one)";
        ScriptedPrompts::instance().reset();
    }
};

// A page on a sheet of the shipped catalog prints through the cups-pdf queue on the
// template's paper with every label's text where the template puts it: from the figures
// in the template file to the words on the paper. An A4 sheet with a markup margin in
// points, a round Letter sheet (text in the inscribed square), a sheet of two layouts one
// above the other (a row gap) and one of four quarters (a column and a row gap).
TEST_F(CatalogSheetOnTheQueue, LabelsPrintWhereTheTemplateSays)
{
    const CatalogSheetCase cases[] = {
        // avery-iso-templates.xml: <Label-rectangle width="181.4" height="108.0" round="5">
        // <Markup-margin size="5"/> <Layout nx="3" ny="7" x0="21.2" y0="43.9" dx="187.2" dy="108.0"/>
        {"Avery 7160", "210mm", "297mm", nullptr, "5", {{3, 7, "21.2", "43.9", "187.2", "108.0"}}, 10},
        // avery-us-templates.xml: <Label-round radius="1.25in"> <Markup-margin size="5"/>
        // <Layout nx="3" ny="3" x0="0.3125in" y0="1.25in" dx="2.6875in" dy="3in"/>
        {"Avery 3274.3", "8.5in", "11in", "1.25in", "5", {{3, 3, "0.3125in", "1.25in", "2.6875in", "3in"}}, 8},
        // online-templates.xml: <Label-rectangle width="0.25in" height="4.6875in" ...>, two
        // layouts of two labels across, 6.75in apart, one above the other.
        {"Online Labels OL5625 (case)", "8.5in", "11in", nullptr, "0",
         {{2, 1, "0.75in", "0.64in", "6.75in", "4.5875in"}, {2, 1, "0.75in", "5.6725in", "6.75in", "4.5875in"}},
         1},
        // rayfilm-templates.xml: <Label-rectangle width="7mm" height="119mm" ...>, four
        // layouts of three labels across.
        {"Rayfilm CD06 (box)", "210mm", "297mm", nullptr, "0",
         {{3, 1, "15.5mm", "15mm", "7mm", "119mm"},
          {3, 1, "173.5mm", "15mm", "7mm", "119mm"},
          {3, 1, "15.5mm", "163mm", "7mm", "119mm"},
          {3, 1, "173.5mm", "163mm", "7mm", "119mm"}},
         1},
    };
    for (const CatalogSheetCase &c : cases) {
        SCOPED_TRACE(c.product);
        QString why;
        const std::optional<SheetTemplate> sheet = shippedCatalog().find(QString::fromLatin1(c.product), &why);
        ASSERT_TRUE(sheet) << why.toStdString();
        ASSERT_EQ(sheet->source, SheetSource::Catalog);
        const std::vector<ExpectedLabel> expected = expectedLabels(c);

        LabelPage page;
        page.applyLayout(sheet->layout, false);
        ASSERT_EQ(page.labelsPerPage(), int(expected.size()));
        // Every label holds its number and the mark that finds this print in the queue's
        // folder.
        const QString mark = uniqueMark(QStringLiteral("Q"));
        QFont font = RichText::defaultFont();
        font.setPointSize(c.pointSize);
        for (int n = 1; n <= page.labelsPerPage(); ++n)
            *page.cellText(n) = RichText::fromPlainText(QStringLiteral("N%1 %2").arg(n).arg(mark), font);

        ScriptedPrompts::instance().reset();
        QPrinter printer(QPrinterInfo::printerInfo(QStringLiteral("PDF")), QPrinter::HighResolution);
        const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
        answerLabelSelection(LabelSelectionAnswer::Print);
        ASSERT_TRUE(runPrintPage(nullptr, page, printer, {}));
        const double pixel = 72.0 / printer.resolution();
        const QString pdf = waitForCupsPdfWith(started, mark);
        ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue";

        const std::vector<QSizeF> sizes = pdfPageSizes(pdf);
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_NEAR(sizes[0].width(), points(c.paperWidth), 0.5);
        EXPECT_NEAR(sizes[0].height(), points(c.paperHeight), 0.5);

        // The print system rewrites the fonts, so a word's box top is the text's top plus
        // a small shift of the new font's own: the same for every label, within the
        // rounding. Its left edge is where the text starts.
        static const QRegularExpression number(QStringLiteral("^N(\\d+)$"));
        std::set<int> found;
        std::optional<double> firstShift;
        double firstTolerance = 0;
        for (const PdfWord &word : readWords(pdf)) {
            const QRegularExpressionMatch m = number.match(word.text);
            if (!m.hasMatch())
                continue;
            const int n = m.captured(1).toInt();
            SCOPED_TRACE("label " + std::to_string(n));
            ASSERT_TRUE(n >= 1 && n <= int(expected.size()));
            EXPECT_TRUE(found.insert(n).second) << "printed twice";
            const ExpectedLabel &label = expected[std::size_t(n - 1)];
            EXPECT_NEAR(word.xMin, label.x, tolerance(label.column, pixel));
            const double shift = word.yMin - label.y;
            const double yTolerance = tolerance(label.row, pixel);
            EXPECT_GE(shift, -0.05 * c.pointSize - yTolerance);
            EXPECT_LE(shift, 0.3 * c.pointSize + yTolerance);
            if (!firstShift) {
                firstShift = shift;
                firstTolerance = yTolerance;
            }
            EXPECT_NEAR(shift, *firstShift, yTolerance + firstTolerance) << "y " << word.yMin << ", expected "
                                                                         << label.y;
        }
        EXPECT_EQ(found.size(), expected.size());
    }
}

} // namespace
