/*
 * Turns a label layout into readable sentences, one for each problem. sheetProblems runs a
 * Checker, which applies each check to both directions of the sheet through a Direction record.
 * That record pairs the words a message needs with the direction's numbers. If any count, size,
 * margin or pitch is invalid, the checks stop before the overlap, paper-edge, text-area and corner
 * checks, which compute with those values. Lengths in messages go through formatLength in the
 * user's unit.
 */
#include "catalog/SheetValidation.h"

#include <QLocale>

#include <algorithm>
#include <utility>

#include "catalog/LabelTextArea.h"

namespace {

// Numbers written as the fields show them: the locale's decimal mark, no grouping.
QString decimal(double value, int decimals)
{
    // A default-constructed QLocale is the application's default locale. Without grouping, 1234.5
    // reads "1234.5" rather than "1,234.5".
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

} // namespace

QString formatLength(std::int64_t thousandths, LengthUnit unit)
{
    // One thousandth of an inch is 0.0254 mm, so 2625 becomes 66.675 and shows as "66.7 mm"; in
    // inches it shows as "2.625 in".
    if (unit == LengthUnit::Millimetres)
        return decimal(double(thousandths) * 0.0254, 1) + QStringLiteral(" mm");
    return decimal(double(thousandths) / 1000.0, 3) + QStringLiteral(" in");
}

namespace {

// One direction of the sheet: across (columns) or down (rows).
struct Direction
{
    const char *count;      // "across", "down"
    const char *size;       // "width", "height"
    const char *pitch;      // "horizontal", "vertical"
    const char *margin;     // "left", "top"
    const char *line;       // "column", "row"
    const char *edge;       // "right", "bottom"
    const char *paperSide;  // "wide", "high"
    // labels is a count; the other numbers are lengths in 1/1000 in, taken from the layout.
    std::int32_t labels;
    std::int32_t labelSize;
    std::int32_t labelPitch;
    std::int32_t labelMargin;
    std::int32_t gap;
    std::int32_t paperSize;
};

QString text(const char *ascii)
{
    return QString::fromLatin1(ascii);
}

class Checker
{
public:
    Checker(const LabelLayout &layout, LengthUnit unit)
        : m_layout(layout)
        , m_unit(unit)
    {
    }

