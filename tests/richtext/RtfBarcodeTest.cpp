/*
 * Tests barcodes inside label text. LabelBarcodes::insert places each barcode as an object
 * character whose format holds the Barcode. RtfWriter writes it as a DISPLAYBARCODE field whose
 * result is a PNG picture, and RtfReader together with BarcodeField::parse turns such fields back
 * into barcodes. The helpers at the top build a text that ends in barcodes and collect the
 * barcodes or pictures in document order. The tests check round trips, the fallback to the field
 * result, the limits of the instruction parser, and that layout and painting use the barcode's
 * computed size.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "richtext/BarcodeField.h"
#include "richtext/CellPainter.h"
#include "richtext/LabelBarcode.h"
#include "richtext/LabelPicture.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

namespace {

// The barcodes, and the pictures, of a text in order.
template <typename Value, typename Read>
QList<Value> objectsOf(const RichText &text, Read read)
{
    // Walks every fragment of every block and asks read whether the fragment's format holds an
    // object of the wanted kind. An empty result means it does not.
    QList<Value> values;
    for (QTextBlock block = text.document().begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (const auto value = read(it.fragment().charFormat())) {
                // Adjacent characters with equal formats can share one fragment. The value is
                // therefore appended once per character, so neighbouring equal objects are still
                // counted separately.
                for (int i = 0; i < it.fragment().length(); ++i)
                    values.append(*value);
            }
        }
    }
    return values;
}

QList<Barcode> barcodesOf(const RichText &text)
{
    return objectsOf<Barcode>(text, [](const QTextFormat &format) { return LabelBarcodes::fromFormat(format); });
}

QList<LabelPicture> picturesOf(const RichText &text)
{
    return objectsOf<LabelPicture>(text, [](const QTextFormat &format) { return LabelPictures::fromFormat(format); });
}

Barcode makeBarcode(BarcodeKind kind, const QString &data)
{
    Barcode barcode;
    barcode.kind = kind;
    barcode.data = data;
    return barcode;
}

// fromPlainText of "Ms Ada Example\n" gives a second, empty paragraph. The cursor moves to its
// end, and the barcodes go there one after another, followed by " end". Every barcode therefore
// sits after ordinary text in a known font and colour.
RichText textWithBarcodes(const QList<Barcode> &barcodes)
{
    RichText text = RichText::fromPlainText(QStringLiteral("Ms Ada Example\n"), QFont(QStringLiteral("Liberation Sans")),
                                            Qt::black);
    QTextCursor cursor(&text.document());
    cursor.movePosition(QTextCursor::End);
    for (const Barcode &barcode : barcodes)
        LabelBarcodes::insert(cursor, barcode);
    cursor.insertText(QStringLiteral(" end"));
    return text;
}

} // namespace

TEST(RtfBarcode, EverySettingSurvivesWritingAndReading)
{
    // The data contains quotes, a backslash, braces and non-Latin characters, which the RTF text
    // and the field instruction both have to escape.
    Barcode tall = makeBarcode(BarcodeKind::Code128, QStringLiteral("Say \"hi\" \\ {ok} \u00e9\u4e2d"));
    tall.height = 750;
    tall.moduleWidth = 17;
    tall.showText = true;
    Barcode turned = makeBarcode(BarcodeKind::IntelligentMail, QStringLiteral("01234567094987654321-01234567891"));
    turned.rotation = BarcodeRotation::Clockwise90;
    turned.showText = false;
    Barcode qr = makeBarcode(BarcodeKind::QrCode, QStringLiteral("https://example.org/a b"));
    qr.moduleWidth = 9;
    // A kind and data written in mail-merge form, to check that data which is not valid for its
    // kind still survives the round trip.
    qr.rotation = BarcodeRotation::Clockwise270;
    // A model label's barcode: merge fields that are no valid data yet.
    const Barcode model = makeBarcode(BarcodeKind::IntelligentMail, QStringLiteral("\u00abTracking\u00bb\u00abZip\u00bb"));
    // Characters the writer escapes or writes as control words.
    const Barcode spaced = makeBarcode(BarcodeKind::Pdf417, QStringLiteral("a\tb\u00a0c\u2028d\u00ade\U0001F600"));
    // turned appears twice, so the comparison also checks that repeats and order are kept.
    const QList<Barcode> barcodes{tall, turned, qr, turned, model, spaced};

    const RichText text = textWithBarcodes(barcodes);
    const QByteArray written = RtfWriter::write(text);
    const RichText read = RtfReader::read(written);
    EXPECT_EQ(barcodesOf(read), barcodes);
    EXPECT_EQ(read.plainText(), text.plainText());
    // The reader recognizes the fields, so it must drop their picture results and not add them as
    // pictures beside the barcodes.
    EXPECT_TRUE(picturesOf(read).isEmpty());
    // Writing is stable: a text that has been read once writes the same bytes after one more write
    // and read cycle.
    EXPECT_EQ(RtfWriter::write(read), RtfWriter::write(RtfReader::read(RtfWriter::write(read))));
}

TEST(RtfBarcode, WrittenAsAFieldWhoseResultIsThePicture)
{
    Barcode barcode = makeBarcode(BarcodeKind::Ean13, QStringLiteral("400638133393"));
    barcode.height = 500;
    barcode.rotation = BarcodeRotation::UpsideDown;
    const QByteArray written = RtfWriter::write(textWithBarcodes({barcode}));
    // Height 500 thousandths of an inch is 500 × 1.44 = 720 twips in the \h switch. UpsideDown is
    // written as \r 2, and \t appears because makeBarcode leaves showText at its default.
    // Backslashes inside the instruction are doubled.
    EXPECT_TRUE(written.contains("{\\field{\\*\\fldinst DISPLAYBARCODE \"400638133393\" EAN13 \\\\h 720 \\\\t \\\\r 2}"
                                 "{\\fldrslt {\\pict\\pngblip"))
        << written.left(600).toStdString();

    // A reader that skips the instruction, as one that does not know barcodes does, shows
    // the picture, as large as the barcode.
    QByteArray withoutInstruction = written;
    // After the rename the field is not a barcode. The reader then keeps the field result, as
    // FieldsOfOtherWritersAreReadAsTheyMeanThem shows, so only the picture remains.
    withoutInstruction.replace("DISPLAYBARCODE", "SOMETHINGELSE");
    const QList<LabelPicture> pictures = picturesOf(RtfReader::read(withoutInstruction));
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(QSize(pictures[0].widthTwips, pictures[0].heightTwips), LabelBarcodes::sizeTwips(barcode));
    const QImage image = pictures[0].image();
    ASSERT_FALSE(image.isNull());
    // Counts pixels with lightness below the midpoint. More than a fifth dark means the picture
    // holds drawn bars and is not blank.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += image.pixelColor(x, y).lightness() < 128;
    }
    EXPECT_GT(dark, image.width() * image.height() / 5);
}

TEST(RtfBarcode, FieldsOfOtherWritersAreReadAsTheyMeanThem)
{
    // Each case gives RTF text, the barcodes it must produce, and the plain text left after object
    // characters are removed. Malformed or unknown fields keep their result, and a hidden field is
    // dropped completely.
    const struct
    {
        const char *name;
        const char *rtf;
        QList<Barcode> barcodes;
        const char *text;
    } cases[] = {
        {"another program's QR with its own switches, a picture as result",
         R"({\rtf1{\field{\*\fldinst { DISPLAYBARCODE "Hello" QR \\q 3 \\f 0x000000 \\t}}{\fldrslt {\pict\pngblip 00}}}\par})",
         {[] { auto s = makeBarcode(BarcodeKind::QrCode, QStringLiteral("Hello")); s.showText = true; return s; }()},
         ""},
        {"unquoted data, lower case, no result",
         R"({\rtf1 A{\field{\*\fldinst displaybarcode 12345 postnet}}B\par})",
         {[] { auto s = makeBarcode(BarcodeKind::Postnet, QStringLiteral("12345")); s.showText = false; return s; }()},
         "AB"},
        {"a field that is not a barcode keeps its result", R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}\par})", {}, "link"},
        {"an unknown kind keeps the result", R"({\rtf1{\field{\*\fldinst DISPLAYBARCODE "1" NW7}{\fldrslt shown}}\par})", {}, "shown"},
        {"a switch out of range keeps the result", R"({\rtf1{\field{\*\fldinst DISPLAYBARCODE "1" QR \\r 4}{\fldrslt shown}}\par})", {}, "shown"},
        {"an unclosed quote keeps the result", R"({\rtf1{\field{\*\fldinst DISPLAYBARCODE "1 QR}{\fldrslt shown}}\par})", {}, "shown"},
        {"no data keeps the result", R"({\rtf1{\field{\*\fldinst DISPLAYBARCODE "" QR}{\fldrslt shown}}\par})", {}, "shown"},
        {"hidden field", R"({\rtf1{\v{\field{\*\fldinst DISPLAYBARCODE "1" QR}{\fldrslt shown}}}x\par})", {}, "x"},
        {"escaped characters, control characters dropped",
         R"({\rtf1{\field{\*\fldinst DISPLAYBARCODE "1\tab 2\'01\~3\u8364?" CODE128}}\par})",
         {[] { auto s = makeBarcode(BarcodeKind::Code128, QStringLiteral("1\t2\u00a03\u20ac")); s.showText = false; return s; }()},
         ""},
        {"cut short", R"({\rtf1{\field{\*\fldinst DISPLAYBARCODE "1" QR)", {}, ""},
    };
    for (const auto &sample : cases) {
        SCOPED_TRACE(sample.name);
        const RichText text = RtfReader::read(QByteArray(sample.rtf));
        EXPECT_EQ(barcodesOf(text), sample.barcodes);
        // Each barcode appears as an object replacement character in plainText. Removing those
        // characters leaves the surrounding text and any field result that was kept.
        EXPECT_EQ(text.plainText().remove(QChar::ObjectReplacementCharacter), QString::fromUtf8(sample.text));
    }
}

TEST(RtfBarcode, InstructionParsingTakesEscapesAndRefusesWhatIsNoBarcode)
{
    const std::optional<Barcode> escaped =
        BarcodeField::parse(QStringLiteral(R"(DISPLAYBARCODE "a \"b\" \\c" code128 \h 1440 \s 200 \r 1)"));
    ASSERT_TRUE(escaped);
    EXPECT_EQ(escaped->data, QStringLiteral(R"(a "b" \c)"));
    EXPECT_EQ(escaped->kind, BarcodeKind::Code128);
    EXPECT_EQ(escaped->height, 1000);
    EXPECT_EQ(escaped->moduleWidth, 26);
    EXPECT_EQ(escaped->rotation, BarcodeRotation::Clockwise90);
    EXPECT_FALSE(escaped->showText);
    // Refused: an empty instruction, a missing data or kind, a switch without a value, switch
    // values the parser rejects (\h 0, \h 99999, \s 5), a stray word, and a quoted keyword.
    for (const char *bad : {"", "DISPLAYBARCODE", "DISPLAYBARCODE \"x\"", "DISPLAYBARCODE \\h QR",
                            "DISPLAYBARCODE \"x\" QR \\h", "DISPLAYBARCODE \"x\" QR \\h 0", "DISPLAYBARCODE \"x\" QR \\s 5",
                            "DISPLAYBARCODE \"x\" QR \\h 99999", "DISPLAYBARCODE \"x\" QR stray", "\"DISPLAYBARCODE\" x QR"}) {
        EXPECT_FALSE(BarcodeField::parse(QString::fromUtf8(bad))) << bad;
    }
    // The data alone is MaxInstructionLength characters, so the whole instruction exceeds that
    // limit.
    EXPECT_FALSE(BarcodeField::parse(QStringLiteral("DISPLAYBARCODE \"") + QString(BarcodeField::MaxInstructionLength, QLatin1Char('1'))
                                     + QStringLiteral("\" QR")));
}

TEST(RtfBarcode, ALabelLaysOutAndPaintsItsBarcodeAtItsSize)
{
    Barcode barcode = makeBarcode(BarcodeKind::Code128, QStringLiteral("Hello"));
    barcode.showText = false;
    barcode.height = 400;
    barcode.moduleWidth = 20;
    RichText text = RichText::fromPlainText(QString(), QFont(QStringLiteral("Liberation Sans")), Qt::black);
    QTextCursor cursor(&text.document());
    LabelBarcodes::insert(cursor, barcode);
    // 110 modules of 20 thousandths by 400 thousandths.
    EXPECT_EQ(LabelBarcodes::sizeTwips(barcode), QSize(3168, 576));
    // Laid out one line as tall as the barcode, on a label 3 inches wide.
    const qreal height = text.layOut(3 * RichText::LayoutDpi);
    // 576 twips converted to layout pixels is 576 × LayoutDpi / 1440. The line may be up to half
    // as tall again to allow for line spacing.
    EXPECT_GE(height, 576 * RichText::LayoutDpi / 1440.0);
    EXPECT_LT(height, 576 * RichText::LayoutDpi / 1440.0 * 1.5);

    // Painted at 100 dpi: 2 pixels a module, 25 bars (start, 5 characters, check, 3 bars
    // each; 4 in the stop pattern).
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Scaling from LayoutDpi to 100 dpi makes each 20-thousandth module 2 pixels wide.
    painter.scale(100.0 / RichText::LayoutDpi, 100.0 / RichText::LayoutDpi);
    text.document().drawContents(&painter);
    painter.end();
    // For each row, a run starts at a pure black pixel whose left neighbour is not black or that
    // is at the row's start. The row with the most runs must have exactly 25, which shows that
    // bars neither merge nor split at this scale. Anti-aliased grey pixels count as gaps.
    int bestRow = -1;
    int bestRuns = 0;
    for (int y = 0; y < image.height(); ++y) {
        int runs = 0;
        for (int x = 0; x < image.width(); ++x) {
            const bool black = image.pixel(x, y) == qRgb(0, 0, 0);
            const bool before = x > 0 && image.pixel(x - 1, y) == qRgb(0, 0, 0);
            runs += black && !before;
        }
        if (runs > bestRuns) {
            bestRuns = runs;
            bestRow = y;
        }
    }
    EXPECT_EQ(bestRuns, 25) << "row " << bestRow;
}
