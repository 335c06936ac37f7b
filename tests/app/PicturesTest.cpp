/*
 * Tests pictures in label text: inserting PNG, JPEG and SVG files, shrinking large ones, refusing
 * bad files or ones that do not fit, clipboard paste and copy, deletion with undo, and resizing
 * through the size dialog or by dragging a corner. Each test drives the main window through the
 * editor, the toolbar's Insert Picture action and scripted prompts. Queued answers are taken by
 * the dialogs the commands open, in order. Results are read back from label 1's rich text with
 * picturesOf, which turns each picture's character format into a LabelPicture.
 */
#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <optional>

#include "MainWindowTestFixture.h"
#include "richtexteditor/FormattingToolBar.h"
#include "richtext/LabelPicture.h"
#include "richtexteditor/PictureSizeDialog.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPage.h"

namespace {

// The pictures of a text, in order.
QList<LabelPicture> picturesOf(const RichText &text)
{
    // Walks every block and each fragment within it; fromFormat gives nothing for plain text
    // fragments, so only picture formats are collected.
    QList<LabelPicture> pictures;
    const QTextDocument &document = text.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (const std::optional<LabelPicture> picture = LabelPictures::fromFormat(it.fragment().charFormat()))
                pictures.append(*picture);
        }
    }
    return pictures;
}

// A solid colour image whose stored resolution gives a fixed twip size per pixel, so expected
// sizes follow from the pixel count: 48 pixels make 720 twips.
QImage testImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    // 96 pixels per inch: 15 twips a pixel.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

// An SVG document whose width and height attributes are the given numbers, with one rectangle
// filling it.
QByteArray svgBytes(int width, int height)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                          "<rect width=\"%1\" height=\"%2\" fill=\"#c00\"/></svg>")
        .arg(width)
        .arg(height)
        .toUtf8();
}

class Pictures : public MainWindowWithPageTest
{
protected:
    // The editor and cell accessors dereference without a check, so a test needs a page shown with
    // its editor open.
    RichTextEditor &editor() { return *m_window->editor(); }
    const RichText &cell(int number) { return *m_window->page().cellText(number); }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        // Files live in the fixture's temporary folder, which is removed with the fixture.
        const QString path = m_files.filePath(name);
        QFile file(path);
        // Only opening is checked; the path comes back even if writing the bytes fails.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString writePng(const QString &name, int width, int height)
    {
        const QString path = m_files.filePath(name);
        EXPECT_TRUE(testImage(width, height).save(path, "PNG"));
        return path;
    }

    // Insert Picture from the toolbar, the file dialog answered with the path.
    void insertFile(const QString &path)
    {
        // The answer is queued before the trigger because the action opens its file dialog
        // straight away and takes the next queued path.
        m_prompts.openAnswers.push_back(path);
        m_window->findChild<FormattingToolBar *>()->insertPictureAction()->trigger();
    }

    QTemporaryDir m_files;
};

