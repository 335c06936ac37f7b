/*
 * Puts a layout's paper size on a QPrinter, or gives a readable reason when the printer cannot
 * take it. pageSize turns the layout's thousandths of an inch into a QPageSize. apply checks that
 * size against a native printer's physical limits through problem and prefers the printer's own
 * entry for a standard size. It then sets portrait and the size, and restores the earlier page
 * layout if the printer refuses. apply returns the reason or an empty string; require throws the
 * reason as a QuillaneError.
 */
#include "printing/LayoutPaper.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/QuillaneError.h"
#include "page/LabelLayout.h"

namespace LayoutPaper {

namespace {

constexpr double PointsPerInch = 72.0;
// Printers state their limits in whole points: a page within half a point of one fits.
constexpr double Tolerance = 0.5;

QString inchesToDevicePixels(const QSizeF &points)
{
    return QString::number(points.width() / PointsPerInch, 'g', 6) + QStringLiteral(" x ")
           + QString::number(points.height() / PointsPerInch, 'g', 6) + QStringLiteral(" inches");
}

QSizeF pagePoints(const LabelLayout &layout)
{
    // The layout's sizes are thousandths of an inch: a width of 8500 is 612 points.
    return QSizeF(layout.pageWidth * PointsPerInch / 1000.0, layout.pageHeight * PointsPerInch / 1000.0);
}

QSizeF limitPoints(const QPageSize &limit)
{
    return limit.isValid() ? QSizeF(limit.sizePoints()) : QSizeF();
}

} // namespace

QPageSize pageSize(const LabelLayout &layout)
{
    if (layout.pageWidth <= 0 || layout.pageHeight <= 0)
        return QPageSize();
    // FuzzyMatch lets a size close to a standard one take that size's id instead of Custom.
    return QPageSize(QSizeF(layout.pageWidth / 1000.0, layout.pageHeight / 1000.0), QPageSize::Inch, QString(),
                     QPageSize::FuzzyMatch);
}

QString problem(const QString &printerName, const QString &layoutName, const QSizeF &paper, const QSizeF &smallest,
                const QSizeF &largest)
{
    const QString page = QStringLiteral("The layout \"") + layoutName + QStringLiteral("\" is printed on paper of ")
                         + inchesToDevicePixels(paper);
    // Too large is checked first. An empty limit means the printer states none, and that limit is
    // not checked. Against a largest width of 611.6 points, a 612-point page still fits.
    if (!largest.isEmpty()
        && (paper.width() > largest.width() + Tolerance || paper.height() > largest.height() + Tolerance)) {
        return page + QStringLiteral(", larger than the printer ") + printerName + QStringLiteral(" can take (at most ")
               + inchesToDevicePixels(largest) + QStringLiteral(").");
    }
    if (!smallest.isEmpty()
        && (paper.width() < smallest.width() - Tolerance || paper.height() < smallest.height() - Tolerance)) {
        return page + QStringLiteral(", smaller than the printer ") + printerName
               + QStringLiteral(" can take (at least ") + inchesToDevicePixels(smallest) + QStringLiteral(").");
    }
    return QString();
}

QString apply(QPrinter &printer, const LabelLayout &layout)
{
    QPageSize paper = pageSize(layout);
    // A layout without a page size leaves the printer untouched and is not reported as a problem.
    if (!paper.isValid())
        return QString();
    // Only a native printer has limits to check; other output formats take the size as it is.
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        const QPrinterInfo info(printer);
        if (!info.isNull()) {
            const QString why = problem(printer.printerName(), layout.name, pagePoints(layout),
                                        limitPoints(info.minimumPhysicalPageSize()),
                                        limitPoints(info.maximumPhysicalPageSize()));
            if (!why.isEmpty())
                return why;
            // A printer may list a size under several names (Letter and ANSI A); its
            // dialogs show the one passed here.
            if (paper.id() != QPageSize::Custom) {
                for (const QPageSize &listed : info.supportedPageSizes()) {
                    // Only the entry that carries the standard key for the id is taken, not the
                    // printer's other names for it.
                    if (listed.id() == paper.id() && listed.key() == QPageSize::key(paper.id())) {
                        paper = listed;
                        break;
                    }
                }
            }
        }
    }
    const QPageLayout before = printer.pageLayout();
    printer.setPageOrientation(QPageLayout::Portrait);
    if (!printer.setPageSize(paper)) {
        // Restored so that a refused size leaves the printer as it was, orientation included.
        printer.setPageLayout(before);
        return QStringLiteral("The layout \"") + layout.name + QStringLiteral("\" is printed on paper of ")
               + inchesToDevicePixels(pagePoints(layout)) + QStringLiteral(", which the printer ") + printer.printerName()
               + QStringLiteral(" does not take.");
    }
    return QString();
}

void require(QPrinter &printer, const LabelLayout &layout)
{
    const QString why = apply(printer, layout);
    if (!why.isEmpty())
        throw QuillaneError(why);
}

} // namespace LayoutPaper
