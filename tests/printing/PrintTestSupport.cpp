/*
 * Fixtures and probes for printing tests: a known label layout, a queued answer to the label
 * selection dialog, a paint device that records where text is drawn, and readers of PDFs through
 * poppler's command-line tools. Each poppler reader starts one process, waits with a timeout and
 * parses only its standard output, so a missing tool or unreadable file gives an empty result.
 * PdfRaster decodes pdftoppm's grey output once and answers pixel queries from it.
 * comparePreviewWithPaper runs such a raster and a preview sheet through compareGreyImages,
 * darkPixels and an ink sum. The cups-pdf helpers poll the queue and its output folder for about a
 * minute.
 */
#include "PrintTestSupport.h"

#include "common/TestSupport.h"
#include "printdialogs/LabelSelectionDialog.h"
#include "printing/SheetPreview.h"

#include <QCoreApplication>
#include <QDir>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextItem>
#include <QThread>

#include <cstring>

#include <gtest/gtest.h>

LabelLayout thirtyLabelLayout()
{
    LabelLayout l;
    l.name = QStringLiteral("Thirty");
    // Lengths are in thousandths of an inch: 2625 is the 2 5/8" label width and 8500 the 8.5"
    // Letter width.
    l.labelWidth = 2625;
    l.labelHeight = 1000;
    l.horizontalPitch = 2750;
    l.verticalPitch = 1000;
    l.leftMargin = 188;
    l.topMargin = 500;
    l.pageWidth = 8500;
    l.pageHeight = 11000;
    l.textTop = 50;
    l.textLeft = 100;
    l.textBottom = 950;
    l.textRight = 2575;
    // The grid fits the page: across, 188 + 2 * 2750 + 2625 = 8313 of 8500; down, 500 + 9 * 1000 +
    // 1000 = 10500 of 11000.
    l.numberAcross = 3;
    l.numberDown = 10;
    return l;
}

void answerLabelSelection(LabelSelectionAnswer answer)
{
    // answer is captured by value because the callback runs later, when the next dialog is shown.
    ScriptedPrompts::instance().dialogAnswers.push_back([answer](QDialog &shown) {
        // A different dialog type records a non-fatal test failure and returns Rejected, so the
        // code under test sees a cancel.
        auto *dialog = qobject_cast<LabelSelectionDialog *>(&shown);
        if (dialog == nullptr) {
            ADD_FAILURE() << "not the label selection: " << shown.windowTitle().toStdString();
            return int(QDialog::Rejected);
        }
        if (answer == LabelSelectionAnswer::Print)
            dialog->printChosen();
        else
            dialog->cancel();
        // The result the dialog set through printChosen or cancel is what the shown dialog
        // returns.
        return dialog->result();
    });
}

// Keeps only text: pixmaps, paths and polygons are dropped. It claims every feature so QPainter
// hands operations straight to it.
class RecordingDevice::Engine final : public QPaintEngine
{
public:
    explicit Engine(RecordingDevice &device)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_device(device)
    {
    }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // Tracks the painter's transform so each text origin is recorded in device coordinates, not
    // the painter's logical ones.
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    // Tags the item with the device's current page, which newPage advances.
    void drawTextItem(const QPointF &p, const QTextItem &textItem) override
    {
        m_device.items.push_back({m_device.page, m_transform.map(p), textItem.text()});
    }
    QPaintEngine::Type type() const override { return QPaintEngine::User; }

private:
    RecordingDevice &m_device;
    QTransform m_transform;
};

// The engine holds a reference back to this device; the device owns it through m_engine, so the
// engine never outlives it.
RecordingDevice::RecordingDevice(int dpiX, int dpiY)
    : m_dpiX(dpiX)
    , m_dpiY(dpiY)
    , m_engine(std::make_unique<Engine>(*this))
{
}

RecordingDevice::~RecordingDevice() = default;