TEST_F(Pictures, InsertPictureTakesPngJpegAndSvgFilesAtTheirSizeWithinTheTextWidth)
{
    // Expected sizes of a wide picture are computed from the editor's text width, which must be
    // large enough for the small pictures to fit unscaled.
    const int textWidth = editor().textWidthTwips();
    ASSERT_GT(textWidth, 2000);
    QImage jpeg = testImage(30, 20);
    QByteArray jpegBytes;
    {
        // The buffer goes out of scope here, so jpegBytes holds the finished JPEG before it is
        // written to a file.
        QBuffer buffer(&jpegBytes);
        buffer.open(QIODevice::WriteOnly);
        jpeg.save(&buffer, "JPEG");
    }
    struct Case
    {
        const char *name;
        QString path;
        LabelPicture::Encoding encoding;
        QSize pixels; // invalid: any (an SVG is rasterised at a resolution of the program's choice)
        int widthTwips;
        int heightTwips;
    };
    // At 15 twips a pixel, 48 x 24 gives 720 x 360 and 30 x 20 gives 450 x 300. The SVG's 40 x 20
    // comes in at 600 x 300. The 1000 x 10 banner would be 15000 twips wide, so it is scaled to
    // the text width with its height a hundredth of that.
    const Case cases[] = {
        {"small PNG", writePng(QStringLiteral("logo.png"), 48, 24), LabelPicture::Encoding::Png, {48, 24}, 720, 360},
        {"JPEG", writeFile(QStringLiteral("photo.jpg"), jpegBytes), LabelPicture::Encoding::Jpeg, {30, 20}, 450, 300},
        {"SVG, rasterised", writeFile(QStringLiteral("mark.svg"), svgBytes(40, 20)), LabelPicture::Encoding::Png,
         {}, 600, 300},
        // Wider than the label: made narrower, proportions kept.
        {"wide PNG", writePng(QStringLiteral("banner.png"), 1000, 10), LabelPicture::Encoding::Png, {1000, 10},
         textWidth, qRound(textWidth / 100.0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty label, so the single picture found is the one this case
        // inserted.
        m_window->clearLabel();
        QTest::keyClicks(&editor(), QStringLiteral("Acme "));
        insertFile(c.path);
        // The open prompt being the last one logged shows no error followed the insertion.
        EXPECT_EQ(m_prompts.log.last(), QStringLiteral("Open: Insert Picture"));
        const QList<LabelPicture> pictures = picturesOf(cell(1));
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_EQ(pictures[0].encoding, c.encoding);
        if (c.pixels.isValid()) {
            EXPECT_EQ(pictures[0].pixelSize, c.pixels);
        }
        // One twip of slack allows for rounding when a size is scaled or rasterised.
        EXPECT_NEAR(pictures[0].widthTwips, c.widthTwips, 1);
        EXPECT_NEAR(pictures[0].heightTwips, c.heightTwips, 1);
        EXPECT_TRUE(m_window->isModified());
        // Typing goes on after the picture, in the label's font.
        QTest::keyClicks(&editor(), QStringLiteral(" Ltd"));
        EXPECT_EQ(picturesOf(cell(1)).size(), 1);
        // The picture is one object replacement character in the plain text, between the two typed
        // runs.
        EXPECT_EQ(cell(1).plainText(),
                  QStringLiteral("Acme ") + QChar(QChar::ObjectReplacementCharacter) + QStringLiteral(" Ltd"));
    }
}

// A photo larger than any picture a page keeps comes in read at the size the label's text
// prints at 600 dpi, not refused.
TEST_F(Pictures, APhotoLargerThanTheLimitIsKeptAtWhatTheLabelPrints)
{
    // A 6000 x 4000 photo, so the kept picture must keep a 1.5 ratio of width to height.
    QImage photo(6000, 4000, QImage::Format_RGB32);
    photo.fill(QColor(30, 90, 160));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(photo.save(&buffer, "JPEG"));
    }
    const QSize label(editor().textWidthTwips(), editor().textHeightTwips());
    // keptPixels gives the pixel bound for printing the label's text area at 600 dpi; the
    // assertion makes sure this bound, and not MaxSide, is what limits the photo.
    const QSize bound = LabelPicture::keptPixels(label);
    ASSERT_LT(bound.width(), LabelPicture::MaxSide);
    insertFile(writeFile(QStringLiteral("IMG_0001.JPG"), bytes));
    // An error prompt here would mean the photo was refused rather than reduced.
    EXPECT_FALSE(m_prompts.log.last().startsWith(QStringLiteral("Error:"))) << m_prompts.log.last().toStdString();
    const QList<LabelPicture> pictures = picturesOf(cell(1));
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].encoding, LabelPicture::Encoding::Jpeg);
    // As large as the label prints at 600 dpi, in the photo's proportions.
    const QSize kept = pictures[0].pixelSize;
    // Fitted with its proportions kept, the photo fills the bound in at least one direction and
    // stays within it in both.
    EXPECT_TRUE(kept.width() == bound.width() || kept.height() == bound.height())
        << kept.width() << " x " << kept.height() << " within " << bound.width() << " x " << bound.height();
    EXPECT_LE(kept.width(), bound.width());
    EXPECT_LE(kept.height(), bound.height());
    EXPECT_NEAR(double(kept.width()) / kept.height(), 1.5, 0.01);
    EXPECT_LE(pictures[0].widthTwips, label.width());
    EXPECT_LE(pictures[0].heightTwips, label.height());
}

