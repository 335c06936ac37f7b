// Photographs as phones take them: larger than LabelPicture::MaxSide, and stored lying on
// their side with an EXIF orientation. From a file, the clipboard and an RTF text alike
// they are kept upright, made smaller to what the label can show.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QTextBlock>

#include "PictureSamples.h"
#include "platform/QuillaneError.h"
#include "richtext/LabelPicture.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "richtext/RtfReader.h"

namespace {

// The size the picture's header gives, as it is stored.
QSize storedSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

bool near(QColor pixel, QColor colour)
{
    return qAbs(pixel.red() - colour.red()) < 60 && qAbs(pixel.green() - colour.green()) < 60
        && qAbs(pixel.blue() - colour.blue()) < 60;
}

// Where the red half of a picture of PictureSamples::halves lies: left, right, top or
// bottom, as it is shown.
QString redSide(const QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    const struct
    {
        const char *side;
        QPoint red;
        QPoint blue;
    } sides[] = {
        {"left", {w / 8, h / 2}, {w - 1 - w / 8, h / 2}},
        {"right", {w - 1 - w / 8, h / 2}, {w / 8, h / 2}},
        {"top", {w / 2, h / 8}, {w / 2, h - 1 - h / 8}},
        {"bottom", {w / 2, h - 1 - h / 8}, {w / 2, h / 8}},
    };
    for (const auto &s : sides) {
        if (near(image.pixelColor(s.red), Qt::red) && near(image.pixelColor(s.blue), Qt::blue))
            return QString::fromLatin1(s.side);
    }
    return QStringLiteral("none");
}

QByteArray hexOf(const QByteArray &bytes)
{
    return bytes.toHex();
}

QList<LabelPicture> photosIn(const RichText &text)
{
    QList<LabelPicture> pictures;
    for (QTextBlock block = text.document().begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (const auto picture = LabelPictures::fromFormat(it.fragment().charFormat()))
                pictures.append(*picture);
        }
    }
    return pictures;
}

} // namespace

// A picture beyond MaxSide is read scaled down to the label's text area at 600 dpi (at
// most MaxSide a side) and kept so, in its own encoding, shown at the size the whole
// picture has. One within the limit keeps its bytes.
TEST(PhonePhoto, LargerThanTheLimitIsKeptAsLargeAsTheLabelCanShow)
{
    const QByteArray photo = PictureSamples::encoded(PictureSamples::halves(QSize(6000, 4000)), "jpeg");
    const QByteArray small = PictureSamples::encoded(PictureSamples::halves(QSize(3000, 2000)), "jpeg");
    const QByteArray banner = PictureSamples::encoded(PictureSamples::halves(QSize(5000, 500)), "png");
    const QSize fourByTwoInches(4 * 1440, 2 * 1440);
    const struct
    {
        const char *name;
        QByteArray bytes;
        QSize label;
        QSize pixels;
        LabelPicture::Encoding encoding;
    } cases[] = {
        {"a 24-megapixel photo on a 4 x 2 inch label: 2400 x 1200 pixels at most", photo, fourByTwoInches,
         {1800, 1200}, LabelPicture::Encoding::Jpeg},
        {"the photo where no label is known: 4096 pixels at most", photo, QSize(), {4096, 2731},
         LabelPicture::Encoding::Jpeg},
        {"a long PNG on a 2 x 1 inch label", banner, QSize(2 * 1440, 1440), {1200, 120}, LabelPicture::Encoding::Png},
        {"within the limit: as it came", small, fourByTwoInches, {3000, 2000}, LabelPicture::Encoding::Jpeg},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LabelPicture picture;
        try {
            picture = LabelPicture::fromFileBytes(c.bytes, QStringLiteral("photo"), c.label);
        } catch (const QuillaneError &error) {
            ADD_FAILURE() << error.message().toStdString();
            continue;
        }
        EXPECT_EQ(picture.pixelSize, c.pixels);
        EXPECT_EQ(picture.encoding, c.encoding);
        const QSize source = storedSize(c.bytes);
        EXPECT_EQ(picture.bytes == c.bytes, c.pixels == source);
        EXPECT_LE(picture.bytes.size(), c.bytes.size());
        const QImage image = picture.image();
        ASSERT_EQ(image.size(), c.pixels);
        EXPECT_EQ(redSide(image), QStringLiteral("left"));
        // Shown as the whole picture would be: 22 inches at most, then fitted to the label.
        EXPECT_EQ(picture.widthTwips, c.label.isValid() ? c.label.width() : LabelPicture::MaxDisplayTwips);
        EXPECT_NEAR(double(picture.heightTwips) / picture.widthTwips, double(source.height()) / source.width(), 0.001);
    }

    // On the clipboard a picture is an image already: it is kept as large as the label
    // can show too.
    const LabelPicture pasted = LabelPicture::fromImage(PictureSamples::halves(QSize(6000, 4000)), fourByTwoInches);
    EXPECT_EQ(pasted.pixelSize, QSize(1800, 1200));
    EXPECT_EQ(redSide(pasted.image()), QStringLiteral("left"));
}

