#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "PrintTestSupport.h"
#include "barcode/BarcodeEncoder.h"
#include "common/PixelGrid.h"
#include "common/TestSupport.h"
#include "platform/PrinterNudges.h"
#include "printdialogs/LabelSelectionDialog.h"
#include "printdialogs/PrintCommands.h"
#include "printdialogs/PrintCommands.h"
#include "printing/PrintGeometry.h"
#include "richtext/LabelBarcode.h"
#include "richtext/RichText.h"
#include "page/LabelPage.h"

namespace {

// What the print is checked for.
enum class Check {
    Decode,   // zbarimg reads the data back
    Bars,     // a 4-state or height-modulated code: the printed bar sequence is compared
};

struct PrintedBarcode
{
    BarcodeKind kind;
    const char *data;
    int moduleWidth;       // thousandths of an inch; 0 standard
    int height;            // thousandths of an inch; 0 standard
    Check check;
    const char *decoded;   // zbarimg's "type:data" for Check::Decode
};

// One label each, in label order. Debian's zbar (0.23.92) reads neither Data Matrix (it has
// no decoder for it) nor PDF417 (built without its unfinished decoder: -Spdf417.enable is
// refused): those two are checked on the painter's pixels alone (barcode_tests). The
// Deutsche Post codes are Interleaved 2 of 5 with their check digit.
const PrintedBarcode Barcodes[] = {
    {BarcodeKind::QrCode, "QUILLANE-QR-42", 0, 0, Check::Decode, "QR-Code:QUILLANE-QR-42"},
    {BarcodeKind::Code128, "Quillane-128", 0, 400, Check::Decode, "CODE-128:Quillane-128"},
    {BarcodeKind::Code39, "QL-39", 0, 400, Check::Decode, "CODE-39:QL-39"},
    {BarcodeKind::Ean13, "400638133393", 0, 500, Check::Decode, "EAN-13:4006381333931"},
    {BarcodeKind::UpcA, "72527273070", 0, 500, Check::Decode, "UPC-A:725272730706"},
    {BarcodeKind::Itf14, "9889876543210", 16, 400, Check::Decode, "I2/5:98898765432106"},
    {BarcodeKind::Leitcode, "3531510900123", 0, 400, Check::Decode, "I2/5:35315109001238"},
    {BarcodeKind::Identcode, "39601313414", 0, 400, Check::Decode, "I2/5:396013134140"},
    {BarcodeKind::IntelligentMail, "01234567094987654321-01234567891", 0, 0, Check::Bars, nullptr},
    {BarcodeKind::RoyalMail4State, "ROI3JAS", 0, 0, Check::Bars, nullptr},
    {BarcodeKind::Mailmark, "1100000000000XY11     ", 0, 0, Check::Bars, nullptr},
    {BarcodeKind::AustraliaPost, "96184209", 0, 0, Check::Bars, nullptr},
    {BarcodeKind::Kix, "2500GG30250", 0, 0, Check::Bars, nullptr},
    {BarcodeKind::JapanPost, "15400233-16-4-205", 0, 0, Check::Bars, nullptr},
    {BarcodeKind::Postnet, "12345", 0, 0, Check::Bars, nullptr},
};
constexpr int BarcodeCount = int(std::size(Barcodes));
// Two labels of text after the barcodes; the second holds the mark that finds the print.
constexpr int TextLabel = BarcodeCount + 1;
constexpr int MarkLabel = BarcodeCount + 2;

// 1" x 4" address labels, 2 across and 10 down on Letter: room for an Intelligent Mail
// barcode at its standard size.
LabelLayout wideLabelLayout()
{
    LabelLayout l;
    l.name = QStringLiteral("Wide");
    l.labelWidth = 4000;
    l.labelHeight = 1000;
    l.horizontalPitch = 4150;
    l.verticalPitch = 1000;
    l.leftMargin = 156;
    l.topMargin = 500;
    l.pageWidth = 8500;
    l.pageHeight = 11000;
    l.textTop = 50;
    l.textLeft = 50;
    l.textBottom = 950;
    l.textRight = 3950;
    l.numberAcross = 2;
    l.numberDown = 10;
    return l;
}

Barcode barcodeOf(const PrintedBarcode &printed)
{
    Barcode barcode;
    barcode.kind = printed.kind;
    barcode.data = QString::fromUtf8(printed.data);
    barcode.moduleWidth = printed.moduleWidth;
    barcode.height = printed.height;
    barcode.showText = printed.check == Check::Decode;
    return barcode;
}

// The page: a barcode alone in each of the first labels, then a word, then the mark.
void fillPage(LabelPage &page, const QString &mark)
{
    page.applyLayout(wideLabelLayout(), false);
    for (int n = 1; n <= BarcodeCount; ++n) {
        RichText &text = *page.cellText(n);
        text = RichText();
        QTextCursor cursor(&text.document());
        LabelBarcodes::insert(cursor, barcodeOf(Barcodes[n - 1]));
    }
    *page.cellText(TextLabel) = RichText::fromPlainText(QStringLiteral("Nudged"));
    *page.cellText(MarkLabel) = RichText::fromPlainText(mark);
}

struct PrintKey
{
    int dpi;
    PrinterNudges nudges;

