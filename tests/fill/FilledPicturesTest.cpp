#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include "fill/AddressList.h"
#include "fill/FilledSheets.h"
#include "printing/PrintGeometry.h"
#include "richtext/LabelPicture.h"
#include "../printing/PrintTestSupport.h"
#include "LetterPdf.h"
#include "ModelLabel.h"

namespace {

int picturesIn(const RichText &text)
{
    int count = 0;
    for (QTextBlock block = text.document().begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            count += LabelPictures::fromFormat(it.fragment().charFormat()) ? it.fragment().length() : 0;
    }
    return count;
}

} // namespace

// A model label with a logo beside the name: every filled label carries the logo, on
// paper too, and the logo is decoded once for the whole run.
TEST(FilledPictures, EveryLabelPrintsTheModelsLogoDecodedOnce)
{
    // A black square of a quarter inch, in a shade no other test uses, so that it is not
    // in the shared cache yet.
    QImage square(40, 40, QImage::Format_RGB32);
    square.fill(QColor(3, 2, 1));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    square.save(&buffer, "png");

    const int before = LabelPicture::decodeCount();
    const QByteArray model = "{\\pict\\pngblip\\picwgoal360\\pichgoal360 " + png.toHex() + "} <<Name>>\\par <<Street>>";
    QByteArray csv = "Name,Street\n";
    for (int r = 1; r <= 40; ++r)
        csv += "Name" + QByteArray::number(r) + ",Street" + QByteArray::number(r) + '\n';
    const FilledSheets filled =
        FilledSheets::fill(thirtyLabelLayout(), modelLabel(model.constData()), AddressList::read(csv), 1);
    ASSERT_EQ(filled.sheetCount(), 2);
    for (int sheet = 0; sheet < 2; ++sheet) {
        const PageContents contents = filled.sheetAt(sheet);
        for (std::size_t cell = 0; cell < contents.cells.size(); ++cell) {
            SCOPED_TRACE(std::to_string(sheet) + " " + std::to_string(cell));
            const bool filledCell = sheet == 0 || cell < 10;
            EXPECT_EQ(picturesIn(contents.cells[cell]), filledCell ? 1 : 0);
        }
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("filled.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    setUpLetterPdf(printer, pdf);
    filled.print(printer, PrinterNudges{}, 1);
    EXPECT_EQ(LabelPicture::decodeCount() - before, 1);

    constexpr int Dpi = 150;
    const PdfRaster raster(pdf, Dpi);
    ASSERT_GT(raster.width(), 0) << "pdftoppm could not render the PDF";
    // Where the labels were printed, at 600 dpi, seen at 150.
    const std::vector<CellRect> rects =
        determinePrinterRectangles(thirtyLabelLayout(), PrinterNudges{}, PrinterMetrics{600, 600, 0, 0});
    for (int label = 1; label <= 30; ++label) {
        SCOPED_TRACE(label);
        const int left = rects[std::size_t(label)].left * Dpi / 600;
        const int top = rects[std::size_t(label)].top * Dpi / 600;
        // The logo fills a quarter inch square (37.5 pixels) at the text rectangle's corner.
        int dark = 0;
        for (int y = top + 2; y < top + 35; ++y) {
            for (int x = left + 2; x < left + 35; ++x)
                dark += raster.dark(x, y) ? 1 : 0;
        }
        EXPECT_EQ(dark, 33 * 33);
    }
}
