#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>

#include <functional>

#include "platform/PrinterNudges.h"
#include "printing/PrintGeometry.h"
#include "printing/PrintPage.h"
#include "page/LabelLayout.h"

class QPainter;
class QPrinter;

// The sheets of a print document drawn on images, as a printer with these metrics prints
// them: the document's own painter runs in the printer's pixels, scaled onto an image of
// the whole paper at the resolution asked for. The image reports the printer's resolution,
// so fonts given in points come out at the printer's size; the preview and the paper come
// from one code path and differ only by the image's coarser pixels.
class SheetPreview
{
public:
    // Drawn on each sheet before the document paints it, in printer pixels from the
    // printable area's corner (the document's own coordinates). Never printed.
    using Overlay = std::function<void(QPainter &, const PrinterMetrics &)>;

    SheetPreview(PrintDocument document, const PrinterMetrics &printer);

    int sheetCount() const { return m_document.sheets; }
    const PrintDocument &document() const { return m_document; }
    const PrinterMetrics &printerMetrics() const { return m_printer; }
    // The paper's size in inches (empty when the layout gives none).
    QSizeF paperInches() const;
    // The paper at dpi pixels per inch, rounded to whole pixels.
    QSize paperPixels(double dpi) const;

    // Sheet index (from 0) on white paper of paperPixels(dpi), the overlay under the
    // print. The document starts at that sheet when it can (PrintDocument::paintFrom);
    // otherwise the sheets before it are painted on a device that keeps nothing. The
    // document stops after it. A null image for a sheet the document does not have, a
    // paper without a size, or an image of more than MostPixels. Throws what the
    // document's painter throws.
    QImage sheet(int index, double dpi, const Overlay &overlay = {}) const;

    static constexpr qint64 MostPixels = 60'000'000;

private:
    PrintDocument m_document;
    PrinterMetrics m_printer;
};

// The metrics a print of the paper has on the printer, which is set up for it as a print
// run sets it up (LayoutPaper::require: the paper, upright; coordinates from the printable
// area). Throws QuillaneError when the printer cannot take the paper.
PrinterMetrics printerMetricsFor(QPrinter &printer, const LabelLayout &paper);

// Sets the printer to write PDF (to the file, when given) at 1200 dpi without margins:
// the paper's corner is the printable area's, so what a PDF shows is the layout itself.
void setUpPdfPrinter(QPrinter &printer, const QString &fileName = QString());

// The outline of every label of the layout where the print with these nudges puts it (the
// construction of the print run and the calibration sheet: determinePrinterCells), in
// thin light lines of one device pixel; ellipses and rounded corners as the layout gives
// them. For the preview only: outlines are never printed.
void paintLabelOutlines(QPainter &painter, const PrinterMetrics &metrics, const LabelLayout &layout,
                        const PrinterNudges &nudges);