    bool operator<(const PrintKey &other) const
    {
        const auto tie = [](const PrintKey &k) {
            return std::tuple(k.dpi, k.nudges.topMarginNudge, k.nudges.leftMarginNudge, k.nudges.verticalSpacing,
                              k.nudges.horizontalSpacing);
        };
        return tie(*this) < tie(other);
    }
};

// The resolution QPrinter::HighResolution gives a CUPS queue, which the program prints at.
constexpr int DefaultDpi = 1200;

// The page printed through Print Page on the cups-pdf queue at a printer resolution (0: the
// printer's own, DefaultDpi) and with the program's nudges; each print is made once for all
// the tests that read it.
QString printedPdf(int dpi, const PrinterNudges &nudges = {})
{
    static std::map<PrintKey, QString> printed;
    const PrintKey key{dpi, nudges};
    if (const auto it = printed.find(key); it != printed.end())
        return it->second;
    LabelPage page;
    const QString mark = uniqueMark(QStringLiteral("Barcodes"));
    fillPage(page, mark);
    QPrinter printer(QPrinterInfo::printerInfo(QStringLiteral("PDF")), QPrinter::HighResolution);
    if (dpi > 0)
        printer.setResolution(dpi);
    ScriptedPrompts::instance().reset();
    answerLabelSelection(LabelSelectionAnswer::Print);
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    const bool ran = runPrintPage(nullptr, page, printer, nudges);
    EXPECT_TRUE(ran);
    EXPECT_EQ(printer.resolution(), dpi > 0 ? dpi : DefaultDpi);
    const QString pdf = ran ? waitForCupsPdfWith(started, mark) : QString();
    printed[key] = pdf;
    return pdf;
}

// Where label n lies on the paper, in pixels at dpi.
QRect labelArea(int n, int dpi, const PrinterNudges &nudges = {})
{
    const LabelLayout layout = wideLabelLayout();
    const PrinterCell cell = determinePrinterCells(layout, nudges, PrinterMetrics{dpi, dpi, 0, 0})[std::size_t(n)];
    return QRect(cell.x, cell.y, layout.labelWidth * dpi / 1000, layout.labelHeight * dpi / 1000);
}

QImage rasterCrop(const PdfRaster &raster, const QRect &area)
{
    QImage image(area.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < area.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < area.width(); ++x)
            line[x] = uchar(raster.grey(area.left() + x, area.top() + y));
    }
    return image;
}

bool isDark(const QImage &image, int x, int y)
{
    return image.constScanLine(y)[x] < 128;
}

// One bar: on paper in pixels, or in zint's drawing in modules.
struct Bar
{
    double left;
    double right;
    double top;
    double bottom;
};