QPaintEngine *RecordingDevice::paintEngine() const
{
    return m_engine.get();
}

int RecordingDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    // A Letter page in pixels at the given resolution: at 300 dpi, 8500 * 300 / 1000 = 2550 wide
    // and 11000 * 300 / 1000 = 3300 high.
    case PdmWidth: return 8500 * m_dpiX / 1000;
    case PdmHeight: return 11000 * m_dpiY / 1000;
    case PdmWidthMM: return 216;
    case PdmHeightMM: return 279;
    case PdmDpiX:
    case PdmPhysicalDpiX: return m_dpiX;
    case PdmDpiY:
    case PdmPhysicalDpiY: return m_dpiY;
    case PdmDepth: return 32;
    case PdmNumColors: return INT_MAX;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    }
    // Any metric not listed reports 0.
    return 0;
}

bool RecordingDevice::newPage()
{
    // A refused page leaves page unchanged, so later text stays on the last accepted page.
    if (!acceptNewPage)
        return false;
    ++page;
    return true;
}

std::vector<PdfWord> readWords(const QString &pdf)
{
    QProcess process;
    // With -bbox, pdftotext writes HTML with one word element per word and its box; "-" sends it
    // to standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    std::vector<PdfWord> words;
    // The first alternative matches a page opening so words can be numbered by page; xMax is
    // matched but not captured.
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re"));
    int page = 0;
    auto it = tag.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        // Page numbers start at 1 because page is incremented before that page's first word.
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4)});
    }
    return words;
}

std::vector<QSizeF> pdfPageSizes(const QString &pdf)
{
    QProcess process;
    // Asking for pages 1 through 99999 makes pdfinfo print a size line for each page rather than
    // only the first.
    process.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("99999"), pdf});
    process.waitForFinished(30000);
    static const QRegularExpression line(QStringLiteral(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)"));
    std::vector<QSizeF> sizes;
    for (const QRegularExpressionMatch &m : line.globalMatch(QString::fromUtf8(process.readAllStandardOutput())))
        sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    return sizes;
}

QString pdfTitle(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    process.waitForFinished(30000);
    // Multiline so ^ and $ match one line of pdfinfo's report; an absent Title line gives an empty
    // string.
    static const QRegularExpression title(QStringLiteral(R"(^Title:\s+(.*)$)"), QRegularExpression::MultilineOption);
    return title.match(QString::fromUtf8(process.readAllStandardOutput())).captured(1).trimmed();
}

QString pdfText(const QString &pdf, int page)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                QString::number(page), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfPlainText(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    // simplified() turns line breaks and runs of spaces into single spaces so marks can be
    // searched in one string.
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

PdfRaster::PdfRaster(const QString &pdf, int dpi, int page, bool smooth)
    : m_dpi(dpi)
{
    // The same choice drives both text and vector antialiasing, so either both are smoothed or
    // neither.
    const QString aa = smooth ? QStringLiteral("yes") : QStringLiteral("no");
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                   QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-aa"), aa,
                   QStringLiteral("-aaVector"), aa, pdf});
    process.waitForFinished(60000);
    const QByteArray data = process.readAllStandardOutput();
    // P5 <width> <height> <maxval> then one byte per pixel.
    static const QRegularExpression header(QStringLiteral(R"(^P5\s+(\d+)\s+(\d+)\s+255\s)"));
    // Only the first 64 bytes are read as text; the header is short and the pixel bytes after it
    // are binary. Only a maxval of 255 is accepted, so each pixel is one byte.
    const QRegularExpressionMatch m = header.match(QString::fromLatin1(data.left(64)));
    if (!m.hasMatch())
        return;
    const int width = m.captured(1).toInt();
    const int height = m.captured(2).toInt();
    // The match ends with the single whitespace after 255, so its length is the offset of the
    // first pixel byte.
    const qsizetype start = m.capturedLength(0);
    // Output shorter than width * height leaves the raster empty (width and height 0), as does a
    // header that does not match.
    if (data.size() - start < qint64(width) * height)
        return;
    m_width = width;
    m_height = height;
    m_pixels = data.mid(start, qint64(width) * height);
}