TEST_F(Pictures, FilesThatAreNoPictureAreReportedAndChangeNothing)
{
    QTest::keyClicks(&editor(), QStringLiteral("Acme"));
    const struct
    {
        const char *name;
        QString path;
    } cases[] = {
        {"text", writeFile(QStringLiteral("notes.png"), "just some words")},
        {"truncated PNG", writeFile(QStringLiteral("cut.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16))},
        {"missing", m_files.filePath(QStringLiteral("gone.png"))},
        {"empty", writeFile(QStringLiteral("empty.jpg"), QByteArray())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The log is cleared for each case so its size counts this insertion's prompts alone.
        m_prompts.reset();
        insertFile(c.path);
        // Two entries: the open dialog and then the error.
        ASSERT_EQ(m_prompts.log.size(), 2);
        EXPECT_TRUE(m_prompts.log[1].startsWith(QStringLiteral("Error: "))) << m_prompts.log[1].toStdString();
        // The typed text is still there and no picture was added to the cell or to the editor's
        // text.
        EXPECT_EQ(cell(1).plainText(), QStringLiteral("Acme"));
        EXPECT_TRUE(picturesOf(editor().text()).isEmpty());
    }
    // Cancelling the file dialog asks nothing more.
    m_prompts.reset();
    // Nothing is queued after the reset, so the open dialog comes back without a file.
    m_window->findChild<FormattingToolBar *>()->insertPictureAction()->trigger();
    EXPECT_EQ(m_prompts.log, QStringList(QStringLiteral("Open: Insert Picture")));
}

// A picture larger than the label comes in made smaller to fit it; one that does not fit
// beside the text already there is refused like a line too many: the text stays as it
// was, in the cell and in the editor.
TEST_F(Pictures, APictureTallerThanTheLabelIsFittedOrRefused)
{
    // At 15 twips a pixel, 40 x 400 pixels is 600 x 6000 twips, so it must be made smaller to fit
    // the text height.
    insertFile(writePng(QStringLiteral("tall.png"), 40, 400)); // over 4 inches tall
    ASSERT_EQ(picturesOf(cell(1)).size(), 1);
    const LabelPicture fitted = picturesOf(cell(1))[0];
    EXPECT_LE(fitted.heightTwips, editor().textHeightTwips());
    // Scaled to fit, not cut down to a token size: more than three quarters of the text height
    // remains, and the 10 to 1 ratio is kept.
    EXPECT_GT(fitted.heightTwips, editor().textHeightTwips() * 3 / 4);
    EXPECT_NEAR(double(fitted.heightTwips) / fitted.widthTwips, 10.0, 0.1);
    EXPECT_LE(editor().formattedTextHeight(), editor().height());

    m_window->clearLabel();
    QTest::keyClicks(&editor(), QStringLiteral("Acme"));
    // The name plus three lines after it, so the label has no room left for a 60 x 60 picture
    // beside them.
    for (const char *line : {"1 High Street", "Springfield", "Box 12"}) {
        QTest::keyClick(&editor(), Qt::Key_Return);
        QTest::keyClicks(&editor(), QLatin1String(line));
    }
    const QString text = cell(1).plainText();
    ASSERT_EQ(text.count(QLatin1Char('\n')), 3);
    editor().setCaretPosition(4); // after "Acme"
    insertFile(writePng(QStringLiteral("square.png"), 60, 60));
    // The refused insertion leaves both the cell and the editor's text exactly as typed.
    EXPECT_EQ(cell(1).plainText(), text);
    EXPECT_EQ(editor().text().plainText(), text);
    EXPECT_TRUE(picturesOf(cell(1)).isEmpty());
    EXPECT_LE(editor().formattedTextHeight(), editor().height());
    m_window->clearLabel();

    // A picture that fits goes in; made taller than the label by the size dialog, it
    // keeps its size.
    insertFile(writePng(QStringLiteral("fits.png"), 40, 40));
    ASSERT_EQ(picturesOf(cell(1)).size(), 1);
    // Selecting the first character selects the picture, which is the only content of the cleared
    // label.
    editor().setCaretPosition(0);
    editor().setSelectionLength(1);
    ASSERT_TRUE(editor().selectedPicture().has_value());
    m_prompts.dialogAnswers.push_back([](QDialog &dialog) {
        auto &size = static_cast<PictureSizeDialog &>(dialog);
        size.keepProportionsBox()->setChecked(false);
        // About three inches in either unit, far taller than the label, with proportions off so
        // only the height changes.
        size.heightBox()->setValue(size.units() == PictureSizeDialog::Units::Inches ? 3.0 : 76.0);
        return int(QDialog::Accepted);
    });
    m_window->changePictureSize();
    EXPECT_EQ(m_prompts.log.last(), QStringLiteral("Dialog: Picture Size"));
    ASSERT_EQ(picturesOf(cell(1)).size(), 1);
    // 600 twips is the 40 pixels at 15 twips a pixel, the size it came in with: the taller size
    // was not applied, in the cell or in the editor.
    EXPECT_EQ(picturesOf(cell(1))[0].heightTwips, 600);
    EXPECT_EQ(picturesOf(editor().text())[0].heightTwips, 600);
}

TEST_F(Pictures, AnImageOnTheClipboardIsPastedAsAPicture)
{
    QTest::keyClicks(&editor(), QStringLiteral("Acme "));
    const QImage image = testImage(32, 16);
    // 32 x 16 pixels with the test colour, so the pasted picture's size and pixels can be
    // compared.
    QGuiApplication::clipboard()->setImage(image);
    QTest::keyClick(&editor(), Qt::Key_V, Qt::ControlModifier);
    const QList<LabelPicture> pictures = picturesOf(cell(1));
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].pixelSize, QSize(32, 16));
    EXPECT_EQ(pictures[0].encoding, LabelPicture::Encoding::Png);
    // A pixel read back from the stored picture shows its image data survived, not only its size.
    EXPECT_EQ(pictures[0].image().pixelColor(5, 5), QColor(30, 90, 160));

    // Typing after the picture is text in the label's font, not more pictures.
    QTest::keyClick(&editor(), Qt::Key_End);
    QTest::keyClicks(&editor(), QStringLiteral(" Ltd"));
    EXPECT_EQ(picturesOf(cell(1)).size(), 1);
    EXPECT_EQ(cell(1).plainText(), QStringLiteral("Acme ") + QChar(QChar::ObjectReplacementCharacter)
                                       + QStringLiteral(" Ltd"));

    // A selected picture copies as an image too.
    editor().setCaretPosition(5);
    // Position 5 is just after "Acme ", where the picture's character sits.
    editor().setSelectionLength(1);
    ASSERT_TRUE(editor().selectedPicture().has_value());
    // Cleared first, so a 32 x 16 image on the clipboard can only come from this copy.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&editor(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(32, 16));

    // The plain text of a copied label holds its characters, not the picture's stand-in.
    editor().setCaretPosition(0);
    // The whole label is selected: the four letters, the space, the picture, and " Ltd".
    editor().setSelectionLength(int(cell(1).plainText().size()));
    QTest::keyClick(&editor(), Qt::Key_C, Qt::ControlModifier);
    // The picture's character is left out, leaving the two spaces that were on either side of it.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Acme  Ltd"));
}

// Delete and Backspace remove a selected picture; undo brings it back at its size, redo
// takes it away again.
TEST_F(Pictures, DeletingAPictureIsUndone)
{
    // The same sequence is run once with each key, from a cleared label.
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        SCOPED_TRACE(key);
        m_window->clearLabel();
        QTest::keyClicks(&editor(), QStringLiteral("Acme "));
        insertFile(writePng(QStringLiteral("logo.png"), 48, 24));
        // The caret sits just after the inserted picture, so Shift+Left selects it.
        QTest::keyClick(&editor(), Qt::Key_Left, Qt::ShiftModifier);
        ASSERT_TRUE(editor().selectedPicture().has_value());
        QTest::keyClick(&editor(), key);
        EXPECT_EQ(cell(1).plainText(), QStringLiteral("Acme "));
        QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(picturesOf(cell(1)).size(), 1);
        // Undo restores the picture at its original 720 twips, not only its character.
        EXPECT_EQ(picturesOf(cell(1))[0].widthTwips, 720);
        QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(cell(1).plainText(), QStringLiteral("Acme "));
        // Undo of the insertion itself.
        QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(cell(1).plainText(), QStringLiteral("Acme "));
        EXPECT_TRUE(picturesOf(cell(1)).isEmpty());
    }
}

TEST_F(Pictures, TheSizeDialogKeepsProportionsInInchesAndMillimetres)
{
    const struct
    {
        PictureSizeDialog::Units units;
        double shownWidth;
        double newWidth;
        int widthTwips;
    } cases[] = {
        {PictureSizeDialog::Units::Inches, 0.5, 1.0, 1440},
        {PictureSizeDialog::Units::Millimetres, 12.7, 20.0, 1134},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.units));
        // A 720 x 360 picture, so with proportions kept the height follows as half the width.
        PictureSizeDialog dialog(nullptr, 720, 360, c.units);
        EXPECT_DOUBLE_EQ(dialog.widthBox()->value(), c.shownWidth);
        EXPECT_TRUE(dialog.keepProportionsBox()->isChecked());
        dialog.widthBox()->setValue(c.newWidth);
        EXPECT_NEAR(dialog.heightBox()->value(), c.newWidth / 2, 0.01);
        EXPECT_EQ(dialog.widthTwips(), c.widthTwips);
        EXPECT_EQ(dialog.heightTwips(), qRound(c.widthTwips / 2.0));
    }

    // Through the context menu's command: one undo step puts the old size back.
    QTest::keyClicks(&editor(), QStringLiteral("Acme "));
    insertFile(writePng(QStringLiteral("logo.png"), 48, 24));
    QTest::keyClick(&editor(), Qt::Key_Left, Qt::ShiftModifier);
    m_prompts.dialogAnswers.push_back([](QDialog &dialog) {
        auto &size = static_cast<PictureSizeDialog &>(dialog);
        // One inch in either unit, so the width doubles from 720 to 1440 twips and, with
        // proportions kept, the height goes from 360 to 720.
        size.widthBox()->setValue(size.units() == PictureSizeDialog::Units::Inches ? 1.0 : 25.4);
        return int(QDialog::Accepted);
    });
    m_window->changePictureSize();
    ASSERT_EQ(picturesOf(cell(1)).size(), 1);
    EXPECT_EQ(picturesOf(cell(1))[0].widthTwips, 1440);
    EXPECT_EQ(picturesOf(cell(1))[0].heightTwips, 720);
    // A single undo brings back 720 x 360 with the text unchanged, so the resize was one undo
    // step.
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(picturesOf(cell(1))[0].widthTwips, 720);
    EXPECT_EQ(picturesOf(cell(1))[0].heightTwips, 360);
    EXPECT_EQ(cell(1).plainText(), QStringLiteral("Acme ") + QChar(QChar::ObjectReplacementCharacter));
}