// The printed bars of an image holding one barcode alone: each run of columns with dark
// pixels, from the highest to the lowest of them. ragged counts the columns whose own
// ends differ from their bar's.
std::vector<Bar> printedBars(const QImage &image, int *ragged)
{
    std::vector<Bar> bars;
    *ragged = 0;
    std::vector<std::pair<int, int>> columnEnds;   // per column of the current bar
    const auto close = [&] {
        for (const auto &[top, bottom] : columnEnds)
            *ragged += top != bars.back().top || bottom != bars.back().bottom ? 1 : 0;
        columnEnds.clear();
    };
    for (int x = 0; x < image.width(); ++x) {
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            if (isDark(image, x, y)) {
                top = top < 0 ? y : top;
                bottom = y + 1;
            }
        }
        if (top < 0) {
            if (!columnEnds.empty())
                close();
            continue;
        }
        if (columnEnds.empty()) {
            bars.push_back({double(x), double(x + 1), double(top), double(bottom)});
        } else {
            Bar &bar = bars.back();
            bar.right = x + 1;
            bar.top = std::min(bar.top, double(top));
            bar.bottom = std::max(bar.bottom, double(bottom));
        }
        columnEnds.emplace_back(top, bottom);
    }
    if (!columnEnds.empty())
        close();
    return bars;
}

// The bars of zint's drawing: its rectangles joined where they share columns (a bar may
// be drawn as an ascender, a tracker and a descender).
std::vector<Bar> drawnBars(const BarcodeDrawing &drawing)
{
    std::vector<QRectF> rects = drawing.rectangles;
    std::sort(rects.begin(), rects.end(), [](const QRectF &a, const QRectF &b) { return a.left() < b.left(); });
    std::vector<Bar> bars;
    for (const QRectF &rect : rects) {
        if (!bars.empty() && rect.left() < bars.back().right - 1e-9) {
            Bar &bar = bars.back();
            bar.right = std::max(bar.right, rect.right());
            bar.top = std::min(bar.top, rect.top());
            bar.bottom = std::max(bar.bottom, rect.bottom());
        } else {
            bars.push_back({rect.left(), rect.right(), rect.top(), rect.bottom()});
        }
    }
    return bars;
}

// The bars as letters: F full height, A ascender, D descender, T tracker only (POSTNET's
// tall and short bars read F and D), each judged against the highest and lowest bar ends
// within tolerance.
std::string barSequence(const std::vector<Bar> &bars, double tolerance)
{
    if (bars.empty())
        return {};
    double highest = bars.front().top;
    double lowest = bars.front().bottom;
    for (const Bar &bar : bars) {
        highest = std::min(highest, bar.top);
        lowest = std::max(lowest, bar.bottom);
    }
    std::string sequence;
    for (const Bar &bar : bars) {
        const bool up = bar.top - highest <= tolerance;
        const bool down = lowest - bar.bottom <= tolerance;
        sequence += up && down ? 'F' : up ? 'A' : down ? 'D' : 'T';
    }
    return sequence;
}

// The symbols zbarimg finds in each file, as "type:data", by file path.
std::map<QString, QStringList> zbarDecode(const QStringList &files)
{
    QProcess process;
    process.start(QStringLiteral("zbarimg"), QStringList{QStringLiteral("--xml"), QStringLiteral("--nodbus"),
                                                         QStringLiteral("-Supca.enable")}
                                                 + files);
    process.waitForFinished(120000);
    std::map<QString, QStringList> found;
    QXmlStreamReader xml(process.readAllStandardOutput());
    QString source;
    QString type;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.attributes().value(QLatin1String("href")).toString();
            found[source];
        } else if (xml.name() == QLatin1String("symbol")) {
            type = xml.attributes().value(QLatin1String("type")).toString();
        } else if (xml.name() == QLatin1String("data")) {
            found[source].append(type + QLatin1Char(':') + xml.readElementText());
        }
    }
    return found;
}

class BarcodePrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!cupsPdfQueueExists())
            GTEST_SKIP() << "no CUPS queue named PDF (scripts/setup.sh --printing makes one)";
        ScriptedPrompts::instance().reset();
    }
};

// Printer pixels per module where the page is rasterised at dpi (300 or 600), whatever
// resolution it was printed at: a module is whole 1/300 inch steps.
long printedModule(const Barcode &barcode, int dpi)
{
    return std::lround(effectiveModuleWidth(barcode) * 300 / 1000.0) * (dpi / 300);
}

