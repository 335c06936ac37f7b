#include <gtest/gtest.h>

#include <QDateTime>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTextCursor>

#include "PrintTestSupport.h"
#include "printing/CalibrationSheet.h"
#include "printing/PrintPage.h"
#include "printing/SheetPreview.h"
#include "richtext/LabelPicture.h"
#include "richtext/RichText.h"
#include "richtext/RtfReader.h"
#include "page/LabelPage.h"
#include "page/LayoutTable.h"

namespace {

constexpr int Dpi = 150;

// A logo of 120 x 60 pixels: a black frame around a grey field.
LabelPicture framedLogo()
{
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(qRgb(160, 160, 160));
    for (int x = 0; x < 120; ++x) {
        for (int y = 0; y < 60; ++y) {
            if (x < 6 || y < 6 || x >= 114 || y >= 54)
                image.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    return LabelPicture::fromImage(image);
}

// The thirty-label page: every label an address in another face, size or style, label 3
// with a logo, label 5 empty, labels 2 and 7 not chosen; label 1 holds the mark that
// finds the print among the queue's files.
void markLabels(LabelPage &page, const QString &mark)
{
    const char *faces[] = {"Liberation Sans", "Liberation Serif", "Liberation Mono", "DejaVu Sans"};
    for (int n = 1; n <= page.labelsPerPage(); ++n) {
        if (n == 5)
            continue;
        const QByteArray rtf = QByteArrayLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 ") + faces[n % 4]
                               + QByteArrayLiteral(";}}\\f0\\fs") + QByteArray::number(16 + 2 * (n % 6))
                               + (n % 3 == 0 ? QByteArrayLiteral("\\b ") : QByteArrayLiteral(" "))
                               + (n == 1 ? mark.toLatin1() : QByteArrayLiteral("Name ") + QByteArray::number(n))
                               + QByteArrayLiteral("\\par {\\i 12 Example Street}\\par Springfield, ST 0") +
                               QByteArray::number(4000 + n) + '}';
        *page.cellText(n) = RtfReader::read(rtf);
    }
    const LabelPicture logo = framedLogo();
    QTextCursor cursor(&page.cellText(3)->document());
    LabelPictures::insert(cursor, LabelPicture{logo.bytes, logo.encoding, logo.pixelSize, 720, 360});
}

// Labels 2 and 7 left out.
PrintChoice markedChoice()
{
    PrintChoice choice;
    choice.labels.fill(true);
    choice.labels[2] = false;
    choice.labels[7] = false;
    return choice;
}

// One print on the cups-pdf queue and its preview: what the preview dialog shows (copies
// once) and what the print run sends to the printer (copies as sheets).
struct PrintCase
{
    const char *name;
    PrintDocument preview;
    PrintDocument print;
    QString mark;
    // Most difference of the sheet's ink (the sum of its darkness) from the paper's, as
    // a fraction; negative: not compared.
    double inkTolerance;
};

// The sheets as the preview draws them on the printer's metrics, at 150 dpi, against the
// pages the queue wrote, rasterised by poppler at 150 dpi, pixel for pixel. Both are
// smoothed as a screen shows them, and the two rasterisers smooth glyph edges and lines
// thinner than a pixel differently: a pixel of one matches when the other has a pixel at
// most one pixel away whose grey lies within 128 levels (half the range) of it. Ink on
// white, white beside ink and a label two pixels (1/75 inch) off its place stay
// unmatched, so a missing or extra label, a shifted one, another font size or paper all
// fail (leaving out the printable area's offset, or sizing the calibration sheet's fonts
// for the screen, leaves tens of thousands). On text the two agree closely in total ink
// (within 1 %: bold for regular is 20 % more); the calibration sheet's lines, 1/300 inch
// wide, are drawn by poppler a whole pixel dark and by Qt at half strength, so its ink is
// not compared.
TEST(PreviewAndPaper, PreviewSheetsAreThePrintedPagesPixelForPixel)
{
    const QPrinterInfo queue = QPrinterInfo::printerInfo(QStringLiteral("PDF"));
    if (queue.isNull())
        GTEST_SKIP() << "no CUPS queue named PDF (scripts/setup.sh --printing makes one)";

    LayoutTable table;
    const LabelLayout layout = thirtyLabelLayout();
    table.addLayout(layout);
    LabelPage page;
    page.applyLayoutNamed(table, layout.name, false);
    const QString pageMark = uniqueMark(QStringLiteral("Preview"));
    markLabels(page, pageMark);
    PrintChoice choice = markedChoice();
    choice.nudges = {15, -12, 3, 4};
    PrintSource source = PrintSource::fromPage(page, choice);

    LabelLayout calibrated = thirtyLabelLayout();
    calibrated.name = uniqueMark(QStringLiteral("Calibration"));
    const PrinterNudges calibrationNudges{-20, 10, 0, 0};

    const std::vector<PrintCase> cases = {
        {"the page, two copies", pageDocument(source, 1), pageDocument(source, 2), pageMark, 0.01},
        {"the calibration sheet", CalibrationSheet::document(calibrated, calibrationNudges),
         CalibrationSheet::document(calibrated, calibrationNudges), calibrated.name, -1},
    };
    for (const PrintCase &c : cases) {
        SCOPED_TRACE(c.name);
        QPrinter printer(queue, QPrinter::HighResolution);
        const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
        printDocumentOn(printer, c.print);
        const QString pdf = waitForCupsPdfWith(started, c.mark);
        ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue";
        ASSERT_EQ(pdfPageSizes(pdf).size(), std::size_t(c.print.sheets));

        const SheetPreview preview(c.preview, printerMetricsFor(printer, c.preview.paper));
        for (int k = 0; k < c.print.sheets; ++k) {
            SCOPED_TRACE("page " + std::to_string(k + 1));
            const PaperComparison compared = comparePreviewWithPaper(preview, k % preview.sheetCount(), pdf, k + 1, Dpi);
            EXPECT_EQ(compared.size, QSize(1275, 1650));
            EXPECT_GT(compared.dark, 5000) << "the sheet holds its print";
            EXPECT_EQ(compared.difference.unmatched, 0)
                << "first at " << compared.difference.first.x() << "," << compared.difference.first.y();
            if (c.inkTolerance >= 0) {
                EXPECT_NEAR(compared.inkRatio, 1.0, c.inkTolerance);
            }
        }
    }
}

} // namespace
