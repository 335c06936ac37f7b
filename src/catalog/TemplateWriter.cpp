// The writer of the label template format; its reader is TemplateReader.cpp.
#include "catalog/TemplateReader.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "catalog/LabelTextArea.h"

namespace {

// A length in inches, exact to the thousandth and without trailing zeros: "2.625in",
// "1in", "-0.05in".
QString inches(qint64 thousandths)
{
    // Negating t + 1 before adding 1 takes the magnitude of the most negative qint64 without
    // overflow; for example, -50 gives 50.
    const bool negative = thousandths < 0;
    const quint64 magnitude = negative ? quint64(-(thousandths + 1)) + 1 : quint64(thousandths);
    QString text = QString::number(magnitude / 1000);
    // 1000 has no fraction and gives "1in". 2625 gives "2" and "625", so "2.625in". 50 pads to
    // "050" and chops to "05", so "0.05in".
    if (const quint64 fraction = magnitude % 1000) {
        QString digits = QString::number(fraction).rightJustified(3, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return (negative ? QStringLiteral("-") : QString()) + text + QStringLiteral("in");
}

// Attribute text without the control characters XML 1.0 cannot hold.
QString attributeText(const QString &text)
{
    // Each character below 0x20 other than tab and newline becomes a space, so the text keeps its
    // length.
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            clean.append(c);
        else
            clean.append(QLatin1Char(' '));
    }
    return clean;
}

// Columns (rows) placed alike: one run, or two when a gap splits them. The page puts the
// gap before column count / 2 (counting from 0) and every column after it.
struct Run
{
    int first = 0;
    int count = 0;
    // Offset from the page's edge, margin included.
    qint64 start = 0; // where the run's first label starts, 1/1000 in
};

// For count 5, margin 250, pitch 2000 and gap 100, half is 2. That gives runs {0, 2, 250} and {2,
// 3, 4350}, halves the reader's mergeHalves accepts. With one column, half is 0, and the single
// run is moved by the gap.
std::vector<Run> runs(int count, std::int32_t margin, std::int32_t pitch, std::int32_t gap)
{
    const int half = count / 2;
    if (gap <= 0)
        return {{0, count, margin}};
    if (half == 0)
        return {{0, count, qint64(margin) + gap}};
    return {{0, half, margin}, {half, count - half, qint64(margin) + qint64(half) * pitch + gap}};
}

void writeLayouts(QXmlStreamWriter &xml, const LabelLayout &layout)
{
    // Rows outside columns give one, two or four Layout elements, the counts map accepts; the
    // reader sorts quarters itself, so their order does not matter.
    for (const Run &row : runs(layout.numberDown, layout.topMargin, layout.verticalPitch, layout.rowGap)) {
        for (const Run &column : runs(layout.numberAcross, layout.leftMargin, layout.horizontalPitch, layout.columnGap)) {
            xml.writeEmptyElement(QStringLiteral("Layout"));
            xml.writeAttribute(QStringLiteral("nx"), QString::number(column.count));
            xml.writeAttribute(QStringLiteral("ny"), QString::number(row.count));
            xml.writeAttribute(QStringLiteral("x0"), inches(column.start));
            xml.writeAttribute(QStringLiteral("y0"), inches(row.start));
            // Every element gets the same pitches, which mergeHalves requires of the halves it
            // joins.
            xml.writeAttribute(QStringLiteral("dx"), inches(layout.horizontalPitch));
            xml.writeAttribute(QStringLiteral("dy"), inches(layout.verticalPitch));
        }
    }
}

void writeMarkupMargin(QXmlStreamWriter &xml, const LabelLayout &layout)
{
    const TextInsets insets = textInsets(layout);
    // The format holds one margin, so the smallest inset, never below 0, is written, and a comment
    // records the four when they differ.
    const std::int32_t margin = std::max(0, insets.smallest());
    if (!insets.allEqual()) {
        xml.writeComment(QStringLiteral(" The text insets differ (top %1, left %2, bottom %3, right %4); "
                                        "the template format holds one, the smallest is written. ")
                             .arg(inches(insets.top), inches(insets.left), inches(insets.bottom),
                                  inches(insets.right)));
    }
    xml.writeEmptyElement(QStringLiteral("Markup-margin"));
    xml.writeAttribute(QStringLiteral("size"), inches(margin));
}

void writeLabel(QXmlStreamWriter &xml, const LabelLayout &layout)
{
    // A circle of an odd number of thousandths keeps its exact size as an ellipse.
    const bool round = layout.isEllipse() && layout.labelWidth == layout.labelHeight && layout.labelWidth % 2 == 0;
    if (round) {
        xml.writeStartElement(QStringLiteral("Label-round"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("radius"), inches(layout.labelWidth / 2));
    } else if (layout.isEllipse()) {
        xml.writeStartElement(QStringLiteral("Label-ellipse"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("width"), inches(layout.labelWidth));
        xml.writeAttribute(QStringLiteral("height"), inches(layout.labelHeight));
    } else {
        xml.writeStartElement(QStringLiteral("Label-rectangle"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("width"), inches(layout.labelWidth));
        xml.writeAttribute(QStringLiteral("height"), inches(layout.labelHeight));
        // Clamped at 0 because parseExactLength refuses a leading minus, so the file would not
        // read back.
        xml.writeAttribute(QStringLiteral("round"), inches(std::max(0, layout.cornerRadius)));
        xml.writeAttribute(QStringLiteral("x_waste"), QStringLiteral("0in"));
        xml.writeAttribute(QStringLiteral("y_waste"), QStringLiteral("0in"));
    }
    // The margin and layouts go inside the label element, where readLabelElement looks for them.
    writeMarkupMargin(xml, layout);
    writeLayouts(xml, layout);
    xml.writeEndElement();
}

} // namespace

QByteArray writeTemplateFile(const SheetTemplate &sheet)
{
    const LabelLayout &layout = sheet.layout;
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Glabels-templates"));

    xml.writeStartElement(QStringLiteral("Template"));
    xml.writeAttribute(QStringLiteral("brand"), attributeText(sheet.brand));
    xml.writeAttribute(QStringLiteral("part"), attributeText(sheet.part));
    // A named paper only when it is the page the layout has; any other page by its size.
    const PaperSize *named = PaperSizes::builtIn().find(sheet.paperId);
    if (named && named->width == layout.pageWidth && named->height == layout.pageHeight) {
        xml.writeAttribute(QStringLiteral("size"), sheet.paperId);
    } else {
        xml.writeAttribute(QStringLiteral("size"), QStringLiteral("Other"));
        xml.writeAttribute(QStringLiteral("width"), inches(layout.pageWidth));
        xml.writeAttribute(QStringLiteral("height"), inches(layout.pageHeight));
    }
    xml.writeAttribute(QStringLiteral("description"), attributeText(sheet.description));
    // A sheet without categories is written with the single category "label".
    const QStringList categories = sheet.categories.isEmpty() ? QStringList{QStringLiteral("label")} : sheet.categories;
    for (const QString &category : categories) {
        xml.writeEmptyElement(QStringLiteral("Meta"));
        xml.writeAttribute(QStringLiteral("category"), attributeText(category));
    }
    writeLabel(xml, layout);
    xml.writeEndElement(); // Template

    // Each equivalent is an empty Template in the sheet's brand whose equiv is the sheet's part;
    // the reader's second pass attaches it to this sheet again.
    for (const QString &equivalent : sheet.equivalents) {
        xml.writeEmptyElement(QStringLiteral("Template"));
        xml.writeAttribute(QStringLiteral("brand"), attributeText(sheet.brand));
        xml.writeAttribute(QStringLiteral("part"), attributeText(equivalent));
        xml.writeAttribute(QStringLiteral("equiv"), attributeText(sheet.part));
    }
    xml.writeEndElement(); // Glabels-templates
    xml.writeEndDocument();
    return bytes;
}