// A click on a picture selects it and shows its handles; dragging the bottom right handle
// makes the picture larger with its proportions kept, as one undo step.
TEST_F(Pictures, DraggingACornerResizesInProportion)
{
    QTest::keyClicks(&editor(), QStringLiteral("Acme "));
    insertFile(writePng(QStringLiteral("logo.png"), 48, 24));
    QTest::keyClick(&editor(), Qt::Key_End);
    ASSERT_FALSE(editor().selectedPicture().has_value());
    // Selects the picture only long enough to read where it is drawn, then moves the caret away,
    // so the click below starts with nothing selected.
    const QRect shown = [this] {
        editor().setCaretPosition(5);
        editor().setSelectionLength(1);
        const QRect rect = editor().selectedPictureRect();
        editor().setCaretPosition(0);
        return rect;
    }();
    ASSERT_FALSE(shown.isEmpty());
    // Half an inch wide at the screen's resolution and the zoom.
    EXPECT_NEAR(shown.width(), editor().screenPpi() * editor().zoom() / 100.0 / 2, 1.5);

    QWidget *viewport = editor().viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, shown.center());
    ASSERT_TRUE(editor().selectedPicture().has_value());
    // A picture selected by the click reports the same rectangle as one selected from the
    // keyboard.
    EXPECT_EQ(editor().selectedPictureRect(), shown);

    // QRect::bottomRight lies one pixel inside the right and bottom edges, so adding one reaches
    // the rectangle's outer corner.
    const QPoint corner = shown.bottomRight() + QPoint(1, 1);
    QTest::mousePress(viewport, Qt::LeftButton, {}, corner);
    // Dragging right by half the shown width should make it one and a half times as wide: 720
    // twips become 1080. The small downward move does not decide the height, which follows the
    // width.
    QTest::mouseMove(viewport, corner + QPoint(shown.width() / 2, 2));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, corner + QPoint(shown.width() / 2, 2));
    ASSERT_EQ(picturesOf(cell(1)).size(), 1);
    const LabelPicture resized = picturesOf(cell(1))[0];
    EXPECT_NEAR(resized.widthTwips, 1080, 30); // one and a half times as wide
    EXPECT_NEAR(double(resized.widthTwips) / resized.heightTwips, 2.0, 0.02);
    EXPECT_EQ(cell(1).plainText(), QStringLiteral("Acme ") + QChar(QChar::ObjectReplacementCharacter));

    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(picturesOf(cell(1))[0].widthTwips, 720);
    EXPECT_EQ(picturesOf(cell(1))[0].heightTwips, 360);
}

} // namespace
