#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <QDateTime>
#include <QImage>

#include <memory>
#include <vector>

#include "page/LabelLayout.h"

// A 3 x 10 sheet of 2 5/8" x 1" labels on a Letter page.
LabelLayout thirtyLabelLayout();

// The button the next label selection is answered with.
enum class LabelSelectionAnswer { Print, Cancel };
// Queues the answer to the next label selection, pressed as the user presses it: Print with
// the labels the dialog offers chosen, or Cancel. Another dialog in its place fails the test.
void answerLabelSelection(LabelSelectionAnswer answer);

// A paint device that keeps every text item drawn on it with its device position
// (the baseline origin of the item), page by page.
class RecordingDevice final : public QPaintDevice
{
public:
    struct TextItem
    {
        int page = 0;
        QPointF origin;
        QString text;
    };

    RecordingDevice(int dpiX, int dpiY);
    ~RecordingDevice() override;

    QPaintEngine *paintEngine() const override;
    int metric(PaintDeviceMetric metric) const override;

    std::vector<TextItem> items;
    int page = 1;
    // Pages the print loop asked for; false refuses them.
    bool acceptNewPage = true;
    bool newPage();

private:
    class Engine;
    int m_dpiX;
    int m_dpiY;
    std::unique_ptr<Engine> m_engine;
};

// A word of a PDF with its box in points, through poppler's pdftotext.
struct PdfWord
{
    int page = 0;
    double xMin = 0;
    double yMin = 0;
    double yMax = 0;
    QString text;
};
std::vector<PdfWord> readWords(const QString &pdf);
// The size of every page of a PDF in points (its MediaBox, as poppler's pdfinfo reads it).
std::vector<QSizeF> pdfPageSizes(const QString &pdf);
// The title in a PDF's properties, as pdfinfo reads it.
QString pdfTitle(const QString &pdf);
// The text of one page of a PDF (pages counted from 1), as pdftotext lays it out.
QString pdfText(const QString &pdf, int page);
// The text of a PDF in reading order with runs of white space made single spaces.
QString pdfPlainText(const QString &pdf);

// A page of a PDF rendered by poppler's pdftoppm in grey, by default without smoothing,
// so a line is a run of pixels of its own colour where it was drawn.
class PdfRaster
{
public:
    // Empty (width 0) when the PDF could not be rendered. Pages are counted from 1;
    // smooth: antialiased, as a screen shows it.
    PdfRaster(const QString &pdf, int dpi, int page = 1, bool smooth = false);
    // The page as an 8-bit grey image.
    QImage image() const;
    int width() const { return m_width; }
    int height() const { return m_height; }
    int dpi() const { return m_dpi; }
    // 0 black to 255 white; white outside the page.
    int grey(int x, int y) const;
    // Darker than the limit: by default black, not one of the greys the rulers and
    // frames are drawn in.
    static constexpr int Black = 32;
    bool dark(int x, int y, int below = Black) const { return grey(x, y) < below; }
    // The column in [from, to] with the most dark pixels between rows top and bottom, or
    // -1 when no column has any.
    int darkestColumn(int from, int to, int top, int bottom, int below = Black) const;
    // The row in [from, to] with the most dark pixels between columns left and right.
    int darkestRow(int from, int to, int left, int right, int below = Black) const;

private:
    int m_dpi;
    int m_width = 0;
    int m_height = 0;
    QByteArray m_pixels;
};

// How two grey images of one sheet differ: the pixels of either for which the other has
// no pixel of a grey within tolerance at most reach pixels away (in x and in y), counted
// both ways, and where the first of them lies. Images of different sizes differ in every
// pixel of the larger.
struct ImageDifference
{
    qint64 unmatched = 0;
    QPoint first{-1, -1};
};
ImageDifference compareGreyImages(const QImage &a, const QImage &b, int tolerance, int reach);
// The number of pixels darker than below.
qint64 darkPixels(const QImage &grey, int below = 128);

// Page page (from 1) of a printed PDF against sheet sheet of a preview, both at dpi:
// the preview's sheet, its dark pixels, how the two differ (compareGreyImages within
// 128 grey levels and one pixel) and the sheet's ink (the sum of its darkness) over the
// page's. Both are smoothed as a screen shows them; the two rasterisers (Qt's and
// poppler's) smooth glyph edges and lines thinner than a pixel a little differently,
// which this much tolerance absorbs, while a label two pixels off its place, missing,
// extra or in another size leaves thousands of pixels unmatched.
struct PaperComparison
{
    QSize size;
    qint64 dark = 0;
    ImageDifference difference;
    double inkRatio = 0;
};
class SheetPreview;
PaperComparison comparePreviewWithPaper(const SheetPreview &preview, int sheet, const QString &pdf, int page,
                                        int dpi);

// True when the cups-pdf queue "PDF" made by scripts/setup.sh --printing exists; its
// files land in $QUILLANE_CUPS_PDF_DIR, by default ~/PDF.
bool cupsPdfQueueExists();
// Waits for the queue to empty and returns the newest PDF it wrote since started, or an
// empty string when none came within a minute.
QString waitForCupsPdf(const QDateTime &started);
// The PDF the queue wrote since started whose text holds mark, or an empty string when
// none came within a minute: other programs may print there at the same time.
QString waitForCupsPdfWith(const QDateTime &started, const QString &mark);
// A word no other print holds: the process and the time.
QString uniqueMark(const QString &prefix);
