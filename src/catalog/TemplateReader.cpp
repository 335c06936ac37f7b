/*
 * Reads one template XML file into label sheets. Each Template element is first gathered as
 * written into a TemplateElement, keeping only the first label's attributes, margin and layouts,
 * and then checked. A TemplateMapper turns each element that is not an equivalent into a
 * SheetTemplate or a reason. It resolves the paper, the label size, the margin and one, two or
 * four Layout elements, which combineHalves merges into one grid with a column or row gap.
 * Equivalents are resolved in a second pass, because their sheet may come later in the file.
 * Broken XML throws QuillaneError; a bad template becomes a skipped entry and the rest of the file
 * is still read.
 */
#include "catalog/TemplateReader.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "catalog/TemplateLength.h"
#include "platform/QuillaneError.h"

namespace {

// The most labels a template may hold in all, and the most layouts read per label.
constexpr qint64 MaxLabels = LabelLayout::MaxCells;
// map reads layouts only when layoutCount is 1, 2 or 4, so five kept entries cover every index it
// uses; layoutCount still counts the rest for its message.
constexpr int KeptLayouts = 5;

// A count of the template format: decimal or 0x hexadecimal, at most 10000.
std::optional<std::int32_t> parseCount(QStringView text)
{
    text = text.trimmed();
    bool ok = false;
    uint value = 0;
    // "0x" alone leaves nothing for toUInt, so ok stays false and the count is refused. For
    // example, "0x10" gives 16 and "+3" gives nothing, because a sign is refused before toUInt
    // sees it.
    if (text.startsWith(QLatin1StringView("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toUInt(&ok, 16);
    else if (!text.isEmpty() && text.front() != u'+' && text.front() != u'-')
        value = text.toUInt(&ok, 10);
    // Capping at 10000 is what makes the cast to int32 below exact.
    if (!ok || value > 10000)
        return std::nullopt;
    return std::int32_t(value);
}

// One Template element as written, before it is checked.
struct TemplateElement
{
    // The reader's line at the Template start tag, reported with a skipped template.
    qint64 line = 0;
    QString brand;
    QString part;
    QString equiv;
    QString size;
    QString width;
    QString height;
    QString description;
    QStringList categories;
    int labelCount = 0;
    QString labelKind; // the first label element's name
    QXmlStreamAttributes labelAttributes;
    // Empty means the first label had no Markup-margin, which is not the same as one with an empty
    // size; only the first Markup-margin is kept.
    std::optional<QString> margin;
    // Counts every Layout of the first label, while layouts keeps only the first KeptLayouts, so
    // map can report the real count.
    int layoutCount = 0;
    std::vector<QXmlStreamAttributes> layouts; // the first KeptLayouts

    // Brand "Avery" and part "5160" give "Avery 5160"; when either is empty the two are joined
    // without a space.
    QString productName() const
    {
        if (brand.isEmpty() || part.isEmpty())
            return brand + part;
        return brand + QLatin1Char(' ') + part;
    }
    // The newline keeps brand "ab" with part "c" apart from brand "a" with part "bc". Case folding
    // makes "AVERY"/"5160" the same product as "Avery"/"5160".
    QString key() const { return QString(brand + QLatin1Char('\n') + part).toCaseFolded(); }
};

bool isLabelElement(QStringView name)
{
    return name == QLatin1StringView("Label-rectangle") || name == QLatin1StringView("Label-round")
        || name == QLatin1StringView("Label-ellipse") || name == QLatin1StringView("Label-cd");
}

// Called at a label's start tag; it consumes that element's children and ends at its end tag.
// Every label is counted, but only the first is kept, since map refuses more than one.
void readLabelElement(QXmlStreamReader &reader, TemplateElement &element)
{
    ++element.labelCount;
    const bool first = element.labelCount == 1;
    if (first) {
        element.labelKind = reader.name().toString();
        element.labelAttributes = reader.attributes();
    }
    while (reader.readNextStartElement()) {
        // The !element.margin test keeps the first Markup-margin even when a later one follows.
        if (first && reader.name() == QLatin1StringView("Markup-margin") && !element.margin) {
            element.margin = reader.attributes().value(QLatin1StringView("size")).toString();
        } else if (first && reader.name() == QLatin1StringView("Layout")) {
            // The post-increment counts every Layout but appends only while the count before it is
            // below KeptLayouts.
            if (element.layoutCount++ < KeptLayouts)
                element.layouts.push_back(reader.attributes());
        }
        // Each child is skipped whole, including kept ones, so nested content never reaches this
        // loop.
        reader.skipCurrentElement();
    }
}

// Called at a Template start tag; it consumes the element up to its end tag. Every attribute is
// trimmed.
TemplateElement readTemplateElement(QXmlStreamReader &reader)
{
    TemplateElement element;
    element.line = reader.lineNumber();
    const QXmlStreamAttributes attributes = reader.attributes();
    const auto attribute = [&attributes](const char *name) {
        return attributes.value(QLatin1StringView(name)).toString().trimmed();
    };
    element.brand = attribute("brand");
    element.part = attribute("part");
    // Templates of gLabels 2 name the product in one attribute, "Avery 5160".
    const QString name = attribute("name");
    // "name" is used only when brand or part is missing, and it then replaces both. "Avery 5160"
    // gives "Avery" and "5160". A name without a space makes left(-1) return all of it as the
    // brand with an empty part, which map later refuses.
    if ((element.brand.isEmpty() || element.part.isEmpty()) && !name.isEmpty()) {
        const qsizetype space = name.indexOf(u' ');
        element.brand = name.left(space);
        element.part = space < 0 ? QString() : name.mid(space + 1).trimmed();
    }
    element.equiv = attribute("equiv");
    element.size = attribute("size");
    element.width = attribute("width");
    element.height = attribute("height");
    // "_description" wins over "description" when both are present.
    element.description = attribute("_description");
    if (element.description.isEmpty())
        element.description = attribute("description");
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1StringView("Meta")) {
            const QString category = reader.attributes().value(QLatin1StringView("category")).toString().trimmed();
            // Categories are deduplicated case-sensitively and keep the order they are first seen
            // in.
            if (!category.isEmpty() && !element.categories.contains(category))
                element.categories.append(category);
            reader.skipCurrentElement();
        } else if (isLabelElement(reader.name())) {
            readLabelElement(reader, element);
        } else {
            reader.skipCurrentElement();
        }
    }
    return element;
}

// One Layout element in thousandths, with its exact origin and pitch for the gap between
// two layouts.
struct Grid
{
    // The rounded fields become the layout record. The exact doubles are used only to measure the
    // gap between two halves without the rounding of each figure.
    std::int32_t across = 0;
    std::int32_t down = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t horizontalPitch = 0;
    std::int32_t verticalPitch = 0;
    double exactLeft = 0;
    double exactTop = 0;
    double exactHorizontalPitch = 0;
    double exactVerticalPitch = 0;
};

// One direction of a grid: the members that count its labels, place the first and space
// them.
struct GridAxis
{
    // Pointers to members let mergeHalves treat columns and rows with one body; Across and Down
    // pick the members.
    std::int32_t Grid::*count;
    std::int32_t Grid::*start;
    std::int32_t Grid::*pitch;
    double Grid::*exactStart;
    double Grid::*exactPitch;
};

constexpr GridAxis Across{&Grid::across, &Grid::left, &Grid::horizontalPitch, &Grid::exactLeft,
                          &Grid::exactHorizontalPitch};
constexpr GridAxis Down{&Grid::down, &Grid::top, &Grid::verticalPitch, &Grid::exactTop, &Grid::exactVerticalPitch};

// Two layouts as one record along an axis: the halves side by side (along Across, the
// right half shifted by the column gap) or one above the other (along Down, the lower half
// shifted by the row gap); along the other axis they must be the same. The record shifts
// the columns (rows) after across (down) div 2, so the second half may hold one more column
// (row) than the first. The gap is what puts the second half's first label exactly where
// its layout says.
std::optional<Grid> mergeHalves(Grid a, Grid b, const GridAxis &along, const GridAxis &other, std::int32_t &gap)
{
    // Less than half a thousandth of overlap is the rounding of the figures, not an overlap.
    constexpr double Tolerance = 0.5;
    // The halves must agree on the other axis's start, pitch and count and on the pitch along the
    // axis. They must also start at different places along it.
    if (a.*other.start != b.*other.start || a.*other.pitch != b.*other.pitch || a.*along.pitch != b.*along.pitch
        || a.*other.count != b.*other.count || a.*along.start == b.*along.start)
        return std::nullopt;
    // From here on, a is the half nearer the origin.
    if (b.*along.start < a.*along.start)
        std::swap(a, b);
    // For 5 columns, across div 2 is 2, so the record shifts columns 2 to 4. Halves of 2 then 3
    // columns fit that rule; halves of 3 then 2 would shift a column of the first half, so they
    // are refused.
    if (b.*along.count != a.*along.count && b.*along.count != a.*along.count + 1)
        return std::nullopt;
    // For example, a starts at 250, holds 2 columns and has a pitch of 2000, so it ends at 4250.
    // If b starts at 4500, the exact gap is 250.
    const double exactGap = b.*along.exactStart - a.*along.exactStart - a.*along.count * a.*along.exactPitch;
    if (exactGap < -Tolerance)
        return std::nullopt;
    // The record's gap comes from the rounded figures, clamped to 0, so an overlap within
    // Tolerance becomes no gap.
    gap = std::int32_t(std::max<qint64>(
        0, qint64(b.*along.start) - a.*along.start - qint64(a.*along.count) * a.*along.pitch));
    // The merged grid keeps a's start and pitch; only the count grows.
    a.*along.count += b.*along.count;
    return a;
}

// Side by side is tried first. Only the gap of the merge that succeeds is written; the other one
// is left untouched.
std::optional<Grid> combineHalves(const Grid &a, const Grid &b, std::int32_t &columnGap, std::int32_t &rowGap)
{
    if (std::optional<Grid> sideBySide = mergeHalves(a, b, Across, Down, columnGap))
        return sideBySide;
    return mergeHalves(a, b, Down, Across, rowGap);
}

// The sheet a Template element describes, or why it cannot be one.
class TemplateMapper
{
public:
    // Holds references only, so it must not outlive element and papers; readTemplateFile uses it
    // as a temporary.
    TemplateMapper(const TemplateElement &element, const PaperSizes &papers)
        : m_element(element), m_papers(papers)
    {}

    // Empty when the sheet was made, otherwise the reason.
    QString map(SheetTemplate &sheet);

private:
    // A length attribute; an absent one is `fallback` (nothing: required).
    std::optional<ExactLength> length(const QXmlStreamAttributes &attributes, const char *name, const QString &owner,
                                      const char *fallback = nullptr);
    // factor scales before rounding, so a radius at factor 2 gives the diameter. For example,
    // "0.5in" is 500 thousandths, which gives 1000.
    std::optional<std::int32_t> thousandths(const std::optional<ExactLength> &exact, const char *name,
                                            const QString &owner, std::uint64_t factor = 1);
    std::optional<Grid> grid(const QXmlStreamAttributes &attributes, std::int32_t labelWidth,
                             std::int32_t labelHeight);

    const TemplateElement &m_element;
    const PaperSizes &m_papers;
    // Once set, length returns nothing at once, so the reason map reports is always the first
    // problem found.
    QString m_problem;
};

std::optional<ExactLength> TemplateMapper::length(const QXmlStreamAttributes &attributes, const char *name,
                                                  const QString &owner, const char *fallback)
{
    // Keeps the first problem, so a run of calls needs a single check afterwards.
    if (!m_problem.isEmpty())
        return std::nullopt;
    const QLatin1StringView attributeName(name);
    // An empty value counts as absent (gLabels reads it as 0, the default of the optional ones).
    if (attributes.value(attributeName).trimmed().isEmpty()) {
        // Any non-null fallback gives a zero length; the fallback text itself is never parsed.
        if (fallback)
            return ExactLength{};
        m_problem = QStringLiteral("%1 has no %2").arg(owner, attributeName);
        return std::nullopt;
    }
    const QStringView text = attributes.value(attributeName);
    std::optional<ExactLength> exact = parseExactLength(text);
    // Checking rounded here as well means every length this returns fits at factor 1, which lets
    // grid dereference rounded(...) without a further check.
    if (!exact || !rounded(*exact)) {
        // The value in the message is cut to 40 characters.
        m_problem = QStringLiteral("%1 of %2 is not a length: \"%3\"").arg(attributeName, owner, text.left(40));
        return std::nullopt;
    }
    return exact;
}

std::optional<std::int32_t> TemplateMapper::thousandths(const std::optional<ExactLength> &exact, const char *name,
                                                        const QString &owner, std::uint64_t factor)
{
    // A failed length has already set the problem.
    if (!exact)
        return std::nullopt;
    const std::optional<std::int32_t> value = rounded(*exact, factor);
    if (!value && m_problem.isEmpty())
        m_problem = QStringLiteral("%1 of %2 is too large").arg(QLatin1StringView(name), owner);
    return value;
}

std::optional<Grid> TemplateMapper::grid(const QXmlStreamAttributes &attributes, std::int32_t labelWidth,
                                         std::int32_t labelHeight)
{
    const QString owner = QStringLiteral("Layout");
    // nx and ny go through parseCount, so each is between 0 and 10000 or nothing.
    const std::optional<std::int32_t> across = parseCount(attributes.value(QLatin1StringView("nx")));
    const std::optional<std::int32_t> down = parseCount(attributes.value(QLatin1StringView("ny")));
    if (!across || !down) {
        m_problem = QStringLiteral("the labels across and down of a Layout are not counts");
        return std::nullopt;
    }
    if (*across == 0 || *down == 0) {
        m_problem = QStringLiteral("a Layout has no labels across or down");
        return std::nullopt;
    }
    const auto x0 = length(attributes, "x0", owner, "0");
    const auto y0 = length(attributes, "y0", owner, "0");
    const auto dx = length(attributes, "dx", owner, "0");
    const auto dy = length(attributes, "dy", owner, "0");
    // Any of the four offsets failing ends the grid. A success means every value rounds, so the
    // four dereferences below always hold a value.
    if (!m_problem.isEmpty())
        return std::nullopt;
    Grid grid;
    grid.across = *across;
    grid.down = *down;
    grid.left = *rounded(*x0);
    grid.top = *rounded(*y0);
    grid.horizontalPitch = *rounded(*dx);
    grid.verticalPitch = *rounded(*dy);
    grid.exactLeft = x0->thousandths();
    grid.exactTop = y0->thousandths();
    grid.exactHorizontalPitch = dx->thousandths();
    grid.exactVerticalPitch = dy->thousandths();
    // A single column or row often leaves its pitch 0; the label's size reads better.
    if (grid.across == 1 && grid.horizontalPitch == 0) {
        grid.horizontalPitch = labelWidth;
        grid.exactHorizontalPitch = labelWidth;
    }
    if (grid.down == 1 && grid.verticalPitch == 0) {
        grid.verticalPitch = labelHeight;
        grid.exactVerticalPitch = labelHeight;
    }
    return grid;
}

QString TemplateMapper::map(SheetTemplate &sheet)
{
    const TemplateElement &element = m_element;
    // Both parts are needed, since they form the product's key and name.
    if (element.brand.isEmpty() || element.part.isEmpty())
        return QStringLiteral("no brand or part");

    // The page.
    const PaperSize *paper = nullptr;
    std::int32_t pageWidth = 0;
    std::int32_t pageHeight = 0;
    if (element.size.isEmpty())
        return QStringLiteral("no paper size");
    // "Other", in any case, takes the page from the width and height attributes through the same
    // length checks; any other name must be one of papers.
    if (element.size.compare(QLatin1StringView("Other"), Qt::CaseInsensitive) == 0) {
        QXmlStreamAttributes pageAttributes;
        pageAttributes.append(QStringLiteral("width"), element.width);
        pageAttributes.append(QStringLiteral("height"), element.height);
        const QString owner = QStringLiteral("the page");
        pageWidth = thousandths(length(pageAttributes, "width", owner), "width", owner).value_or(0);
        pageHeight = thousandths(length(pageAttributes, "height", owner), "height", owner).value_or(0);
        if (!m_problem.isEmpty())
            return m_problem;
    } else {
        paper = m_papers.find(element.size);
        if (!paper)
            return QStringLiteral("unknown paper size \"%1\"").arg(element.size.left(40));
        pageWidth = paper->width;
        pageHeight = paper->height;
    }
    // Catches a named paper with no size as well as "0in" given for an "Other" page.
    if (pageWidth <= 0 || pageHeight <= 0)
        return QStringLiteral("the page has no size");

    // The label.
    if (element.labelCount == 0)
        return QStringLiteral("no label");
    // Only one label element per sheet fits one layout record.
    if (element.labelCount > 1)
        return QStringLiteral("%1 kinds of label on one sheet").arg(element.labelCount);
    const QString &kind = element.labelKind;
    const QXmlStreamAttributes &label = element.labelAttributes;
    if (kind == QLatin1StringView("Label-cd"))
        return QStringLiteral("CD labels are not supported");
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t cornerRadius = 0;
    const bool round = kind == QLatin1StringView("Label-round");
    // A round label becomes a square of side two radii; its shape is set to an ellipse below.
    if (round) {
        const std::optional<ExactLength> radius = length(label, "radius", kind);
        width = height = thousandths(radius, "radius", kind, 2).value_or(0);
    } else {
        width = thousandths(length(label, "width", kind), "width", kind).value_or(0);
        height = thousandths(length(label, "height", kind), "height", kind).value_or(0);
        // Only rectangles have a corner radius; an absent one is 0.
        if (kind == QLatin1StringView("Label-rectangle"))
            cornerRadius = thousandths(length(label, "round", kind, "0"), "round", kind).value_or(0);
    }
    if (!m_problem.isEmpty())
        return m_problem;
    // Zero is the value_or fallback as well as a literal zero length.
    if (width <= 0 || height <= 0)
        return QStringLiteral("the label has no size");
    std::int32_t margin = 0;
    // An absent Markup-margin leaves the margin at 0.
    if (element.margin) {
        QXmlStreamAttributes marginAttributes;
        marginAttributes.append(QStringLiteral("size"), *element.margin);
        const QString owner = QStringLiteral("Markup-margin");
        margin = thousandths(length(marginAttributes, "size", owner), "size", owner).value_or(0);
        if (!m_problem.isEmpty())
            return m_problem;
    }

    // Where the labels lie.
    if (element.layoutCount == 0)
        return QStringLiteral("no layout");
    // One grid as is, two halves, or four quarters; any other count cannot become one record.
    if (element.layoutCount != 1 && element.layoutCount != 2 && element.layoutCount != 4)
        return QStringLiteral("%1 layouts, more than a layout record can combine").arg(element.layoutCount);
    std::vector<Grid> grids;
    for (int i = 0; i < element.layoutCount; ++i) {
        // The label size lets a single column or row without a pitch take the label's width or
        // height.
        const std::optional<Grid> g = grid(element.layouts[std::size_t(i)], width, height);
        if (!g)
            return m_problem;
        grids.push_back(*g);
    }
    // With one layout both gaps stay 0.
    std::optional<Grid> first = grids[0];
    std::int32_t columnGap = 0;
    std::int32_t rowGap = 0;
    if (element.layoutCount == 2) {
        first = combineHalves(grids[0], grids[1], columnGap, rowGap);
        if (!first)
            return QStringLiteral("2 layouts that are not equal halves side by side or one above the other");
    } else if (element.layoutCount == 4) {
        // Four quarters: the upper two side by side, the lower two side by side, then the
        // two halves one above the other, with the same column gap.
        std::sort(grids.begin(), grids.end(),
                  [](const Grid &a, const Grid &b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
        // Both pair merges share unused, so a pair that was joined one above the other with a row
        // gap leaves it non-zero.
        std::int32_t upperGap = 0;
        std::int32_t lowerGap = 0;
        std::int32_t unused = 0;
        const std::optional<Grid> upper = combineHalves(grids[0], grids[1], upperGap, unused);
        const std::optional<Grid> lower = combineHalves(grids[2], grids[3], lowerGap, unused);
        first.reset();
        // Each quarter pair must have merged side by side: a merge one above the other would add
        // rows, so down would no longer match the quarters'. The two column gaps must also agree.
        if (upper && lower && upperGap == lowerGap && unused == 0 && upper->down == grids[0].down
            && lower->down == grids[2].down)
            first = combineHalves(*upper, *lower, unused, rowGap);
        // The final merge must have stacked the halves: side by side would change across. When
        // upper or lower is missing, first is empty, so upper is never dereferenced.
        if (!first || first->across != upper->across)
            return QStringLiteral("4 layouts that are not quarters of one grid");
        columnGap = upperGap;
    }
    // The product is taken in 64 bits; for example, 100 by 100 gives 10000 labels.
    const qint64 labels = qint64(first->across) * first->down;
    if (labels > MaxLabels)
        return QStringLiteral("%1 labels, more than the %2 a page holds").arg(labels).arg(MaxLabels);

    // The text area: the label inset by the margin; on round and elliptical labels the
    // rectangle inscribed in the shape, inset by the margin.
    std::int32_t insetX = margin;
    // The rectangle inscribed in an ellipse leaves (1 - 1/sqrt 2) / 2, about 0.146, of each side
    // outside. A circle 2000 across has an inscribed square of about 1414, which leaves 293 on
    // each side before the margin.
    std::int32_t insetY = margin;
    if (kind != QLatin1StringView("Label-rectangle")) {
        const double outside = (1.0 - 1.0 / std::numbers::sqrt2) / 2.0;
        insetX += std::int32_t(std::lround(width * outside));
        insetY += std::int32_t(std::lround(height * outside));
    }
    // The insets from both sides must leave a positive width and height for text.
    if (2 * qint64(insetX) >= width || 2 * qint64(insetY) >= height)
        return QStringLiteral("the margin leaves no room for text");

    sheet.brand = element.brand;
    sheet.part = element.part;
    sheet.description = element.description;
    sheet.categories = element.categories;
    // A page from width and height has no named paper and is recorded as "Other".
    sheet.paperId = paper ? paper->id : QStringLiteral("Other");
    LabelLayout &layout = sheet.layout;
    // Resetting first means any field not set below takes LabelLayout's defaults, not values left
    // from an earlier use.
    layout = LabelLayout();
    layout.name = element.productName();
    layout.labelWidth = width;
    layout.labelHeight = height;
    layout.horizontalPitch = first->horizontalPitch;
    layout.verticalPitch = first->verticalPitch;
    layout.leftMargin = first->left;
    layout.topMargin = first->top;
    layout.paperSize = paperCodeFor(pageWidth, pageHeight);
    layout.pageWidth = pageWidth;
    layout.pageHeight = pageHeight;
    layout.textTop = insetY;
    layout.textLeft = insetX;
    // The text area is in label coordinates, running from the inset on one side to the size less
    // the inset on the other.
    layout.textBottom = height - insetY;
    layout.textRight = width - insetX;
    layout.numberAcross = first->across;
    layout.numberDown = first->down;
    // Round and elliptical labels both become ellipses, since a circle is an ellipse of equal
    // sides.
    layout.shape = kind == QLatin1StringView("Label-rectangle") ? LabelLayout::ShapeRectangle
                                                                 : LabelLayout::ShapeEllipse;
    layout.decorationKind = 0;
    layout.cornerRadius = cornerRadius;
    layout.columnGap = columnGap;
    layout.rowGap = rowGap;
    // An empty reason means the sheet was filled.
    return {};
}

} // namespace

TemplateFileContents readTemplateFile(const QByteArray &xml, const PaperSizes &papers, SheetSource source,
                                      const QString &origin)
{
    QXmlStreamReader reader(xml);
    // Throws with origin and the reader's current line, so no partial contents are returned.
    const auto fail = [&](const QString &problem) {
        throw QuillaneError(QStringLiteral("%1: line %2: %3").arg(origin).arg(reader.lineNumber()).arg(problem));
    };
    // An empty document, or one that breaks before its first element, fails here.
    if (!reader.readNextStartElement())
        fail(reader.hasError() ? reader.errorString() : QStringLiteral("no elements"));
    if (reader.name() != QLatin1StringView("Glabels-templates"))
        fail(QStringLiteral("not a template file (its first element is <%1>)").arg(reader.name().left(40)));
    std::vector<TemplateElement> elements;
    // Only Template children of the root are read; any other child is skipped whole.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1StringView("Template"))
            elements.push_back(readTemplateElement(reader));
        else
            reader.skipCurrentElement();
    }
    // Reads to the end so that malformed XML after the last template still throws, even though the
    // templates were already gathered.
    while (!reader.atEnd() && !reader.hasError())
        reader.readNext();
    if (reader.hasError())
        fail(reader.errorString());

    TemplateFileContents contents;
    // Lines past INT_MAX are capped to fit the record's int.
    const auto skip = [&](const TemplateElement &element, const QString &reason) {
        contents.skipped.push_back({element.productName(), origin, reason, int(std::min<qint64>(element.line, INT_MAX))});
    };
    QHash<QString, std::size_t> sheetIndex; // product key -> index in contents.templates
    QHash<QString, QString> skippedBases;   // product key -> why it was skipped
    QSet<QString> products;                 // every product given, sheets and equivalents
    std::vector<const TemplateElement *> equivalents;
    // The first pass makes the sheets; equivalents wait until every sheet of the file is known.
    for (const TemplateElement &element : elements) {
        if (!element.equiv.isEmpty()) {
            equivalents.push_back(&element);
            continue;
        }
        const QString key = element.key();
        // Only a sheet that was made blocks a later one of the same product; a skipped one does
        // not, so a later definition is still tried.
        if (products.contains(key)) {
            skip(element, QStringLiteral("defined twice in this file"));
            continue;
        }
        SheetTemplate sheet;
        const QString reason = TemplateMapper(element, papers).map(sheet);
        if (!reason.isEmpty()) {
            skip(element, reason);
            skippedBases.insert(key, reason);
            continue;
        }
        sheet.source = source;
        sheet.origin = origin;
        products.insert(key);
        // The size before push_back is the index of the new sheet.
        sheetIndex.insert(key, contents.templates.size());
        contents.templates.push_back(std::move(sheet));
    }
    // Equivalents name their sheet by part, in the same brand; the sheet may come later
    // in the file, and an equivalent may name another equivalent of it.
    constexpr int MaxChain = 8;
    // Builds the same key as TemplateElement::key, from the brand and the equivalent's target
    // part.
    const auto keyOf = [](const QString &brand, const QString &part) {
        return QString(brand + QLatin1Char('\n') + part).toCaseFolded();
    };
    QHash<QString, const TemplateElement *> equivalentElements;
    // Two equivalents with the same key leave the later one in the hash.
    for (const TemplateElement *element : equivalents)
        equivalentElements.insert(element->key(), element);
    for (const TemplateElement *element : equivalents) {
        const QString key = element->key();
        // The base's name as written, for example "Avery 5160", used only in messages.
        const QString base = element->brand + QLatin1Char(' ') + element->equiv;
        if (element->brand.isEmpty() || element->part.isEmpty()) {
            skip(*element, QStringLiteral("no brand or part"));
            continue;
        }
        // products also holds equivalents added earlier in this loop, so a second equivalent of
        // one product is skipped.
        if (products.contains(key)) {
            skip(*element, QStringLiteral("defined twice in this file"));
            continue;
        }
        QString baseKey = keyOf(element->brand, element->equiv);
        // Take A equiv B, B equiv C, and C a sheet. The search starts at B, finds B among the
        // equivalents, moves to C, and stops because C is in sheetIndex. MaxChain ends a cycle
        // such as B equiv A.
        for (int link = 0; link < MaxChain && !sheetIndex.contains(baseKey) && !skippedBases.contains(baseKey); ++link) {
            const auto next = equivalentElements.constFind(baseKey);
            if (next == equivalentElements.constEnd())
                break;
            baseKey = keyOf((*next)->brand, (*next)->equiv);
        }
        if (const auto found = sheetIndex.constFind(baseKey); found != sheetIndex.constEnd()) {
            // Only the part is stored: an equivalent is always in its sheet's brand.
            contents.templates[*found].equivalents.append(element->part);
            products.insert(key);
        } else if (const auto skipped = skippedBases.constFind(baseKey); skipped != skippedBases.constEnd()) {
            // The base's own skip reason is carried into this one.
            skip(*element, QStringLiteral("the same sheet as %1, which is skipped: %2").arg(base.left(80), *skipped));
        } else {
            // Also reached when the chain has a cycle or is longer than MaxChain.
            skip(*element, QStringLiteral("the same sheet as %1, which this file does not define").arg(base.left(80)));
        }
    }
    return contents;
}