QImage PdfRaster::image() const
{
    QImage image(m_width, m_height, QImage::Format_Grayscale8);
    // Copied row by row because QImage pads each scanline to four bytes: a width of 10 has 12
    // bytes per line.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(image.scanLine(y), m_pixels.constData() + qsizetype(y) * m_width, std::size_t(m_width));
    return image;
}

int PdfRaster::grey(int x, int y) const
{
    // Outside the page counts as white, so dark() is false there and scans may run past the edges.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 255;
    return static_cast<unsigned char>(m_pixels[qsizetype(y) * m_width + x]);
}

// Ranges are inclusive. A strict greater-than keeps the leftmost of equally dark columns, and most
// starting at 0 makes -1 the answer when no pixel is dark.
int PdfRaster::darkestColumn(int from, int to, int top, int bottom, int below) const
{
    int best = -1;
    int most = 0;
    for (int x = from; x <= to; ++x) {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            count += dark(x, y, below) ? 1 : 0;
        if (count > most) {
            most = count;
            best = x;
        }
    }
    return best;
}

// As darkestColumn across rows: the topmost of equal rows wins, and -1 means none is dark.
int PdfRaster::darkestRow(int from, int to, int left, int right, int below) const
{
    int best = -1;
    int most = 0;
    for (int y = from; y <= to; ++y) {
        int count = 0;
        for (int x = left; x <= right; ++x)
            count += dark(x, y, below) ? 1 : 0;
        if (count > most) {
            most = count;
            best = y;
        }
    }
    return best;
}

namespace {

// True when grey image b has a pixel within reach of (x, y) whose grey lies within
// tolerance of value.
bool hasNear(const QImage &b, int x, int y, int value, int tolerance, int reach)
{
    // The window is (2 * reach + 1) squared pixels, clipped at the image edges: reach 1 looks at a
    // 3 x 3 block.
    for (int dy = -reach; dy <= reach; ++dy) {
        const int yy = y + dy;
        if (yy < 0 || yy >= b.height())
            continue;
        const uchar *line = b.constScanLine(yy);
        for (int dx = -reach; dx <= reach; ++dx) {
            const int xx = x + dx;
            if (xx >= 0 && xx < b.width() && std::abs(int(line[xx]) - value) <= tolerance)
                return true;
        }
    }
    return false;
}

void countUnmatched(const QImage &a, const QImage &b, int tolerance, int reach, ImageDifference &difference)
{
    for (int y = 0; y < a.height(); ++y) {
        const uchar *line = a.constScanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            if (hasNear(b, x, y, line[x], tolerance, reach))
                continue;
            // first is set only for the first unmatched pixel overall, so on the second pass it is
            // set only if the first pass found none.
            if (difference.unmatched++ == 0)
                difference.first = QPoint(x, y);
        }
    }
}

} // namespace

ImageDifference compareGreyImages(const QImage &a, const QImage &b, int tolerance, int reach)
{
    ImageDifference difference;
    // Images of different sizes are not compared: 100 x 50 against 100 x 60 gives 6000 unmatched
    // and first stays at (-1, -1).
    if (a.size() != b.size()) {
        difference.unmatched = std::max(qint64(a.width()) * a.height(), qint64(b.width()) * b.height());
        return difference;
    }
    const QImage greyA = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage greyB = b.convertToFormat(QImage::Format_Grayscale8);
    // Checked both ways, so a mark present in only one image is caught whichever image holds it.
    countUnmatched(greyA, greyB, tolerance, reach, difference);
    countUnmatched(greyB, greyA, tolerance, reach, difference);
    return difference;
}