// The barcodes zbarimg reads of the page printed in pdf, rasterised at dpi, decode back to
// their data.
void expectDecodedAt(const QString &pdf, int dpi)
{
    SCOPED_TRACE("rasterised at " + std::to_string(dpi) + " dpi");
    const PdfRaster raster(pdf, dpi);
    ASSERT_GT(raster.width(), 0) << "pdftoppm could not render the PDF";
    QTemporaryDir dir;
    QStringList files;
    std::map<QString, const PrintedBarcode *> printedIn;
    for (int n = 1; n <= BarcodeCount; ++n) {
        const PrintedBarcode &printed = Barcodes[n - 1];
        if (printed.check != Check::Decode)
            continue;
        const QString file = dir.filePath(QStringLiteral("label-%1.png").arg(n));
        ASSERT_TRUE(rasterCrop(raster, labelArea(n, dpi)).save(file));
        files.append(file);
        printedIn[file] = &printed;
    }
    const std::map<QString, QStringList> decoded = zbarDecode(files);
    for (const auto &[file, printed] : printedIn) {
        SCOPED_TRACE(printed->data);
        const auto it = decoded.find(file);
        ASSERT_NE(it, decoded.end()) << "zbarimg did not read " << file.toStdString();
        EXPECT_EQ(it->second.join(QLatin1Char(' ')).toStdString(), printed->decoded);
    }
}

// The postal 4-state codes and POSTNET of the page printed in pdf, rasterised at dpi: the
// bars read from the raster, full, ascender, descender or tracker, are zint's bars in
// order. Every bar and every gap is its modules times printedModule pixels, so no bar is a
// pixel wider than its neighbours: the pitch postal scanners measure is even all along.
void expectBarsWithoutJitterAt(const QString &pdf, int dpi)
{
    SCOPED_TRACE("rasterised at " + std::to_string(dpi) + " dpi");
    const PdfRaster raster(pdf, dpi);
    ASSERT_GT(raster.width(), 0) << "pdftoppm could not render the PDF";
    for (int n = 1; n <= BarcodeCount; ++n) {
        const PrintedBarcode &printed = Barcodes[n - 1];
        if (printed.check != Check::Bars)
            continue;
        SCOPED_TRACE(printed.data);
        const Barcode barcode = barcodeOf(printed);
        const BarcodeEncoding encoding = encodeBarcode(barcode);
        ASSERT_TRUE(encoding.isValid());
        const std::vector<Bar> drawn = drawnBars(encoding.drawing);
        int ragged = 0;
        const std::vector<Bar> bars = printedBars(rasterCrop(raster, labelArea(n, dpi)), &ragged);
        EXPECT_EQ(ragged, 0) << "bars whose columns end at different heights";
        EXPECT_EQ(barSequence(bars, 1), barSequence(drawn, 1e-6));
        ASSERT_EQ(bars.size(), drawn.size());
        const long module = printedModule(barcode, dpi);
        for (std::size_t i = 0; i < bars.size(); ++i) {
            SCOPED_TRACE("bar " + std::to_string(i));
            EXPECT_EQ(bars[i].right - bars[i].left, std::lround(drawn[i].right - drawn[i].left) * module);
            if (i > 0) {
                EXPECT_EQ(bars[i].left - bars[i - 1].right, std::lround(drawn[i].left - drawn[i - 1].right) * module);
            }
        }
    }
}

bool zbarMissing()
{
    return QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty();
}

// Each barcode printed through Print Page on the cups-pdf queue at 300 and 600 dpi and
// rasterised at the same resolution decodes back to its data.
TEST_F(BarcodePrint, PrintedBarcodesDecodeToTheirData)
{
    if (zbarMissing())
        GTEST_SKIP() << "zbarimg missing (zbar-tools, installed by scripts/setup.sh)";
    for (const int dpi : {300, 600}) {
        SCOPED_TRACE("printed at " + std::to_string(dpi) + " dpi");
        const QString pdf = printedPdf(dpi);
        ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue";
        expectDecodedAt(pdf, dpi);
    }
}