// A JPEG whose EXIF orientation turns or mirrors it is kept upright, its pixels turned, so
// that every program shows it so; other JPEGs keep their bytes.
TEST(PhonePhoto, JpegsAreTurnedUprightByTheirExifOrientation)
{
    const QImage stored = PictureSamples::halves(QSize(80, 40)); // red on the left
    const struct
    {
        int orientation;
        QSize upright;
        const char *red;
    } cases[] = {
        {1, {80, 40}, "left"},   // as stored
        {2, {80, 40}, "right"},  // mirrored
        {3, {80, 40}, "right"},  // half a turn
        {5, {40, 80}, "top"},    // mirrored across the diagonal
        {6, {40, 80}, "top"},    // a quarter clockwise: a phone held upright
        {8, {40, 80}, "bottom"}, // a quarter anticlockwise
    };
    RichTextEditor editor;
    editor.setPageSizeAndMargins(0, 0, 0, 0, 4 * 1440, 4 * 1440);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.orientation);
        const QByteArray bytes = PictureSamples::jpegWithOrientation(stored, c.orientation);
        const LabelPicture inserted = LabelPicture::fromFileBytes(bytes, QStringLiteral("photo.jpg"));
        EXPECT_EQ(inserted.pixelSize, c.upright);
        EXPECT_EQ(QSize(inserted.widthTwips, inserted.heightTwips), c.upright * 15);
        EXPECT_EQ(redSide(inserted.image()), QString::fromLatin1(c.red));
        EXPECT_EQ(inserted.bytes == bytes, c.orientation == 1);

        const QSize goal = c.upright * 10;
        const QList<LabelPicture> read = photosIn(
            RtfReader::read("{\\rtf1 {\\pict\\jpegblip\\picwgoal" + QByteArray::number(goal.width()) + "\\pichgoal"
                            + QByteArray::number(goal.height()) + " " + hexOf(bytes) + "}}"));
        ASSERT_EQ(read.size(), 1);
        EXPECT_EQ(read[0].pixelSize, c.upright);
        EXPECT_EQ(QSize(read[0].widthTwips, read[0].heightTwips), goal);
        EXPECT_EQ(redSide(read[0].image()), QString::fromLatin1(c.red));

        // The clipboard holds the JPEG and the image made of it, lying as stored.
        auto *mime = new QMimeData;
        mime->setData(QStringLiteral("image/jpeg"), bytes);
        mime->setImageData(QImage::fromData(bytes));
        QGuiApplication::clipboard()->setMimeData(mime);
        editor.setText(RichText());
        editor.pasteFromClipboard();
        const QList<LabelPicture> pasted = photosIn(editor.text());
        ASSERT_EQ(pasted.size(), 1);
        EXPECT_EQ(pasted[0].pixelSize, c.upright);
        EXPECT_EQ(redSide(pasted[0].image()), QString::fromLatin1(c.red));
    }
}

// A program that did not turn the photo gave it the display size of the photo lying on its
// side: the upright photo is shown within that size, in its own proportions. A size in the
// upright proportions is kept.
TEST(PhonePhoto, ATurnedPhotoFitsTheSizeAProgramGaveItLyingDown)
{
    const QByteArray bytes = PictureSamples::jpegWithOrientation(PictureSamples::halves(QSize(80, 40)), 6);
    const struct
    {
        QSize goal;
        QSize shown;
    } cases[] = {
        {{1600, 800}, {400, 800}},
        {{800, 1600}, {800, 1600}},
        {{1000, 1000}, {1000, 1000}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.goal.width() << " x " << c.goal.height());
        const QList<LabelPicture> read = photosIn(
            RtfReader::read("{\\rtf1 {\\pict\\jpegblip\\picw80\\pich40\\picwgoal" + QByteArray::number(c.goal.width())
                            + "\\pichgoal" + QByteArray::number(c.goal.height()) + " " + hexOf(bytes) + "}}"));
        ASSERT_EQ(read.size(), 1);
        EXPECT_EQ(QSize(read[0].widthTwips, read[0].heightTwips), c.shown);
    }
}

// An RTF text with a photo larger than the limit keeps it made smaller to MaxSide.
TEST(PhonePhoto, AnRtfTextKeepsALargePhotoMadeSmaller)
{
    const QByteArray photo = PictureSamples::encoded(PictureSamples::halves(QSize(5000, 2500)), "jpeg");
    const QList<LabelPicture> read =
        photosIn(RtfReader::read("{\\rtf1 a{\\pict\\jpegblip\\picwgoal2880\\pichgoal1440 " + hexOf(photo) + "}b}"));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].pixelSize, QSize(4096, 2048));
    EXPECT_EQ(QSize(read[0].widthTwips, read[0].heightTwips), QSize(2880, 1440));
    EXPECT_EQ(redSide(read[0].image()), QStringLiteral("left"));
}
