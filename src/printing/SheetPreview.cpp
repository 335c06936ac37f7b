/*
 * Renders one sheet of a PrintDocument as an image by running the document's own paint code. The
 * newPage callback it gives the document moves the painter either onto a device that draws
 * nothing, for earlier sheets, or onto the image, for the wanted sheet. It throws SheetDone to
 * stop the run after that sheet. The file also prepares printers for preview and PDF output and
 * draws the preview-only label outlines in printer pixels.
 */
#include "printing/SheetPreview.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPrinter>

#include <cmath>

#include "platform/LengthConversion.h"
#include "printing/LayoutPaper.h"

namespace {

// Used in dotsPerMeter: 300 dpi / 0.0254 ≈ 11811 dots per metre.
constexpr double MetresPerInch = 0.0254;

// Thrown by the preview's newPage once the sheet it draws is done: ends the document
// early. Not an error, so not derived from std::exception.
struct SheetDone
{
};

// A device of the printer's resolution and size that keeps nothing: the sheets before the
// one shown are painted here, so the document runs through them as it does on paper.
class DiscardingDevice final : public QPaintDevice
{
public:
    explicit DiscardingDevice(const PrinterMetrics &metrics)
        : m_metrics(metrics)
    {
    }

    // The engine is mutable because this override is const but returns a non-const engine.
    QPaintEngine *paintEngine() const override { return &m_engine; }

    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        // Sizes are clamped to at least 1, so the device never reports itself as empty.
        case PdmWidth: return std::max(1, m_metrics.width);
        case PdmHeight: return std::max(1, m_metrics.height);
        // Millimetres are derived from pixels: 2550 px at 300 dpi gives 2550 × 25.4 / 300 = 215.9,
        // truncated to 215. sheet() rejects a zero dpi before it makes this device.
        case PdmWidthMM: return std::max(1, int(m_metrics.width * 25.4 / m_metrics.dpiX));
        case PdmHeightMM: return std::max(1, int(m_metrics.height * 25.4 / m_metrics.dpiY));
        case PdmDpiX:
        case PdmPhysicalDpiX: return m_metrics.dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY: return m_metrics.dpiY;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        // Any metric not listed above reports 0.
        return 0;
    }

private:
    // Takes every drawing (all features, so that the painter never turns text or
    // gradients into something else first) and drops it.
    class Engine final : public QPaintEngine
    {
    public:
        Engine()
            : QPaintEngine(QPaintEngine::AllFeatures)
        {
        }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &, const QTextItem &) override {}
        Type type() const override { return QPaintEngine::User; }
    };

    PrinterMetrics m_metrics;
    mutable Engine m_engine;
};

int dotsPerMeter(int dpi)
{
    // Rounded to the nearest whole dot per metre, because QImage stores an integer.
    return int(std::lround(dpi / MetresPerInch));
}

} // namespace

SheetPreview::SheetPreview(PrintDocument document, const PrinterMetrics &printer)
    : m_document(std::move(document))
    , m_printer(printer)
{
}

QSizeF SheetPreview::paperInches() const
{
    // Page sizes are divided by 1000, so a width of 8500 becomes 8.5 in. A zero or negative size
    // gives an empty size, and callers treat that as "no paper".
    if (m_document.paper.pageWidth <= 0 || m_document.paper.pageHeight <= 0)
        return QSizeF();
    return QSizeF(m_document.paper.pageWidth / 1000.0, m_document.paper.pageHeight / 1000.0);
}

QSize SheetPreview::paperPixels(double dpi) const
{
    const QSizeF inches = paperInches();
    // Written as !(dpi > 0) so that NaN is rejected along with zero and negative values.
    if (inches.isEmpty() || !(dpi > 0))
        return QSize();
    // For example, 8.5 × 11 in at 96 dpi gives 816 × 1056 pixels.
    return QSize(int(std::lround(inches.width() * dpi)), int(std::lround(inches.height() * dpi)));
}