// The postal codes printed at 300 and 600 dpi and rasterised at the same resolution print
// as zint draws them, without jitter.
TEST_F(BarcodePrint, FourStateBarsPrintAsZintDrawsThemWithoutJitter)
{
    for (const int dpi : {300, 600}) {
        SCOPED_TRACE("printed at " + std::to_string(dpi) + " dpi");
        const QString pdf = printedPdf(dpi);
        ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue";
        expectBarsWithoutJitterAt(pdf, dpi);
    }
}

// The program prints at the queue's own resolution, 1200 dpi, while a laser or inkjet
// printer rasterises the page at 300 or 600 dpi: modules of whole 1/300 inch steps keep
// every bar and gap as wide as its like at both, and every code still reads.
TEST_F(BarcodePrint, PrintedAtTheQueuesResolutionBarsKeepTheirWidthsAt300And600Dpi)
{
    const QString pdf = printedPdf(0);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue";
    for (const int dpi : {300, 600}) {
        expectBarsWithoutJitterAt(pdf, dpi);
        if (!zbarMissing())
            expectDecodedAt(pdf, dpi);
    }
}

// The printer nudges move the barcodes exactly as they move the labels' text: both by
// the label's nudged place, to the printer pixel.
TEST_F(BarcodePrint, NudgesMoveBarcodesAsTheyMoveText)
{
    const int dpi = 300;
    const PrinterNudges nudges{20, -15, 6, 4};
    const QString plainPdf = printedPdf(dpi);
    const QString nudgedPdf = printedPdf(dpi, nudges);
    ASSERT_FALSE(plainPdf.isEmpty() || nudgedPdf.isEmpty()) << "no PDF from the queue";
    const PdfRaster plain(plainPdf, dpi);
    const PdfRaster nudged(nudgedPdf, dpi);
    ASSERT_GT(plain.width(), 0);
    ASSERT_GT(nudged.width(), 0);
    const PrinterMetrics metrics{dpi, dpi, 0, 0};
    const std::vector<CellRect> plainCells = determinePrinterRectangles(wideLabelLayout(), {}, metrics);
    const std::vector<CellRect> nudgedCells = determinePrinterRectangles(wideLabelLayout(), nudges, metrics);
    const auto cellShift = [&](int n) {
        return QPoint(nudgedCells[std::size_t(n)].left - plainCells[std::size_t(n)].left,
                      nudgedCells[std::size_t(n)].top - plainCells[std::size_t(n)].top);
    };

    for (int n = 1; n <= BarcodeCount; ++n) {
        SCOPED_TRACE(Barcodes[n - 1].data);
        const QRect plainArea = labelArea(n, dpi);
        const QRect nudgedArea = labelArea(n, dpi, nudges);
        const QRect before = PixelGrid::darkBounds(rasterCrop(plain, plainArea)).translated(plainArea.topLeft());
        const QRect after = PixelGrid::darkBounds(rasterCrop(nudged, nudgedArea)).translated(nudgedArea.topLeft());
        ASSERT_FALSE(before.isEmpty());
        EXPECT_NE(cellShift(n), QPoint(0, 0));
        EXPECT_EQ(after.topLeft() - before.topLeft(), cellShift(n));
        EXPECT_EQ(after.size(), before.size());
    }

    const auto wordAt = [](const QString &pdf) -> std::optional<PdfWord> {
        for (const PdfWord &word : readWords(pdf)) {
            if (word.text == QStringLiteral("Nudged"))
                return word;
        }
        return std::nullopt;
    };
    const std::optional<PdfWord> textBefore = wordAt(plainPdf);
    const std::optional<PdfWord> textAfter = wordAt(nudgedPdf);
    ASSERT_TRUE(textBefore && textAfter);
    const double pixel = 72.0 / dpi;
    EXPECT_NEAR(textAfter->xMin - textBefore->xMin, cellShift(TextLabel).x() * pixel, pixel);
    EXPECT_NEAR(textAfter->yMin - textBefore->yMin, cellShift(TextLabel).y() * pixel, pixel);
}

} // namespace
