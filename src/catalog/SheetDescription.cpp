/*
 * Turns a sheet into the text the user reads: description lines, a label-size pair, and a paper
 * name, with lengths held in thousandths of an inch. describeSheet starts from
 * describeLayoutRecord's lines and attaches millimetres to four of them by fixed position. It then
 * adds pitch, paper, shape, product, equivalent and kind lines, but only for sheets that do not
 * come from the layout table. measuresInInches picks the unit for the list's size and paper texts.
 */
#include "catalog/SheetDescription.h"

#include <cstdlib>

#include "catalog/SheetSearch.h"
#include "page/LayoutDescription.h"

namespace {

// The record's lines that carry a length, by their place in describeLayoutRecord's list.
constexpr int LabelWidthLine = 2;
constexpr int LabelHeightLine = 3;
constexpr int LeftMarginLine = 4;
constexpr int TopMarginLine = 5;

QString inchesLine(const char *caption, int thousandths, const QLocale &locale)
{
    // Produces "<caption>  :  <inches> inches", matching the layout record's own line style.
    return QLatin1String(caption) + QStringLiteral("  :  ") + inchesText(thousandths, locale) + QStringLiteral(" inches");
}

QString pairText(int first, int second, bool inches, const QLocale &locale)
{
    if (inches)
        return inchesText(first, locale) + QStringLiteral(" x ") + inchesText(second, locale) + QStringLiteral(" in");
    QString firstMillimetres = millimetresText(first, locale);
    // millimetresText always ends in " mm", so chopping three characters leaves the unit only
    // after the second length: "66.7 x 25.4 mm".
    firstMillimetres.chop(3); // " mm" once, after the second length
    return firstMillimetres + QStringLiteral(" x ") + millimetresText(second, locale);
}

} // namespace

QString millimetresText(int thousandths, const QLocale &locale)
{
    // One thousandth of an inch is 0.254 tenths of a millimetre. Adding 500 before dividing rounds
    // the magnitude half up. Example: 2625 gives (2625*254+500)/1000 = 667, which prints as "66.7
    // mm".
    const long long tenths = (std::llabs(static_cast<long long>(thousandths)) * 254 + 500) / 1000;
    // The sign is added back only when the rounded value is nonzero, so -1 prints "0.0 mm" and not
    // "-0.0 mm".
    return (thousandths < 0 && tenths > 0 ? QStringLiteral("-") : QString()) + QString::number(tenths / 10)
           + locale.decimalPoint() + QString::number(tenths % 10) + QStringLiteral(" mm");
}

bool measuresInInches(const QLocale &locale)
{
    // Either test is enough: a US measurement system, or a locale whose default paper filter is
    // Letter.
    return locale.measurementSystem() == QLocale::ImperialUSSystem || defaultPaperFilter(locale) == PaperFilter::Letter;
}

QString labelSizeText(const LabelLayout &layout, const QLocale &locale)
{
    return pairText(layout.labelWidth, layout.labelHeight, measuresInInches(locale), locale);
}

namespace {

// The paper's name, empty for a page of its own size.
QString paperName(const SheetTemplate &sheet)
{
    static const char *const papers[] = {"Letter", "A4", "Letter Landscape", "A4 Landscape"};
    // Codes 0 to 3 follow the order of paperCodeFor's table. Any other code falls back to the
    // template's paper id.
    if (sheet.layout.paperSize >= 0 && sheet.layout.paperSize <= 3)
        return QLatin1String(papers[sheet.layout.paperSize]);
    // A paper id of "Other", or an empty one, yields no name, so callers show the page dimensions
    // instead. Hyphens become spaces: "US-Letter" reads "US Letter".
    if (!sheet.paperId.isEmpty() && sheet.paperId.compare(QStringLiteral("Other"), Qt::CaseInsensitive) != 0)
        return QString(sheet.paperId).replace(QLatin1Char('-'), QLatin1Char(' '));
    return {};
}

} // namespace

QString paperText(const SheetTemplate &sheet, const QLocale &locale)
{
    const QString name = paperName(sheet);
    if (!name.isEmpty())
        return name;
    return pairText(sheet.layout.pageWidth, sheet.layout.pageHeight, measuresInInches(locale), locale);
}

std::vector<DescriptionLine> describeSheet(const SheetTemplate &sheet, const QLocale &locale)
{
    const LabelLayout &layout = sheet.layout;
    std::vector<DescriptionLine> lines;
    for (const QString &text : describeLayoutRecord(layout, locale))
        lines.push_back({text, QString()});
    const std::pair<int, int> lengths[] = {{LabelWidthLine, layout.labelWidth},
                                           {LabelHeightLine, layout.labelHeight},
                                           {LeftMarginLine, layout.leftMargin},
                                           {TopMarginLine, layout.topMargin}};
    // Indexing by fixed position requires describeLayoutRecord to return at least six lines, in
    // the order the constants above assume.
    for (const auto &[line, thousandths] : lengths)
        lines[line].millimetres = millimetresText(thousandths, locale);
    // Layout-table sheets end with the record's own lines.
    if (sheet.source == SheetSource::Table)
        return lines;

    lines.push_back({inchesLine("Horizontal Pitch", layout.horizontalPitch, locale),
                     millimetresText(layout.horizontalPitch, locale)});
    lines.push_back({inchesLine("Vertical Pitch", layout.verticalPitch, locale),
                     millimetresText(layout.verticalPitch, locale)});
    // A paper line is added only when the record has no paper code of its own. The text shows the
    // paper name if there is one, otherwise the size in inches; the millimetre column always shows
    // the size.
    if (layout.paperSize < 0 || layout.paperSize > 3) {
        const QString name = paperName(sheet);
        lines.push_back({QStringLiteral("Paper Size  :  ")
                             + (name.isEmpty() ? pairText(layout.pageWidth, layout.pageHeight, true, locale) : name),
                         pairText(layout.pageWidth, layout.pageHeight, false, locale)});
    }
    if (layout.isEllipse()) {
        // A square ellipse is called Round, any other ellipse Oval.
        const bool round = layout.labelWidth == layout.labelHeight;
        lines.push_back({QStringLiteral("Label Shape  :  ") + (round ? QStringLiteral("Round") : QStringLiteral("Oval")),
                         QString()});
    }
    lines.push_back({QStringLiteral("Product  :  ") + sheet.productName(), QString()});
    if (!sheet.equivalents.isEmpty())
        lines.push_back({QStringLiteral("Also Sold As  :  ") + sheet.equivalents.join(QStringLiteral(", ")), QString()});
    if (!sheet.description.isEmpty())
        lines.push_back({QStringLiteral("Kind  :  ") + sheet.description, QString()});
    return lines;
}