    QStringList run()
    {
        const Direction across{"across", "width", "horizontal", "left", "column", "right", "wide",
                               m_layout.numberAcross, m_layout.labelWidth, m_layout.horizontalPitch,
                               m_layout.leftMargin, m_layout.columnGap, m_layout.pageWidth};
        const Direction down{"down", "height", "vertical", "top", "row", "bottom", "high",
                             m_layout.numberDown, m_layout.labelHeight, m_layout.verticalPitch,
                             m_layout.topMargin, m_layout.rowGap, m_layout.pageHeight};
        bool sizesKnown = true;
        // Each kind of check covers both directions before the next kind runs, so messages come
        // grouped by kind, across before down.
        for (const Direction &d : {across, down}) {
            if (d.paperSize <= 0) {
                add(QStringLiteral("The paper %1 (%2) must be more than zero.").arg(text(d.size), length(d.paperSize)));
                sizesKnown = false;
            }
        }
        for (const Direction &d : {across, down}) {
            if (d.labels <= 0) {
                add(QStringLiteral("There must be at least one label %1 (not %2).").arg(text(d.count)).arg(d.labels));
                sizesKnown = false;
            }
        }
        for (const Direction &d : {across, down}) {
            if (d.labelSize <= 0) {
                add(QStringLiteral("The label %1 (%2) must be more than zero.").arg(text(d.size), length(d.labelSize)));
                sizesKnown = false;
            }
        }
        for (const Direction &d : {across, down}) {
            if (d.labelMargin < 0) {
                add(QStringLiteral("The %1 margin (%2) must not be negative.").arg(text(d.margin), length(d.labelMargin)));
                sizesKnown = false;
            }
        }
        // With one label in a direction its pitch is never used.
        for (const Direction &d : {across, down}) {
            if (d.labels > 1 && d.labelPitch <= 0) {
                add(QStringLiteral("The %1 pitch (%2) must be more than zero.").arg(text(d.pitch), length(d.labelPitch)));
                sizesKnown = false;
            }
        }
        // Too many cells does not clear sizesKnown, so the geometry checks still run after this
        // message.
        if (m_layout.cellCount() > LabelLayout::MaxCells) {
            add(QStringLiteral("The sheet has %1 x %2 = %3 labels; a page can hold at most %4.")
                    .arg(m_layout.numberAcross)
                    .arg(m_layout.numberDown)
                    .arg(m_layout.cellCount())
                    .arg(LabelLayout::MaxCells));
        }
        // Returning here keeps the later arithmetic to positive counts and sizes and margins that
        // are not negative.
        if (!sizesKnown)
            return m_problems;

        for (const Direction &d : {across, down}) {
            // A pitch of 2750 with a 2625 width is fine; a pitch of 2600 would overlap by 25.
            if (d.labels > 1 && d.labelPitch < d.labelSize) {
                const auto [pitch, size] = lengths(d.labelPitch, d.labelSize);
                add(QStringLiteral("The labels overlap: the %1 pitch (%2) is smaller than the label %3 (%4).")
                        .arg(text(d.pitch), pitch, text(d.size), size));
            }
        }
        for (const Direction &d : {across, down}) {
            // The page places the gap before the second half of the columns (rows), so the
            // last one always has it.
            const qint64 far = qint64(d.labelMargin) + qint64(d.labels - 1) * d.labelPitch
                               + std::max<qint64>(0, d.gap) + d.labelSize;
            // A last label ending exactly at the paper's edge passes.
            if (far > d.paperSize) {
                const auto [edge, paper] = lengths(far, d.paperSize);
                add(QStringLiteral("The last %1 runs off the paper: its %2 edge is at %3, the paper is %4 %5.")
                        .arg(text(d.line), text(d.edge), edge, paper, text(d.paperSide)));
            }
        }
        checkTextArea();
        checkCorners();
        return m_problems;
    }

private:
    QString length(qint64 thousandths) const { return formatLength(thousandths, m_unit); }
    // Two lengths compared in a message: with a further decimal where they would read alike.
    std::pair<QString, QString> lengths(qint64 a, qint64 b) const
    {
        QString first = length(a);
        QString second = length(b);
        // Inches already show every thousandth exactly, so only millimetres can read alike. 2600
        // and 2598 both show "66.0 mm" and become "66.04 mm" and "65.99 mm".
        if (a != b && first == second && m_unit == LengthUnit::Millimetres) {
            first = decimal(double(a) * 0.0254, 2) + QStringLiteral(" mm");
            second = decimal(double(b) * 0.0254, 2) + QStringLiteral(" mm");
        }
        return {first, second};
    }
    void add(const QString &problem) { m_problems.append(problem); }

    void checkTextArea()
    {
        const TextInsets insets = textInsets(m_layout);
        // A negative inset means the text area lies partly outside the label, so the room check is
        // skipped.
        if (insets.smallest() < 0) {
            add(QStringLiteral("The text area reaches outside the label (an inset of %1).").arg(length(insets.smallest())));
            return;
        }
        // Width is checked before height, so at most one room message is given.
        const qint64 textWidth = qint64(m_layout.textRight) - m_layout.textLeft;
        const qint64 textHeight = qint64(m_layout.textBottom) - m_layout.textTop;
        if (textWidth <= 0) {
            add(QStringLiteral("The text inset (%1) leaves no room for text on a label %2 wide.")
                    .arg(length(std::max(insets.left, insets.right)), length(m_layout.labelWidth)));
        } else if (textHeight <= 0) {
            add(QStringLiteral("The text inset (%1) leaves no room for text on a label %2 high.")
                    .arg(length(std::max(insets.top, insets.bottom)), length(m_layout.labelHeight)));
        }
    }

    void checkCorners()
    {
        // Ellipse labels get no corner checks.
        if (m_layout.isEllipse())
            return;
        if (m_layout.cornerRadius < 0) {
            add(QStringLiteral("The corner radius (%1) must not be negative.").arg(length(m_layout.cornerRadius)));
            return;
        }
        const std::int32_t smaller = std::min(m_layout.labelWidth, m_layout.labelHeight);
        // The radius is doubled in 64 bits. On a 2625 x 1000 label a radius of 500 passes and 501
        // fails, since 1002 > 1000.
        if (2 * qint64(m_layout.cornerRadius) > smaller) {
            add(QStringLiteral("The corner radius (%1) is more than half the label's smaller side (%2).")
                    .arg(length(m_layout.cornerRadius), length(smaller)));
        }
    }

    const LabelLayout &m_layout;
    LengthUnit m_unit;
    QStringList m_problems;
};

} // namespace

QStringList sheetProblems(const LabelLayout &layout, LengthUnit unit)
{
    // Each call uses a new Checker; an empty list means no problem was found.
    return Checker(layout, unit).run();
}
