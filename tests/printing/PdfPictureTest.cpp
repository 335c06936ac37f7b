#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>

#include "PrintTestSupport.h"
#include "printing/PrintGeometry.h"
#include "printing/PrintPage.h"
#include "richtext/LabelPicture.h"
#include "richtext/RichText.h"
#include "page/LabelPage.h"
#include "page/LayoutTable.h"

namespace {

// A logo of 300 x 150 pixels: its left half black, its right half black and white
// columns two pixels wide, which only a print from the picture's own pixels keeps apart
// at 600 dpi.
QImage stripedLogo()
{
    QImage image(300, 150, QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x) {
        const bool black = x < 150 || (x / 2) % 2 == 0;
        for (int y = 0; y < image.height(); ++y)
            image.setPixel(x, y, black ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    return image;
}

// The images of a PDF's first page as pdfimages lists them: width and height in pixels.
std::vector<QSize> pdfImageSizes(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    process.waitForFinished(30000);
    std::vector<QSize> sizes;
    static const QRegularExpression row(QStringLiteral(R"(^\s*1\s+\d+\s+image\s+(\d+)\s+(\d+)\s)"));
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = row.match(line);
        if (m.hasMatch())
            sizes.emplace_back(m.captured(1).toInt(), m.captured(2).toInt());
    }
    return sizes;
}

} // namespace

// A logo of 1 x 0.5 inch printed at 600 dpi: it lies at the label's text rectangle to the
// printer pixel, at its display size, and the PDF holds the logo's own pixels, not a copy
// made for a screen.
TEST(PdfPicture, LogoPrintedAtItsPlaceFromItsOwnPixels)
{
    LayoutTable table;
    table.addLayout(thirtyLabelLayout());
    LabelPage page;
    page.applyLayoutNamed(table, QStringLiteral("Thirty"), false);
    const LabelPicture logo = LabelPicture::fromImage(stripedLogo());
    ASSERT_TRUE(logo.isValid());
    constexpr int Label = 5;
    RichText &text = *page.cellText(Label);
    QTextCursor cursor(&text.document());
    LabelPictures::insert(cursor, LabelPicture{logo.bytes, logo.encoding, logo.pixelSize, 1440, 720});
    cursor.insertText(QStringLiteral(" Logo"), text.defaultCharFormat());
    PrintChoice all;
    all.labels.fill(true);

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
    const QString pdf = dir.filePath(QStringLiteral("logo.pdf"));
    printer.setOutputFileName(pdf);
    printPageOn(printer, PrintSource::fromPage(page, all), 1);

    EXPECT_EQ(pdfImageSizes(pdf), std::vector<QSize>{QSize(300, 150)});

    constexpr int Dpi = 600;
    const PdfRaster raster(pdf, Dpi);
    ASSERT_GT(raster.width(), 0) << "pdftoppm could not render the PDF";
    const CellRect rect = determinePrinterRectangles(thirtyLabelLayout(), {}, PrinterMetrics{Dpi, Dpi, 0, 0})
                              [std::size_t(Label)];
    // The logo's black half: its edges within a printer pixel of the text rectangle's
    // corner, 300 pixels (half an inch) wide and 300 high.
    int left = -1, top = -1, right = -1, bottom = -1;
    for (int y = rect.top - 20; y < rect.top + 400; ++y) {
        for (int x = rect.left - 20; x < rect.left + 290; ++x) {
            if (!raster.dark(x, y))
                continue;
            left = left < 0 ? x : std::min(left, x);
            right = std::max(right, x);
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    EXPECT_NEAR(left, rect.left, 1);
    EXPECT_NEAR(top, rect.top, 1);
    EXPECT_NEAR(bottom - top + 1, 300, 1);
    // The stripes: four printer pixels each, black and white, across the right half.
    const int row = top + 150;
    int edges = 0;
    int longestRun = 0;
    int run = 0;
    for (int x = rect.left + 300 + 2; x < rect.left + 600 - 2; ++x) {
        const bool dark = raster.dark(x, row, 128);
        run = dark == raster.dark(x - 1, row, 128) ? run + 1 : 1;
        longestRun = std::max(longestRun, run);
        if (dark && !raster.dark(x - 1, row, 128))
            ++edges;
    }
    EXPECT_NEAR(edges, 37, 1);
    EXPECT_LE(longestRun, 5);
}
