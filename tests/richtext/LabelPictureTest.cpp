/*
 * Tests LabelPicture and its use inside rich text. It covers the character format that carries a
 * picture through documents, copies and the clipboard, and line heights that grow to fit it. It
 * also covers painting at the picture's place and size at several resolutions, smooth shrinking,
 * and one decode shared by many labels. Finally it checks the limits that refuse embedded or file
 * bytes, and that drawings never read files they name. boundsOf and lines inspect results; lines
 * reads the layout left by the last CellPainter call, so it must follow one.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>

#include "FolderOpenWatch.h"
#include "PictureSamples.h"
#include "platform/QuillaneError.h"
#include "richtext/CellPainter.h"
#include "richtext/LabelPicture.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"

namespace {

// The smallest rectangle holding the pixels close to the colour.
QRect boundsOf(const QImage &image, QColor colour)
{
    // A null QRect united with a pixel becomes that pixel, so the result stays empty when no pixel
    // matches.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel within 39 of the colour counts, so edge pixels blended by scaling still
            // belong to the shape.
            if (qAbs(pixel.red() - colour.red()) < 40 && qAbs(pixel.green() - colour.green()) < 40
                && qAbs(pixel.blue() - colour.blue()) < 40)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

int lines(const RichText &text)
{
    int count = 0;
    // Sums the lines of every block as laid out by the last call that formatted the text.
    for (QTextBlock block = text.document().begin(); block.isValid(); block = block.next())
        count += block.layout()->lineCount();
    return count;
}

} // namespace

TEST(LabelPicture, FormatKeepsEveryPartAndOnlyPicturesHaveOne)
{
    // A 30 by 20 pixel JPEG shown at 1000 by 700 twips.
    const LabelPicture jpeg =
        PictureSamples::picture(PictureSamples::jpeg(QSize(30, 20), Qt::blue), 1000, 700);
    ASSERT_TRUE(jpeg.isValid());
    EXPECT_EQ(jpeg.encoding, LabelPicture::Encoding::Jpeg);
    EXPECT_EQ(jpeg.pixelSize, QSize(30, 20));
    // Turning the picture into a character format and back gives an equal picture.
    EXPECT_EQ(LabelPictures::fromFormat(LabelPictures::format(jpeg)), jpeg);

    const RichText text = PictureSamples::textWith(QStringLiteral("a"), jpeg, QStringLiteral("b"));
    const RichText copy(text); // a copy lays out and paints the same
    // The copy is const; the cast only lets a cursor read its formats.
    QTextCursor cursor(const_cast<QTextDocument *>(&copy.document()));
    // A cursor's charFormat is that of the character before it: with 'a' at 0 and the picture at
    // 1, position 2 reads the picture and position 3 reads 'b'.
    cursor.setPosition(2);
    EXPECT_EQ(LabelPictures::fromFormat(cursor.charFormat()), jpeg);
    cursor.setPosition(3);
    EXPECT_FALSE(LabelPictures::fromFormat(cursor.charFormat()));
    EXPECT_EQ(copy.attributes(cursor.charFormat()).pointSize, 10) << "text after the picture keeps its font";
}

TEST(LabelPicture, LinesGrowToFitAPictureAndTheHeightCheckRefusesOneTallerThanTheLabel)
{
    // A label 2 x 1 inches on a 96 dpi screen, as the editor lies over it.
    RichTextEditor editor;
    // 96 ppi at 100 percent zoom with no margins makes the 2 x 1440 by 1440 twip page 192 by 96
    // pixels, the size the widget is given below.
    editor.setScreenPpi(96);
    editor.setPageSizeAndMargins(0, 0, 0, 0, 2 * 1440, 1440);
    editor.setZoom(100);
    editor.resize(2 * 96, 96);
    const QByteArray bytes = PictureSamples::png(QSize(40, 40), Qt::red);
    struct Case
    {
        int heightTwips;
        bool fits;
    };
    // Pictures of 360 and 1300 twips leave room for the descent within one inch; 1440 and 2000 do
    // not.
    for (const Case c : {Case{360, true}, Case{1300, true}, Case{1440, false}, Case{2000, false}}) {
        SCOPED_TRACE(c.heightTwips);
        const RichText text =
            PictureSamples::textWith(QStringLiteral("Logo "), PictureSamples::picture(bytes, 720, c.heightTwips),
                                     QStringLiteral(" Ltd"));
        // One line, as tall as the picture plus the font's descent below the baseline.
        const int height = CellPainter::formattedHeight(text, 2 * 720, RichText::LayoutDpi);
        // lines reads the layout formattedHeight just made; the picture and both words stay on one
        // line.
        EXPECT_EQ(lines(text), 1);
        EXPECT_GE(height, c.heightTwips / 2);
        EXPECT_LE(height, c.heightTwips / 2 + 40);
        // At 96 dpi a 1300-twip picture is about 87 pixels, which with the descent stays within
        // 96; a 1440-twip picture alone is already 96 pixels.
        EXPECT_EQ(CellPainter::formattedHeight(text, 2 * 96, 96) <= 96, c.fits);
        editor.setText(text);
        // The editor's own height check must agree with CellPainter's at the same screen
        // resolution.
        EXPECT_EQ(editor.formattedTextHeight() <= editor.height(), c.fits);
    }
}

TEST(LabelPicture, PaintedIntoItsPlaceAtEveryResolution)
{
    // A red picture of 1 x 0.5 inch first on its line, then a word.
    const LabelPicture picture = PictureSamples::picture(PictureSamples::png(QSize(100, 50), Qt::red), 1440, 720);
    // An empty leading text puts the picture first, so its left edge is the paint origin.
    const RichText text = PictureSamples::textWith(QString(), picture, QStringLiteral(" Quillane"));
    for (const int dpi : {72, 96, 192, 300, 600}) {
        SCOPED_TRACE(dpi);
        // Three by two inches at this dpi, room for the two-inch square painted into it.
        QImage image(3 * dpi, 2 * dpi, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The painter lives in this block so it ends before the pixels are read.
            QPainter painter(&image);
            // Paints at (10, 7) in a two-inch square; the red bounds should start there.
            CellPainter::paint(painter, text, 10, 7, 2 * dpi, 2 * dpi, dpi, CellPainter::ScreenPicture);
        }
        const QRect red = boundsOf(image, Qt::red);
        EXPECT_NEAR(red.left(), 10, 1);
        EXPECT_NEAR(red.top(), 7, 1);
        // One inch wide and half an inch high at every resolution, for example 300 by 150 pixels
        // at 300 dpi.
        EXPECT_NEAR(red.width(), dpi, 1);
        EXPECT_NEAR(red.height(), dpi / 2, 1);
    }
}

TEST(LabelPicture, ShrunkSmoothlyOnScreen)
{
    // Black and white columns a pixel wide, shown at a fifth of their pixels: smooth
    // shrinking averages them to grey, sampling would keep black or white.
    QImage stripes(200, 100, QImage::Format_RGB32);
    // Even columns are black, odd columns white.
    for (int x = 0; x < stripes.width(); ++x) {
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    const LabelPicture picture = LabelPicture::fromImage(stripes);
    ASSERT_TRUE(picture.isValid());
    // The same bytes shown at 600 by 300 twips, which at 96 dpi is 40 by 20 pixels, a fifth of the
    // 200 by 100 source.
    const RichText text = PictureSamples::textWith(QString(), LabelPicture{picture.bytes, picture.encoding,
                                                                            picture.pixelSize, 600, 300},
                                                   QString());
    QImage image(96, 96, QImage::Format_RGB32);
    // By the formula qGray uses, the red fill scores 87, so an unpainted pixel also fails the
    // check below.
    image.fill(Qt::red);
    {
        QPainter painter(&image);
        CellPainter::paint(painter, text, 0, 0, 96, 96, 96, CellPainter::ScreenPicture);
    }
    // Every third column of row 10 inside the 40-pixel-wide picture must be mid grey, neither
    // black nor white.
    for (int x = 2; x < 38; x += 3) {
        const int grey = qGray(image.pixel(x, 10));
        EXPECT_GT(grey, 90) << x;
        EXPECT_LT(grey, 165) << x;
    }
}

TEST(LabelPicture, DecodedOnceForAllTheLabelsThatShowIt)
{
    // The counter is read before the picture is made, so its creation and all the paints are
    // counted.
    const int before = LabelPicture::decodeCount();
    const LabelPicture logo = PictureSamples::picture(PictureSamples::png(QSize(77, 33), QColor(1, 2, 3)), 700, 300);
    const RichText model = PictureSamples::textWith(QStringLiteral("From "), logo, QStringLiteral(" Ltd"));
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    // Thirty copies, each painted at its own resolution, from 96 to 125 dpi.
    for (int label = 0; label < 30; ++label) {
        const RichText copy(model);
        CellPainter::paint(painter, copy, 0, 0, 200, 100, 96 + label, CellPainter::ScreenPicture);
    }
    // Exactly one decode, however many copies and resolutions show the picture.
    EXPECT_EQ(LabelPicture::decodeCount() - before, 1);
}

TEST(LabelPicture, EmbeddedBytesBeyondTheLimitsOrDamagedAreRefused)
{
    const QByteArray png = PictureSamples::png(QSize(40, 20), Qt::green);
    struct Case
    {
        const char *name;
        QByteArray bytes;
        int widthTwips;
        bool taken;
    };
    // Each case is passed with its width in twips and 0 as the third argument, and taken says
    // whether a picture comes back. MaxSide by 1 is taken and MaxSide + 1 refused, so MaxSide
    // itself is allowed; padding by MaxEncodedBytes puts any picture over the byte limit.
    const Case cases[] = {
        {"png", png, 600, true},
        {"jpeg", PictureSamples::jpeg(QSize(40, 20), Qt::green), 600, true},
        {"largest", PictureSamples::png(QSize(LabelPicture::MaxSide, 1), Qt::green), 600, true},
        {"decompression bomb", PictureSamples::pngClaimingSize(png, QSize(100000, 100000)), 600, false},
        {"one pixel too wide", PictureSamples::pngClaimingSize(png, QSize(LabelPicture::MaxSide + 1, 20)), 600, false},
        // Larger than MaxSide is read scaled down, but only when the bytes could hold it.
        {"a camera's size claimed by a small png", PictureSamples::pngClaimingSize(png, QSize(8000, 6000)), 600, false},
        {"a camera's size claimed by a small jpeg",
         PictureSamples::jpegClaimingSize(PictureSamples::jpeg(QSize(40, 20), Qt::green), QSize(16000, 16000)), 600,
         false},
        {"more pixels than any camera takes", PictureSamples::pngClaimingSize(png, QSize(20000, 20000)), 600, false},
        {"a whole decompression bomb", PictureSamples::blackPng(QSize(16000, 16000)), 600, false},
        {"cut short", png.left(png.size() - 20), 600, false},
        {"header only", png.left(40), 600, false},
        {"more than 8 MB", png + QByteArray(LabelPicture::MaxEncodedBytes, 'x'), 600, false},
        {"gif", QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14), 600, false},
        {"empty", QByteArray(), 600, false},
        {"display size beyond 22 inches", png, LabelPicture::MaxDisplayTwips + 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<LabelPicture> picture = LabelPicture::fromEmbeddedBytes(c.bytes, c.widthTwips, 0);
        EXPECT_EQ(picture.has_value(), c.taken);
        if (picture) {
            // A taken picture must also decode, not only pass the checks on its header.
            EXPECT_FALSE(picture->image().isNull());
        }
    }
}

TEST(LabelPicture, FileBytesShowAtTheirOwnResolutionOrAre96DpiAndFitTheLabel)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        int maxWidthTwips;
        QSize pixels;
        QSize twips;
        LabelPicture::Encoding encoding;
    };
    // A PNG with no resolution is read as 96 dpi, so 96 pixels are 1440 twips, while one at 300
    // dpi shows 300 pixels in the same inch. A width limit of 720 twips halves the shown size but
    // keeps the pixels. The SVG's 96 by 48 units become a 300 by 150 PNG shown at 1 by 0.5 inch.
    const Case cases[] = {
        {"png without resolution", PictureSamples::png(QSize(96, 48), Qt::red), 0, {96, 48}, {1440, 720},
         LabelPicture::Encoding::Png},
        {"png at 300 dpi", PictureSamples::png(QSize(300, 150), Qt::red, 300), 0, {300, 150}, {1440, 720},
         LabelPicture::Encoding::Png},
        {"made smaller to fit", PictureSamples::png(QSize(300, 150), Qt::red, 300), 720, {300, 150}, {720, 360},
         LabelPicture::Encoding::Png},
        {"jpeg", PictureSamples::jpeg(QSize(48, 96), Qt::red), 0, {48, 96}, {720, 1440},
         LabelPicture::Encoding::Jpeg},
        {"svg rasterised at 300 dpi",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"48\">"
         "<rect width=\"96\" height=\"48\" fill=\"red\"/></svg>",
         0, {300, 150}, {1440, 720}, LabelPicture::Encoding::Png},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A width limit of 0 leaves the picture at its own size, as the cases with 0 show.
        const LabelPicture picture = LabelPicture::fromFileBytes(c.bytes, QStringLiteral("/x/logo"), QSize(c.maxWidthTwips, 0));
        EXPECT_EQ(picture.pixelSize, c.pixels);
        EXPECT_EQ(QSize(picture.widthTwips, picture.heightTwips), c.twips);
        EXPECT_EQ(picture.encoding, c.encoding);
        // The stored bytes decode to the reported pixel size.
        EXPECT_EQ(picture.image().size(), c.pixels);
    }

    // Bad bytes throw a QuillaneError whose message names the file by its name alone, without the
    // folder.
    const QByteArray png = PictureSamples::png(QSize(40, 20), Qt::green);
    const struct
    {
        QByteArray bytes;
        const char *message;
    } bad[] = {
        {"not a picture", "The file \u201clogo.png\u201d is not a PNG, JPEG or SVG picture."},
        {PictureSamples::pngClaimingSize(png, QSize(9000, 9000)),
         "The picture \u201clogo.png\u201d claims far more pixels than its bytes hold (a damaged file or a "
         "decompression bomb)."},
        {PictureSamples::jpegClaimingSize(PictureSamples::jpeg(QSize(40, 20), Qt::green), QSize(16000, 16000)),
         "The picture \u201clogo.png\u201d claims far more pixels than its bytes hold (a damaged file or a "
         "decompression bomb)."},
        {PictureSamples::pngClaimingSize(png, QSize(30000, 20000)),
         "The picture \u201clogo.png\u201d has more than 268 million pixels."},
        {png.left(60), "The picture \u201clogo.png\u201d is damaged."},
        {PictureSamples::blackPng(QSize(16000, 16000)),
         "The picture \u201clogo.png\u201d claims far more pixels than its bytes hold (a damaged file or a "
         "decompression bomb)."},
        {png + QByteArray(LabelPicture::MaxEncodedBytes, 0), "The picture \u201clogo.png\u201d is larger than 8 MB."},
    };
    for (const auto &b : bad) {
        try {
            // Called without a size limit; every case must throw.
            LabelPicture::fromFileBytes(b.bytes, QStringLiteral("/x/logo.png"));
            // Reached only when nothing was thrown; the first 20 bytes in hex identify the case.
            ADD_FAILURE() << "taken: " << b.bytes.left(20).toHex().toStdString();
        } catch (const QuillaneError &error) {
            // The exact message, curly quotes included, is checked.
            EXPECT_EQ(error.message(), QString::fromUtf8(b.message));
        }
    }
}

TEST(LabelPicture, DrawingsNeverReadWhatTheyNameOutsideThemselves)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Both files hold red, so any red in the drawn picture could only come from reading them.
    const QString png = folder.filePath(QStringLiteral("red.png"));
    const QString css = folder.filePath(QStringLiteral("red.css"));
    {
        QFile file(png);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PictureSamples::png(QSize(20, 20), Qt::red));
    }
    {
        QFile file(css);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("rect { fill: red; }");
    }
    // A blue PNG carried inside the drawing as a data URI, which needs no file.
    const QByteArray embedded = "data:image/png;base64," + PictureSamples::png(QSize(20, 20), Qt::blue).toBase64();
    // The drawing names the stylesheet by a processing instruction and by @import, and the red PNG
    // by plain path and by file URL; only the last image is embedded.
    const QByteArray drawing = "<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/css\" href=\""
        + css.toUtf8() + "\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "width=\"80\" height=\"20\">"
        "<style>@import url(\"" + css.toUtf8() + "\");</style>"
        "<image x=\"0\" y=\"0\" width=\"20\" height=\"20\" xlink:href=\"" + png.toUtf8() + "\"/>"
        "<image x=\"20\" y=\"0\" width=\"20\" height=\"20\" href=\"file://" + png.toUtf8() + "\"/>"
        "<rect x=\"40\" y=\"0\" width=\"20\" height=\"20\" fill=\"white\"/>"
        "<image x=\"60\" y=\"0\" width=\"20\" height=\"20\" xlink:href=\"" + embedded + "\"/></svg>";
    // Started after the files were written, so their own opening for writing is not reported.
    FolderOpenWatch watch(folder.path());
    ASSERT_TRUE(watch.isWatching());
    const LabelPicture picture = LabelPicture::fromFileBytes(drawing, QStringLiteral("drawing.svg"));
    // No file in the folder was opened or read while the drawing was turned into a picture.
    EXPECT_EQ(watch.opened(), QStringList());
    const QImage image = picture.image();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(boundsOf(image, Qt::red).isEmpty()) << "no red from the files";
    EXPECT_FALSE(boundsOf(image, Qt::blue).isEmpty()) << "the embedded picture is drawn";
}

TEST(LabelPicture, CopiedAndPastedThroughTheClipboardAndTypedAfter)
{
    // A 30-pixel red PNG shown at 400 by 400 twips, between two words.
    const LabelPicture logo = PictureSamples::picture(PictureSamples::png(QSize(30, 30), Qt::red), 400, 400);
    RichTextEditor source;
    source.setPageSizeAndMargins(0, 0, 0, 0, 2 * 1440, 1440);
    source.setText(PictureSamples::textWith(QStringLiteral("From "), logo, QStringLiteral(" Ltd")));
    // Selects the whole text, picture included, before copying.
    source.selectAll();
    source.copySelectionToClipboard();

    RichTextEditor target;
    target.setPageSizeAndMargins(0, 0, 0, 0, 2 * 1440, 1440);
    // Pastes into a second editor, then types after what was pasted.
    target.pasteFromClipboard();
    target.insertTextAtCaret(QStringLiteral("!"));
    const RichText pasted = target.text();
    // U+FFFC is the object replacement character that stands in the plain text for the inline
    // picture.
    EXPECT_EQ(pasted.plainText(), QStringLiteral("From \uFFFC Ltd!"));
    QTextCursor cursor(const_cast<QTextDocument *>(&pasted.document()));
    // With 'From ' at 0 to 4 and the picture at 5, only position 6 reads the picture's format, so
    // the '!' typed at the end does not inherit it.
    for (int position = 1; position <= pasted.plainText().size(); ++position) {
        cursor.setPosition(position);
        EXPECT_EQ(LabelPictures::fromFormat(cursor.charFormat()).has_value(), position == 6) << position;
    }
    cursor.setPosition(6);
    // The pasted picture equals the one that was copied.
    EXPECT_EQ(LabelPictures::fromFormat(cursor.charFormat()), logo);
}