// Strictly darker than below: a grey of exactly 128 is not counted by default.
qint64 darkPixels(const QImage &grey, int below)
{
    const QImage image = grey.convertToFormat(QImage::Format_Grayscale8);
    qint64 count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            count += line[x] < below ? 1 : 0;
    }
    return count;
}

namespace {

// Each pixel adds its darkness, 255 minus its grey: white adds 0 and black 255. It expects 8-bit
// grey scanlines.
qint64 inkOf(const QImage &grey)
{
    qint64 ink = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ink += 255 - line[x];
    }
    return ink;
}

} // namespace

PaperComparison comparePreviewWithPaper(const SheetPreview &preview, int sheet, const QString &pdf, int page,
                                        int dpi)
{
    // A page that cannot be rendered gives a null 0 x 0 image, so the size check counts every
    // pixel of the sheet as unmatched.
    const QImage paper = PdfRaster(pdf, dpi, page, true).image();
    const QImage shown = preview.sheet(sheet, dpi).convertToFormat(QImage::Format_Grayscale8);
    PaperComparison result;
    result.size = shown.size();
    result.dark = darkPixels(shown);
    // Tolerance 128 and reach 1 are the limits the header describes as absorbing the two
    // rasterisers' smoothing.
    result.difference = compareGreyImages(shown, paper, 128, 1);
    const qint64 paperInk = inkOf(paper);
    // A page with no ink, blank or unrendered, gives a ratio of 0 instead of dividing by zero.
    result.inkRatio = paperInk > 0 ? double(inkOf(shown)) / double(paperInk) : 0;
    return result;
}

bool cupsPdfQueueExists()
{
    // A null printer info means no queue of that name is known.
    return !QPrinterInfo::printerInfo(QStringLiteral("PDF")).isNull();
}

QString waitForCupsPdf(const QDateTime &started)
{
    const QString outDir = qEnvironmentVariableIsSet("QUILLANE_CUPS_PDF_DIR")
        ? qEnvironmentVariable("QUILLANE_CUPS_PDF_DIR") : QDir::homePath() + QStringLiteral("/PDF");
    // 600 rounds of a 100 ms sleep, plus each lpstat call, make the wait about a minute.
    for (int i = 0; i < 600; ++i) {
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("PDF")});
        lpstat.waitForFinished(10000);
        // Empty lpstat output means no job is left on the queue, so the newest file should be
        // complete.
        if (lpstat.readAllStandardOutput().trimmed().isEmpty()) {
            // QDir::Time lists the most recently modified file first.
            const QFileInfoList files = QDir(outDir).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
            if (!files.isEmpty() && files.first().lastModified() >= started)
                return files.first().filePath();
        }
        QThread::msleep(100);
    }
    return QString();
}

QString waitForCupsPdfWith(const QDateTime &started, const QString &mark)
{
    const QString outDir = qEnvironmentVariableIsSet("QUILLANE_CUPS_PDF_DIR")
        ? qEnvironmentVariable("QUILLANE_CUPS_PDF_DIR") : QDir::homePath() + QStringLiteral("/PDF");
    for (int i = 0; i < 600; ++i) {
        const QFileInfoList files = QDir(outDir).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        for (const QFileInfo &file : files) {
            // Files come newest first, so the first one older than started ends the search.
            if (file.lastModified() < started)
                break;
            // Each candidate is converted to text; the mark picks out this test's print among
            // others.
            if (pdfPlainText(file.filePath()).contains(mark))
                return file.filePath();
        }
        QThread::msleep(100);
    }
    return QString();
}

QString uniqueMark(const QString &prefix)
{
    // The counter keeps two marks distinct within one millisecond of one process: pid 412 at 9000
    // ms gives T412x9000x1, then T412x9000x2.
    static int count = 0;
    return prefix + QStringLiteral("%1x%2x%3")
                        .arg(QCoreApplication::applicationPid())
                        .arg(QDateTime::currentMSecsSinceEpoch())
                        .arg(++count);
}
