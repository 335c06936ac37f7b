/*
 * Tests that pictures embedded in RTF survive the writer and the reader. PNG and JPEG data are
 * written as hex lines carrying pixel and display sizes, and are read back byte for byte. The
 * forms other writers use are read with their display size in twips. Malformed, oversized or
 * unsupported pictures are dropped while the text around them is still read, and no file named
 * inside the RTF is opened. Each test compares a read document with its expectations through
 * picturesIn, which gives its list of pictures, and wordsOf, which gives its remaining characters.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "FolderOpenWatch.h"
#include "PictureSamples.h"
#include "common/TestSupport.h"
#include "richtext/LabelPicture.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

namespace {

// The pictures of a text in order.
QList<LabelPicture> picturesIn(const RichText &text)
{
    // Collects one entry per picture character, in document order, walking every block and every
    // fragment of each block.
    QList<LabelPicture> pictures;
    for (QTextBlock block = text.document().begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // Fragments whose character format holds no picture, such as plain words, are skipped.
            if (const auto picture = LabelPictures::fromFormat(it.fragment().charFormat())) {
                // A fragment joins neighbouring characters of the same format, so equal pictures
                // side by side share one fragment. Its length counts them: the two equal JPEGs of
                // the first test come out as one fragment of length 2 and are appended twice.
                for (int i = 0; i < it.fragment().length(); ++i)
                    pictures.append(*picture);
            }
        }
    }
    return pictures;
}

// The text without its pictures.
QString wordsOf(const RichText &text)
{
    return text.plainText().remove(QChar::ObjectReplacementCharacter);
}

QByteArray hex(const QByteArray &bytes)
{
    return bytes.toHex();
}

} // namespace

TEST(RtfPicture, WrittenAsBlipsWithSizesAndReadBackByteForByte)
{
    // A 60×30 pixel PNG shown at 1440×720 twips, the sizes the header checked below must carry.
    const LabelPicture png = PictureSamples::picture(PictureSamples::png(QSize(60, 30), Qt::red), 1440, 720);
    const LabelPicture jpeg = PictureSamples::picture(PictureSamples::jpeg(QSize(20, 40), Qt::blue), 300, 600);
    RichText text = PictureSamples::textWith(QStringLiteral("From "), png, QStringLiteral(" Quillane"));
    QTextCursor cursor(&text.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    LabelPictures::insert(cursor, jpeg);
    LabelPictures::insert(cursor, jpeg); // two equal pictures side by side
    cursor.insertText(QStringLiteral("x"), text.defaultCharFormat());

    const QByteArray written = RtfWriter::write(text);
    // The header names the kind, then the pixel size as picw/pich, then the display size as
    // picwgoal/pichgoal, and ends with a newline before the hex data.
    EXPECT_TRUE(written.contains("{\\pict\\pngblip\\picw60\\pich30\\picwgoal1440\\pichgoal720\n"));
    EXPECT_TRUE(written.contains("{\\pict\\jpegblip\\picw20\\pich40\\picwgoal300\\pichgoal600\n"));
    int hexLines = 0;
    for (const QByteArray &line : written.split('\n')) {
        // A line counts as data when decoding and re-encoding it gives it back unchanged, which
        // only a run of lower-case hex digit pairs does. Each such line must hold at most 128
        // characters, and more than three of them show the data is wrapped.
        if (!line.isEmpty() && QByteArray::fromHex(line).toHex() == line) {
            EXPECT_LE(line.size(), 128);
            ++hexLines;
        }
    }
    EXPECT_GT(hexLines, 3);

    const RichText read = RtfReader::read(written);
    // Both the bytes and the sizes must match, and the two equal JPEGs must come back as two
    // pictures.
    EXPECT_EQ(picturesIn(read), (QList<LabelPicture>{png, jpeg, jpeg}));
    EXPECT_EQ(read.plainText(), text.plainText());
    // Writing the read text again must give the same bytes, so reading keeps everything the writer
    // puts out.
    EXPECT_EQ(RtfWriter::write(read), written);
}

TEST(RtfPicture, FormsOtherProgramsWriteGiveTheirDisplaySize)
{
    const QByteArray png = PictureSamples::png(QSize(40, 20), Qt::red);
    const QByteArray jpeg = PictureSamples::jpeg(QSize(40, 20), Qt::red);
    const QByteArray other = PictureSamples::png(QSize(8, 8), Qt::blue);
    struct Case
    {
        const char *name;
        QByteArray rtf;
        QByteArray bytes; // of the one picture read, empty for none
        // Expected display width and height in twips; unused when no picture is read.
        QSize twips;
    };
    // Worked sizes: scaled gives 800 × 50% = 400 wide and 400 × 150% = 600 high. With no goal,
    // 40×20 pixels at 96 dpi give 40 × 1440 / 96 = 600 by 300 twips. With one goal of 1000, the
    // height follows the pixel ratio: 1000 × 20 / 40 = 500. A mislabelled kind is read from what
    // the bytes are, and in the shape case the picture in shppict is kept while nonshppict is
    // ignored.
    const Case cases[] = {
        {"png", "{\\pict\\pngblip\\picw40\\pich20\\picwgoal800\\pichgoal400 " + hex(png) + "}", png, {800, 400}},
        {"jpeg", "{\\pict\\jpegblip\\picw40\\pich20\\picwgoal800\\pichgoal400 " + hex(jpeg) + "}", jpeg, {800, 400}},
        {"scaled", "{\\pict\\pngblip\\picscalex50\\picscaley150\\picwgoal800\\pichgoal400 " + hex(png) + "}", png,
         {400, 600}},
        {"pixel sizes in other units ignored",
         "{\\pict\\pngblip\\picw1411\\pich706\\picwgoal800\\pichgoal400 " + hex(png) + "}", png, {800, 400}},
        {"no goal: pixels at 96 dpi", "{\\pict\\pngblip " + hex(png) + "}", png, {600, 300}},
        {"one goal: the other in proportion", "{\\pict\\pngblip\\picwgoal1000 " + hex(png) + "}", png, {1000, 500}},
        {"kind named wrongly: the bytes decide", "{\\pict\\jpegblip\\picwgoal800\\pichgoal400 " + hex(png) + "}", png,
         {800, 400}},
        {"hex split over lines, upper case",
         "{\\pict\\pngblip\\picwgoal800\\pichgoal400\r\n" + hex(png).toUpper().insert(10, "\r\n ").insert(40, "\n")
             + "\r\n}",
         png, {800, 400}},
        {"shape picture taken, its alternative skipped",
         "{\\*\\shppict{\\pict{\\*\\picprop\\shplid1025{\\sp{\\sn shapeType}{\\sv 75}}}\\picscalex100\\picscaley100"
         "\\picwgoal800\\pichgoal400\\pngblip{\\*\\blipuid 0123456789abcdef0123456789abcdef}" + hex(png) + "}}"
         "{\\nonshppict{\\pict\\picwgoal800\\pichgoal400\\pngblip " + hex(other) + "}}",
         png, {800, 400}},
        {"binary data", "{\\pict\\pngblip\\picwgoal800\\pichgoal400\\bin" + QByteArray::number(png.size()) + " " + png
             + "}", png, {800, 400}},
        {"metafile dropped", "{\\pict\\wmetafile8\\picw1000\\pich500\\picwgoal800\\pichgoal400 010009000003}",
         QByteArray(), {}},
        {"enhanced metafile dropped", "{\\pict\\emfblip\\picwgoal800\\pichgoal400 " + hex(png) + "}", QByteArray(), {}},
        {"mac picture dropped", "{\\pict\\macpict\\picwgoal800\\pichgoal400 00ff00ff}", QByteArray(), {}},
        {"bitmap dropped", "{\\pict\\dibitmap0\\picwgoal800\\pichgoal400 28000000}", QByteArray(), {}},
        {"hidden", "{\\v{\\pict\\pngblip\\picwgoal800\\pichgoal400 " + hex(png) + "}}", QByteArray(), {}},
        {"inside an object", "{\\object{\\*\\objdata 01}{\\result{\\pict\\pngblip " + hex(png) + "}}}", QByteArray(), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each form sits between "a" and "b" in a small document with a font table, so the test
        // sees whether reading a picture disturbs the text on either side.
        const RichText text = RtfReader::read("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 a" + c.rtf + "b\\par}");
        EXPECT_EQ(wordsOf(text), QStringLiteral("ab"));
        const QList<LabelPicture> pictures = picturesIn(text);
        // Empty bytes mark the forms that must be dropped: metafiles, a Mac picture, a
        // device-independent bitmap, hidden text and an object's result.
        if (c.bytes.isEmpty()) {
            EXPECT_TRUE(pictures.isEmpty());
            continue;
        }
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_EQ(pictures[0].bytes, c.bytes);
        // The pixel size always comes from the image data, 40×20 here, whatever picw/pich say.
        EXPECT_EQ(pictures[0].pixelSize, QSize(40, 20));
        EXPECT_EQ(QSize(pictures[0].widthTwips, pictures[0].heightTwips), c.twips);
        // A kept picture becomes exactly one object replacement character between the two letters.
        EXPECT_EQ(text.plainText(), QStringLiteral("a\uFFFCb"));
    }
}

TEST(RtfPicture, HostilePicturesAreDroppedAndTheTextAroundThemRead)
{
    const QByteArray png = PictureSamples::png(QSize(40, 20), Qt::red);
    // Two hex digits make one byte, so 2 × MaxEncodedBytes zero digits after the PNG push the
    // decoded data past MaxEncodedBytes.
    const QByteArray big = "{\\pict\\pngblip\\picwgoal800\\pichgoal400 " + hex(png)
        + QByteArray(2 * LabelPicture::MaxEncodedBytes, '0') + "}";
    struct Case
    {
        const char *name;
        QByteArray rtf;
    };
    // Every case must be dropped whole: a display or scaled size past its limit, hex cut short, of
    // odd length or holding non-hex letters, a PNG whose header claims 100000×100000 pixels, data
    // past MaxEncodedBytes, a \bin length the input cannot supply or no integer can hold, no data
    // at all, or a \pict nested in another.
    const Case cases[] = {
        {"display size too large", "{\\pict\\pngblip\\picwgoal99999999\\pichgoal400 " + hex(png) + "}"},
        {"scaled too large", "{\\pict\\pngblip\\picscalex2000000000\\picwgoal800\\pichgoal400 " + hex(png) + "}"},
        {"cut short", "{\\pict\\pngblip\\picwgoal800\\pichgoal400 " + hex(png).left(hex(png).size() - 40) + "}"},
        {"odd number of hex digits", "{\\pict\\pngblip\\picwgoal800\\pichgoal400 " + hex(png) + "0}"},
        {"not hex", "{\\pict\\pngblip\\picwgoal800\\pichgoal400 " + hex(png).insert(30, "zz") + "}"},
        {"decompression bomb",
         "{\\pict\\pngblip\\picwgoal800\\pichgoal400 " + hex(PictureSamples::pngClaimingSize(png, {100000, 100000}))
             + "}"},
        {"more than 8 MB of hex", big},
        {"more than 8 MB of binary",
         "{\\pict\\pngblip\\bin" + QByteArray::number(LabelPicture::MaxEncodedBytes + 1) + " " + png
             + QByteArray(LabelPicture::MaxEncodedBytes, 'x') + "}"},
        {"binary longer than the file", "{\\pict\\pngblip\\bin2147483647 " + png.left(30) + "}"},
        {"binary number beyond any integer", "{\\pict\\pngblip\\bin99999999999999999999 " + png.left(30) + "}"},
        {"no data", "{\\pict\\pngblip\\picwgoal800\\pichgoal400}"},
        {"a picture inside a picture", "{\\pict\\pngblip{\\pict\\pngblip " + hex(png) + "}}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RichText text;
        // None of these inputs may make the reader throw.
        ASSERT_NO_THROW(text = RtfReader::read("{\\rtf1 a" + c.rtf + "b\\par}"));
        // Only the two cases whose names start with "binary" give a \bin length running past the
        // end of the input, so "b" is lost there; every other case keeps it.
        if (std::string_view(c.name).starts_with("binary")) {
            // the binary data takes the rest of the file
            EXPECT_EQ(wordsOf(text), QStringLiteral("a"));
        } else {
            EXPECT_EQ(wordsOf(text), QStringLiteral("ab"));
        }
        // No case may leave a picture behind.
        EXPECT_TRUE(picturesIn(text).isEmpty());
    }
}

TEST(RtfPicture, NothingNamedInTheFileIsOpened)
{
    // A real PNG file is written into a temporary folder, so each case is tried with a name that
    // exists and with one that does not.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray path = folder.filePath(QStringLiteral("logo.png")).toUtf8();
    {
        QFile file(QString::fromUtf8(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PictureSamples::png(QSize(40, 20), Qt::red));
    }
    const QByteArray missing = folder.filePath(QStringLiteral("missing.png")).toUtf8();
    struct Case
    {
        const char *name;
        QByteArray rtf; // "@" stands for the file's name
    };
    // Every case names a file: through an INCLUDEPICTURE field, a file URL, linked or fill picture
    // properties, picture data or shape properties. Each "@" is replaced by the path before
    // reading.
    const Case cases[] = {
        {"INCLUDEPICTURE field", "{\\field{\\*\\fldinst INCLUDEPICTURE \"@\" \\\\* MERGEFORMAT}{\\fldrslt x}}"},
        {"linked INCLUDEPICTURE", "{\\field\\fldlock{\\*\\fldinst INCLUDEPICTURE \\\\d \"@\"}{\\fldrslt {\\pict\\pngblip"
                                  "\\picwgoal800\\pichgoal400}x}}"},
        {"URL in a field", "{\\field{\\*\\fldinst INCLUDEPICTURE \"file://@\"}{\\fldrslt x}}"},
        {"linked picture's name",
         "{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn pibName}{\\sv @}}{\\sp{\\sn pibFlags}{\\sv 10}}}"
         "\\pngblip\\picwgoal800\\pichgoal400}}x"},
        {"fill picture's name",
         "{\\pict{\\*\\picprop{\\sp{\\sn fillBlipName}{\\sv file://@}}{\\sp{\\sn fillType}{\\sv 3}}}\\pngblip}x"},
        {"picture data naming a file", "{\\pict\\pngblip\\picwgoal800\\pichgoal400 @}x"},
        {"shape's picture", "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\pngblip @}}}{\\sp{\\sn pibName}{\\sv @}}}}x"},
    };
    // The watch covers the temporary folder; after each read it must report that no file in it was
    // opened.
    FolderOpenWatch watch(folder.path());
    ASSERT_TRUE(watch.isWatching());
    for (const Case &c : cases) {
        for (const QByteArray &name : {path, missing}) {
            SCOPED_TRACE(std::string(c.name) + " " + name.toStdString());
            QByteArray rtf = "{\\rtf1 a" + c.rtf + "b\\par}";
            // Every "@" in the case gets the same path, so a case naming the file twice names it
            // consistently.
            rtf.replace("@", name);
            RichText text;
            ASSERT_NO_THROW(text = RtfReader::read(rtf));
            // The "x" kept from each field result or from after the group stays as text, and
            // nothing else is added.
            EXPECT_EQ(wordsOf(text), QStringLiteral("axb"));
            EXPECT_TRUE(picturesIn(text).isEmpty());
            EXPECT_EQ(watch.opened(), QStringList());
        }
    }
}

TEST(RtfPicture, PicturesWrittenByLibreOfficeReadWithTheirSizes)
{
    struct Expected
    {
        LabelPicture::Encoding encoding;
        QSize pixels;
        QSize twips;
    };
    struct Case
    {
        const char *file;
        const char16_t *words;
        QList<Expected> pictures;
    };
    const Case cases[] = {
        {"libreoffice-pictures.rtf", u"Logo  Quillane\nPhoto  end",
         {{LabelPicture::Encoding::Png, {24, 12}, {718, 360}}, {LabelPicture::Encoding::Jpeg, {32, 16}, {1440, 720}}}},
        {"libreoffice-html-logo.rtf", u"Logo  Ltd", {{LabelPicture::Encoding::Png, {24, 12}, {718, 360}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // The sample RTF files are read from the test data folder under richtext/.
        QFile file(testDataPath(QStringLiteral("richtext/") + QLatin1String(c.file)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const RichText text = RtfReader::read(file.readAll());
        // Pictures leave their surrounding spaces behind once their characters are removed, and
        // trimmed drops any whitespace at the ends before comparing.
        EXPECT_EQ(wordsOf(text).trimmed(), QString::fromUtf16(c.words));
        const QList<LabelPicture> pictures = picturesIn(text);
        ASSERT_EQ(pictures.size(), c.pictures.size());
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            EXPECT_EQ(pictures[i].encoding, c.pictures[i].encoding);
            EXPECT_EQ(pictures[i].pixelSize, c.pictures[i].pixels);
            // Decoding the stored bytes must give the same size that was recorded, so the recorded
            // pixel size agrees with the data.
            EXPECT_EQ(pictures[i].image().size(), c.pictures[i].pixels);
            EXPECT_EQ(QSize(pictures[i].widthTwips, pictures[i].heightTwips), c.pictures[i].twips);
        }
        // Written again in our own form, read back the same.
        const QByteArray written = RtfWriter::write(text);
        EXPECT_EQ(RtfWriter::write(RtfReader::read(written)), written);
    }
}
