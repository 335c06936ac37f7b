/*
 * Checks CellPainter's layout and painting of rich text. A text must wrap into the same lines at
 * every screen zoom and printer resolution. paint must draw only the lines whose bottom lies
 * within a height limit, and place them at the given origin. Empty text must have no height, and a
 * symbol face must draw its own glyphs. The helper lineBreaks reads the layout the document
 * already holds, so each use follows a CellPainter call on the same text and reports the breaks of
 * that call.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

#include "richtext/CellPainter.h"
#include "richtext/RichText.h"

namespace {

// Label texts that tend to break differently per device: mixed faces and sizes, long
// words, centred lines.
std::vector<RichText> labelTexts()
{
    // Three texts: plain address lines, a centred paragraph mixing faces and sizes around one very
    // long word, and runs of narrow and wide letters.
    std::vector<RichText> texts;
    texts.push_back(RichText::fromPlainText(
        QStringLiteral("Mr. and Mrs. Jonathan Appleseed-Worthington\n1234 Extraordinarily Long Boulevard Name, "
                       "Apartment 567\nSpringfield, Illinois 62704-1234")));
    RichText mixed;
    QTextCursor cursor(&mixed.document());
    // The face's number within this text, passed as the first attribute of the middle run.
    const int courier = mixed.fontNumberForName(QStringLiteral("Courier New"));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // Set before any text so the first block is centred; insertBlock below passes the same format
    // so the second block is centred too.
    cursor.setBlockFormat(centred);
    cursor.insertText(QStringLiteral("QUILLANE PRODUCTS "), mixed.charFormat(CharAttributes{0, 0, 0, 1, 14}));
    cursor.insertText(QStringLiteral("wholesale and retail since 1987, "), mixed.charFormat(CharAttributes{courier, 0, 0, 2, 9}));
    cursor.insertText(QStringLiteral("Supercalifragilisticexpialidociouslylongword and more"),
                      mixed.charFormat(CharAttributes{0, 4, 0, 0, 11}));
    cursor.insertBlock(centred);
    cursor.insertText(QStringLiteral("Thank you for your order, we appreciate your business very much indeed"),
                      mixed.charFormat(CharAttributes{0, 0, 0, 4, 8}));
    texts.push_back(mixed);
    texts.push_back(RichText::fromPlainText(QStringLiteral("iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii WWWWWWWWWWWWWWWWW mmmm"),
                                            QFont(QStringLiteral("Arial"), 12)));
    return texts;
}

// Each line as the character range it holds.
QList<QPair<int, int>> lineBreaks(const RichText &text)
{
    QList<QPair<int, int>> lines;
    // Positions are block.position() plus the line's start, so lines of later blocks carry
    // document offsets and two layouts compare equal only if every break matches.
    for (QTextBlock block = text.document().begin(); block.isValid(); block = block.next()) {
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            lines.append({block.position() + line.textStart(), line.textLength()});
        }
    }
    return lines;
}

} // namespace

TEST(CellPainter, SameLineBreaksAtEveryZoomAndPrinterResolution)
{
    // A text rectangle 2.5 inches wide, as the screen shows it at each zoom and as each
    // printer prints it.
    const qreal screenPpi = 96;
    // Zooms of 60 to 100 percent of 96 ppi give 57.6 to 96 ppi, followed by three printer
    // resolutions.
    std::vector<qreal> resolutions;
    for (const int zoom : {60, 70, 80, 90, 100})
        resolutions.push_back(screenPpi * zoom / 100.0);
    for (const int dpi : {300, 600, 1200})
        resolutions.push_back(dpi);
    for (const RichText &text : labelTexts()) {
        // 240 pixels at 96 ppi is the 2.5 inches; this call also leaves the reference layout that
        // lineBreaks reads on the next line.
        const int referenceLines = CellPainter::lineCount(text, 240, screenPpi);
        const QList<QPair<int, int>> reference = lineBreaks(text);
        // The same 2.5 inches at 720 per inch is 1800, and the bottom found here is what every
        // other resolution is scaled from.
        const qreal referenceBottom = CellPainter::formattedHeight(text, 720 * 5 / 2, 720);
        // At least one wrap, so the break comparison has something to test.
        ASSERT_GE(referenceLines, 2);
        for (const qreal dpi : resolutions) {
            SCOPED_TRACE(dpi);
            // For example 57.6 ppi gives 144 pixels and 1200 dpi gives 3000.
            const int width = int(std::lround(2.5 * dpi));
            EXPECT_EQ(CellPainter::lineCount(text, width, dpi), referenceLines);
            // Reads the layout that lineCount just made at this resolution, so it must stay after
            // that call.
            EXPECT_EQ(lineBreaks(text), reference);
            // the height scales with the resolution (rounded up to whole pixels)
            EXPECT_NEAR(CellPainter::formattedHeight(text, width, dpi), referenceBottom * dpi / 720, 1.0);
        }
    }
}

TEST(CellPainter, PaintsLinesThatEndWithinTheLimit)
{
    const RichText text = RichText::fromPlainText(QStringLiteral("one\ntwo\nthree\nfour\nfive"));
    const RichText single = RichText::fromPlainText(QStringLiteral("only"));
    // Lays the text out at 720 dpi so the second block's position and line metrics can be read in
    // those units.
    CellPainter::lineCount(text, 1000, 720);
    const QTextLayout *second = text.document().findBlockByNumber(1).layout();
    const qreal secondBottomUnits =
        text.document().findBlockByNumber(1).layout()->position().y() + second->lineAt(0).y() + second->lineAt(0).height();
    // a resolution at which the second line ends exactly 50 pixels down
    const qreal dpi = 720 * 50 / secondBottomUnits;
    // If the second line ends 360 units down, dpi comes to 100 and the width to 138 pixels,
    // keeping the 1000 units of width so the lines break as they did at 720.
    const int width = int(1000 * dpi / 720);

    QImage image(400, 400, QImage::Format_RGB32);
    struct Case { const char *name; const RichText *text; int limit; int expected; };
    // The expected values show paint returning 0 when every line is drawn and otherwise the number
    // of lines drawn; with a limit of 0 the first line is still drawn, so a one-line text reports
    // 0.
    const Case cases[] = {
        {"everything fits", &text, 10000, 0},
        {"second line ends exactly at the limit", &text, 50, 2},
        {"second line one pixel too low", &text, 49, 1},
        {"first line is painted even when taller than the limit", &text, 0, 1},
        {"a single line taller than the limit", &single, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The image is shared, so it is cleared and a fresh painter is opened for each case; the
        // painter ends with the iteration.
        image.fill(Qt::white);
        QPainter painter(&image);
        EXPECT_EQ(CellPainter::paint(painter, *c.text, 0, 0, width, c.limit, dpi, CellPainter::ScreenPicture),
                  c.expected);
    }
}

TEST(CellPainter, DrawsOnlyThePaintedLinesAtTheGivenPlace)
{
    const RichText text = RichText::fromPlainText(QStringLiteral("MMMM\nMMMM\nMMMM"), QFont(QStringLiteral("Arial"), 20));
    const qreal dpi = 96;
    // The bottom of one line in this face at 96 dpi, used as a limit that holds exactly the first
    // of the three lines.
    const int lineBottom = CellPainter::formattedHeight(RichText::fromPlainText(QStringLiteral("MMMM"), QFont(QStringLiteral("Arial"), 20)), 300, dpi);
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Paints at (10, 20) in a 280-pixel width, so the first line's ink should lie in rows 20 to 20
    // + lineBottom.
    EXPECT_EQ(CellPainter::paint(painter, text, 10, 20, 280, lineBottom, dpi, CellPainter::PrinterOutput), 1);
    // Ends the painter so the drawing is complete before the pixels are read.
    painter.end();
    auto inkIn = [&image](int top, int bottom) {
        // Any pixel darker than mid grey in the rows from top up to, but not including, bottom
        // counts as ink.
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    EXPECT_FALSE(inkIn(0, 20)) << "nothing above the top";
    EXPECT_TRUE(inkIn(20, 20 + lineBottom)) << "the first line";
    EXPECT_FALSE(inkIn(20 + lineBottom, 300)) << "the lines below the limit";
}

TEST(CellPainter, EmptyTextHasNoHeight)
{
    // An empty text gives 0 rather than the height of one empty line.
    EXPECT_EQ(CellPainter::formattedHeight(RichText(), 200, 96), 0);
    EXPECT_GT(CellPainter::formattedHeight(RichText::fromPlainText(QStringLiteral("x")), 200, 96), 0);
}

TEST(CellPainter, SymbolFontBytesAreDrawnAsThatFontsGlyphs)
{
    // 'J' in Wingdings is a smiling face, nothing like the letter J in a text face.
    auto picture = [](const QString &face) {
        // The one letter at 36 points and 96 dpi in a 100-pixel square, so the pictures can differ
        // only in the glyph drawn.
        const RichText text = RichText::fromPlainText(QStringLiteral("J"), QFont(face, 36));
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CellPainter::paint(painter, text, 0, 0, 100, 100, 96, CellPainter::ScreenPicture);
        painter.end();
        return image;
    };
    const QImage wingdings = picture(QStringLiteral("Wingdings"));
    // Images compare pixel by pixel, so the symbol face's glyph must differ from the letter as
    // each text face draws it.
    EXPECT_NE(wingdings, picture(QStringLiteral("Arial")));
    EXPECT_NE(wingdings, picture(QStringLiteral("DejaVu Sans")));
    EXPECT_NE(wingdings, picture(QStringLiteral("Liberation Serif")));
}