QImage SheetPreview::sheet(int index, double dpi, const Overlay &overlay) const
{
    // An index outside the document, a missing paint function or a zero printer dpi gives a null
    // image, before the dpi is divided by in the scale below.
    if (index < 0 || index >= m_document.sheets || !m_document.paint || m_printer.dpiX <= 0 || m_printer.dpiY <= 0)
        return QImage();
    const QSize size = paperPixels(dpi);
    // The product is taken in 64 bits so a huge size cannot overflow int before it is compared
    // with MostPixels.
    if (size.isEmpty() || qint64(size.width()) * size.height() > MostPixels)
        return QImage();
    QImage image(size, QImage::Format_RGB32);
    // Allocation can still fail for a large image, and that leaves it null.
    if (image.isNull())
        return QImage();
    image.fill(Qt::white);
    // Fonts in points are sized by the device's resolution: the printer's.
    image.setDotsPerMeterX(dotsPerMeter(m_printer.dpiX));
    image.setDotsPerMeterY(dotsPerMeter(m_printer.dpiY));
    DiscardingDevice discarded(m_printer);

    QPainter painter;
    // The number of the sheet the painter is currently on; beginSheet and newPage compare it with
    // index.
    int current = 0;
    // Earlier sheets go to the discarding device. The wanted sheet goes to the image, with printer
    // pixels scaled to image pixels and the origin moved to the printable area. The overlay runs
    // between save and restore, so its pen or transform changes never reach the document's
    // painting.
    const auto beginSheet = [&] {
        if (current != index) {
            painter.begin(&discarded);
            return;
        }
        painter.begin(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // For example, a 600 dpi printer previewed at 100 dpi scales by 1/6, so 600 printer pixels
        // span 100 image pixels.
        painter.scale(dpi / m_printer.dpiX, dpi / m_printer.dpiY);
        // The translation comes after the scale, so the offsets are given in printer pixels.
        painter.translate(m_printer.offsetX, m_printer.offsetY);
        if (overlay) {
            painter.save();
            overlay(painter, m_printer);
            painter.restore();
        }
    };
    // A document that can start part way makes only the sheet shown; another is run
    // through the sheets before it.
    if (m_document.paintFrom)
        current = index;
    // Ends the sheet just drawn. After the wanted sheet it throws to unwind out of the document's
    // loop; otherwise it steps to the next sheet and returns true so the document goes on.
    const auto newPage = [&] {
        painter.end();
        if (current == index)
            throw SheetDone();
        ++current;
        beginSheet();
        return true;
    };
    beginSheet();
    // SheetDone is the normal way out. Any other exception first ends an active painter so the
    // image is released, then passes it on.
    try {
        if (m_document.paintFrom)
            m_document.paintFrom(painter, m_printer, newPage, index);
        else
            m_document.paint(painter, m_printer, newPage);
    } catch (const SheetDone &) {
    } catch (...) {
        if (painter.isActive())
            painter.end();
        throw;
    }
    // A document that returns without another newPage leaves the painter active. One that stops
    // before reaching index returns the image still white.
    if (painter.isActive())
        painter.end();
    return image;
}

PrinterMetrics printerMetricsFor(QPrinter &printer, const LabelLayout &paper)
{
    // Coordinates are given from the printable area, not the paper edge, because full-page mode is
    // turned off.
    LayoutPaper::require(printer, paper);
    printer.setFullPage(false);
    return metricsOf(printer);
}

void setUpPdfPrinter(QPrinter &printer, const QString &fileName)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    // The resolution is fixed at 1200 dpi whatever the printer was set to before.
    printer.setResolution(1200);
    printer.setPageMargins(QMarginsF(), QPageLayout::Inch);
}

void paintLabelOutlines(QPainter &painter, const PrinterMetrics &metrics, const LabelLayout &layout,
                        const PrinterNudges &nudges)
{
    if (metrics.dpiX <= 0 || metrics.dpiY <= 0)
        return;
    // Converted separately per axis, because the printer's x and y resolutions can differ.
    const double width = printerPixels(layout.labelWidth, metrics.dpiX);
    const double height = printerPixels(layout.labelHeight, metrics.dpiY);
    const double radiusX = printerPixels(layout.cornerRadius, metrics.dpiX);
    const double radiusY = printerPixels(layout.cornerRadius, metrics.dpiY);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A cosmetic pen: one pixel of the image whatever its resolution.
    painter.setPen(QPen(QColor(120, 160, 220), 0));
    painter.setBrush(Qt::NoBrush);
    const std::vector<PrinterCell> cells = determinePrinterCells(layout, nudges, metrics);
    for (std::size_t n = 1; n < cells.size(); ++n) {
        const QRectF outline(cells[n].x, cells[n].y, width, height);
        // Ellipse wins over corner radius; a rounded rectangle is drawn only when the radius is
        // above zero.
        if (layout.isEllipse())
            painter.drawEllipse(outline);
        else if (layout.cornerRadius > 0)
            painter.drawRoundedRect(outline, radiusX, radiusY);
        else
            painter.drawRect(outline);
    }
    painter.restore();
}
