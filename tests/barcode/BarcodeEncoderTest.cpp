#include <gtest/gtest.h>

#include <QString>

#include <set>

#include "barcode/BarcodeEncoder.h"

namespace {

Barcode barcodeOf(BarcodeKind kind, const QString &data)
{
    Barcode barcode;
    barcode.kind = kind;
    barcode.data = data;
    return barcode;
}

struct ValidCase
{
    BarcodeKind kind;
    const char *data;
    int bars;          // bars of a 4-state or height-modulated code; 0: not counted
    int symbolWidth;   // modules of the bars or cells alone; 0: not checked
    int rows;          // 0: not checked
};

// Sample values with the size each symbology's definition gives them.
const ValidCase ValidCases[] = {
    // 65 bars always.
    {BarcodeKind::IntelligentMail, "01234567094987654321-01234567891", 65, 129, 3},
    // Start, 4 bars per character, 4 for the check character, stop.
    {BarcodeKind::RoyalMail4State, "ROI3JAS", 1 + 7 * 4 + 4 + 1, 0, 3},
    // Barcode C (22 characters, spaces padding the postcode): 66 bars.
    {BarcodeKind::Mailmark, "1100000000000XY11     ", 66, 131, 3},
    // Standard customer barcode with an 8-digit sorting code: 37 bars.
    {BarcodeKind::AustraliaPost, "96184209", 37, 73, 3},
    // 4 bars per character, no start, stop or check.
    {BarcodeKind::Kix, "2500GG30250", 11 * 4, 0, 3},
    // Start 2, 20 characters of 3 bars (padded), check 3, stop 2.
    {BarcodeKind::JapanPost, "15400233-16-4-205", 2 + 20 * 3 + 3 + 2, 133, 3},
    // Interleaved 2 of 5 with 14 digits (check added), wide bars 3 modules: 4 + 7 * 18 + 5.
    {BarcodeKind::Leitcode, "3531510900123", 0, 4 + 7 * 18 + 5, 1},
    // Likewise with 12 digits.
    {BarcodeKind::Identcode, "39601313414", 0, 4 + 6 * 18 + 5, 1},
    // Version 1.
    {BarcodeKind::QrCode, "Hello", 0, 21, 21},
    // 5 data codewords fit the 12 x 12 square.
    {BarcodeKind::DataMatrix, "Hello", 0, 12, 12},
    {BarcodeKind::Pdf417, "Hello, world", 0, 0, 0},
    // Start, 5 characters, check: 11 modules each, stop 13.
    {BarcodeKind::Code128, "Hello", 0, 11 * 7 + 13, 1},
    // Start, 6 characters, stop: 13 modules each less the final gap.
    {BarcodeKind::Code39, "CODE39", 0, 13 * 8 - 1, 1},
    // The check digit added, and given.
    {BarcodeKind::Ean13, "400638133393", 0, 95, 1},
    {BarcodeKind::Ean13, "4006381333931", 0, 95, 1},
    {BarcodeKind::UpcA, "72527273070", 0, 95, 1},
    // 14 digits interleaved: 4 + 7 * 18 + 5.
    {BarcodeKind::Itf14, "9889876543210", 0, 135, 1},
    // Frame bars around 5 digits of 5 bars and a check digit.
    {BarcodeKind::Postnet, "12345", 1 + 6 * 5 + 1, 0, 2},
};

TEST(BarcodeEncoderTest, EveryKindEncodesAKnownValueAtItsDefinedSize)
{
    std::set<BarcodeKind> kindsSeen;
    for (const ValidCase &sample : ValidCases) {
        SCOPED_TRACE(sample.data);
        kindsSeen.insert(sample.kind);
        const BarcodeEncoding encoding = encodeBarcode(barcodeOf(sample.kind, QString::fromUtf8(sample.data)));
        ASSERT_TRUE(encoding.isValid()) << encoding.error.toStdString();
        EXPECT_TRUE(encoding.warning.isEmpty()) << encoding.warning.toStdString();
        const BarcodeDrawing &drawing = encoding.drawing;
        ASSERT_FALSE(drawing.isEmpty());
        if (sample.bars > 0) {
            // A bar may come as several rectangles (ascender, tracker, descender).
            std::set<double> barPositions;
            for (const QRectF &rect : drawing.rectangles)
                barPositions.insert(rect.left());
            EXPECT_EQ(int(barPositions.size()), sample.bars);
        }
        if (sample.symbolWidth > 0) {
            EXPECT_EQ(drawing.symbolWidth, sample.symbolWidth);
        }
        if (sample.rows > 0) {
            EXPECT_EQ(drawing.rows, sample.rows);
        }
        // Every shape lies inside the drawing's size.
        const QRectF area(QPointF(0, 0), drawing.size);
        for (const QRectF &rect : drawing.rectangles)
            EXPECT_TRUE(area.contains(rect)) << rect.x() << "," << rect.y();
    }
    EXPECT_EQ(kindsSeen.size(), barcodeKinds().size()) << "a kind without a sample";
}

TEST(BarcodeEncoderTest, QuietZonesAreKeptAroundTheSymbol)
{
    const struct
    {
        BarcodeKind kind;
        const char *data;
        double left;    // modules of white before the first bar
        double right;   // and after the last
    } cases[] = {
        {BarcodeKind::Code128, "Hello", 10, 10},
        {BarcodeKind::Ean13, "400638133393", 11, 7},
        {BarcodeKind::QrCode, "Hello", 4, 4},
        {BarcodeKind::DataMatrix, "Hello", 1, 1},
    };
    for (const auto &sample : cases) {
        SCOPED_TRACE(sample.data);
        Barcode barcode = barcodeOf(sample.kind, QString::fromUtf8(sample.data));
        barcode.showText = false;
        const BarcodeDrawing drawing = encodeBarcode(barcode).drawing;
        ASSERT_FALSE(drawing.isEmpty());
        QRectF bars;
        for (const QRectF &rect : drawing.rectangles)
            bars |= rect;
        EXPECT_DOUBLE_EQ(bars.left(), sample.left);
        EXPECT_DOUBLE_EQ(drawing.size.width() - bars.right(), sample.right);
    }
}

TEST(BarcodeEncoderTest, BadDataGivesZintsMessageWithoutItsNumber)
{
    const struct
    {
        BarcodeKind kind;
        const char *data;
        const char *message;   // the start of the message
    } cases[] = {
        {BarcodeKind::IntelligentMail, "0123456709498765432A", "Invalid character in data"},
        {BarcodeKind::IntelligentMail, "01234567094987654321-0123456789123", "Input too long"},
        {BarcodeKind::RoyalMail4State, "SW1A 1AA!", "Invalid character in data"},
        {BarcodeKind::Mailmark, "1100000000000XY1", "Invalid postcode"},
        {BarcodeKind::AustraliaPost, "9618420", "Input wrong length"},
        {BarcodeKind::Kix, "2500 GG", "Invalid character in data"},
        {BarcodeKind::JapanPost, "15400233-16-4-205!", "Invalid character in data"},
        {BarcodeKind::Leitcode, "12345678901234", "Input wrong length"},
        {BarcodeKind::Identcode, "3960131341A", "Invalid character in data"},
        {BarcodeKind::QrCode, "", "No input data"},
        {BarcodeKind::Code39, "CODE 39 ~", "Invalid character in data"},
        {BarcodeKind::Ean13, "4006381333932", "Invalid check digit"},
        {BarcodeKind::UpcA, "1234567890123", "Input wrong length"},
        {BarcodeKind::Itf14, "98898765432101", "Input too long"},
        {BarcodeKind::Postnet, "123A5", "Invalid character in data"},
    };
    for (const auto &sample : cases) {
        SCOPED_TRACE(sample.data);
        const BarcodeEncoding encoding = encodeBarcode(barcodeOf(sample.kind, QString::fromUtf8(sample.data)));
        EXPECT_FALSE(encoding.isValid());
        EXPECT_TRUE(encoding.error.startsWith(QString::fromUtf8(sample.message))) << encoding.error.toStdString();
        EXPECT_TRUE(encoding.drawing.isEmpty());
    }
}

// Lists give the tracking code and the ZIP code of an Intelligent Mail barcode as one run
// of digits (a model label's «Tracking»«Zip»), the ZIP+4 often with its dash.
TEST(BarcodeEncoderTest, IntelligentMailTakesTrackingAndZipWithOrWithoutTheirDash)
{
    const struct
    {
        const char *apart;
        const char *together;
    } cases[] = {
        {"01234567094987654321-01234567891", "0123456709498765432101234567891"},
        {"01234567094987654321-012345678", "01234567094987654321012345-678"},
        {"01234567094987654321-01234", "01234567094987654321 01234"},
        {"01234567094987654321", "0123456709-4987654321"},
    };
    for (const auto &sample : cases) {
        SCOPED_TRACE(sample.together);
        const BarcodeEncoding apart = encodeBarcode(barcodeOf(BarcodeKind::IntelligentMail, QString::fromUtf8(sample.apart)));
        const BarcodeEncoding together =
            encodeBarcode(barcodeOf(BarcodeKind::IntelligentMail, QString::fromUtf8(sample.together)));
        ASSERT_TRUE(apart.isValid()) << apart.error.toStdString();
        ASSERT_TRUE(together.isValid()) << together.error.toStdString();
        EXPECT_EQ(together.drawing, apart.drawing);
    }
    // A ZIP code of a length the barcode has no room for is still zint's fault to name.
    const BarcodeEncoding odd =
        encodeBarcode(barcodeOf(BarcodeKind::IntelligentMail, QStringLiteral("01234567094987654321012345")));
    EXPECT_TRUE(odd.error.startsWith(QStringLiteral("Invalid length for ZIP code"))) << odd.error.toStdString();
}

TEST(BarcodeEncoderTest, AnyDataIsSafeForEveryKind)
{
    const QString inputs[] = {
        QString(),
        QString(20000, QLatin1Char('9')),
        QString::fromUtf8("a\0b", 3),
        QString(QChar(0xD800)) + QStringLiteral("x"),   // a lone surrogate
        QStringLiteral("\u00e9\u4e2d\U0001F600"),
    };
    for (const BarcodeKindInfo &info : barcodeKinds()) {
        for (const QString &data : inputs) {
            const BarcodeEncoding encoding = encodeBarcode(barcodeOf(info.kind, data));
            // Either a drawing or a reason, never both, never neither.
            EXPECT_NE(encoding.isValid(), encoding.drawing.isEmpty()) << info.keyword;
        }
    }
}

TEST(BarcodeEncoderTest, NonStandardPostnetLengthIsEncodedWithZintsWarning)
{
    const BarcodeEncoding encoding = encodeBarcode(barcodeOf(BarcodeKind::Postnet, QStringLiteral("123456789012")));
    EXPECT_TRUE(encoding.isValid());
    EXPECT_TRUE(encoding.warning.startsWith(QStringLiteral("Input length is not standard")))
        << encoding.warning.toStdString();
}

TEST(BarcodeEncoderTest, HeightModuleWidthAndTextShapeTheSize)
{
    Barcode barcode = barcodeOf(BarcodeKind::Code128, QStringLiteral("Hello"));
    barcode.height = 500;
    barcode.moduleWidth = 10;
    barcode.showText = false;
    const BarcodeEncoding plain = encodeBarcode(barcode);
    ASSERT_TRUE(plain.isValid());
    EXPECT_TRUE(plain.drawing.texts.empty());
    for (const QRectF &rect : plain.drawing.rectangles)
        EXPECT_NEAR(rect.height(), 50.0, 1e-3);
    // Quiet zones included: 10 + 90 + 10 modules of 10 thousandths.
    EXPECT_NEAR(barcodeSize(barcode, plain.drawing).width(), 1100.0, 1e-3);
    EXPECT_NEAR(barcodeSize(barcode, plain.drawing).height(), 500.0, 1e-3);

    barcode.showText = true;
    const BarcodeEncoding withText = encodeBarcode(barcode);
    ASSERT_EQ(withText.drawing.texts.size(), 1U);
    EXPECT_EQ(withText.drawing.texts.front().text, QStringLiteral("Hello"));
    EXPECT_GT(withText.drawing.size.height(), plain.drawing.size.height());
    EXPECT_EQ(withText.drawing.rectangles, plain.drawing.rectangles);

    barcode.rotation = BarcodeRotation::Clockwise90;
    EXPECT_EQ(barcodeSize(barcode, withText.drawing), (withText.drawing.size * 10).transposed());
}

TEST(BarcodeEncoderTest, KindKeywordsAndRotationsReadBack)
{
    std::set<int> symbologies;
    for (const BarcodeKindInfo &info : barcodeKinds()) {
        EXPECT_EQ(barcodeKindFromKeyword(QString::fromLatin1(info.keyword).toLower()), info.kind);
        EXPECT_EQ(&barcodeKindInfo(info.kind), &info);
        EXPECT_GT(info.moduleWidth, 0);
        symbologies.insert(info.symbology);
    }
    EXPECT_EQ(symbologies.size(), barcodeKinds().size());
    EXPECT_FALSE(barcodeKindFromKeyword(QStringLiteral("EAN")));
    for (const int degrees : {0, 90, 180, 270})
        EXPECT_EQ(rotationDegrees(*rotationFromDegrees(degrees)), degrees);
    EXPECT_FALSE(rotationFromDegrees(45));
}

} // namespace
