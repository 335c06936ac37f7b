#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

#include "barcode/BarcodeEncoder.h"
#include "barcode/BarcodePainter.h"
#include "common/PixelGrid.h"
#include "richtext/LabelBarcode.h"
#include "richtext/LabelPicture.h"

namespace {

// The picture a page file keeps beside each barcode, for readers that know pictures only,
// is drawn as a printer would draw it at 300 dpi: each module whole pixels (round(module
// width x 300)), the picture as large as the symbol so no quiet zone is cut, shown at the
// barcode's size on paper. Modules of 6.9 and 3.9 pixels round up, 6 and 3 stay.
TEST(LabelBarcodePicture, ModulesAreWholePixelsAndTheSymbolFillsThePicture)
{
    const struct
    {
        BarcodeKind kind;
        const char *data;
        BarcodeRotation rotation;
    } cases[] = {
        {BarcodeKind::IntelligentMail, "01234567094987654321-01234567891", BarcodeRotation::Upright},
        {BarcodeKind::Code128, "Hello", BarcodeRotation::Upright},
        {BarcodeKind::Code128, "Hello", BarcodeRotation::Clockwise90},
        {BarcodeKind::QrCode, "Hello", BarcodeRotation::Upright},
        {BarcodeKind::Pdf417, "Hello, world", BarcodeRotation::Clockwise270},
    };
    for (const auto &sample : cases) {
        SCOPED_TRACE(std::string(sample.data) + " turned " + std::to_string(rotationDegrees(sample.rotation)));
        Barcode barcode;
        barcode.kind = sample.kind;
        barcode.data = QString::fromUtf8(sample.data);
        barcode.showText = false;
        barcode.rotation = sample.rotation;
        const std::optional<BarcodeDrawing> drawing = LabelBarcodes::drawing(barcode);
        const std::optional<LabelPicture> picture = LabelBarcodes::picture(barcode);
        ASSERT_TRUE(drawing && picture);
        EXPECT_EQ(QSize(picture->widthTwips, picture->heightTwips), LabelBarcodes::sizeTwips(barcode));

        const long module = std::lround(effectiveModuleWidth(barcode) * 300 / 1000.0);
        const QSizeF modules = rotatedSize(*drawing, sample.rotation);
        EXPECT_EQ(picture->pixelSize, QSize(int(std::ceil(modules.width() * module - 1e-6)),
                                            int(std::ceil(modules.height() * module - 1e-6))));
        const QImage image =
            picture->image().transformed(QTransform().rotate(-rotationDegrees(sample.rotation)));
        ASSERT_FALSE(image.isNull());

        // A row through the middle of the bars: every bar and gap whole modules, and the
        // quiet zones on both sides as wide as the drawing has them.
        QRectF bars;
        for (const QRectF &rect : drawing->rectangles)
            bars |= rect;
        const double row = std::floor(bars.center().y()) + 0.5;
        const std::vector<PixelGrid::Span> spans = PixelGrid::spansAlong(drawing->rectangles, row);
        const std::vector<PixelGrid::Run> runs = PixelGrid::darkRuns(image, int(row * module));
        ASSERT_EQ(runs.size(), spans.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].length, std::lround((spans[i].to - spans[i].from) * module));
        }
        EXPECT_NEAR(runs.front().start, spans.front().from * module, 1);
        EXPECT_NEAR(image.width() - runs.back().end(), (drawing->size.width() - spans.back().to) * module, 1);
    }
}

} // namespace
