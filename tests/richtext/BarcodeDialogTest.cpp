#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include "barcode/BarcodeEncoder.h"
#include "widgetbase/Help.h"
#include "richtexteditor/BarcodeDialog.h"
#include "common/PixelGrid.h"
#include "common/RecordingHelp.h"
#include "richtexteditor/BarcodeDialog.h"
#include "richtext/BarcodeHints.h"
#include "richtexteditor/BarcodePreview.h"
#include "richtext/CellPainter.h"
#include "richtext/LabelBarcode.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"

namespace {

Barcode barcodeOf(BarcodeKind kind, const QString &data)
{
    Barcode barcode;
    barcode.kind = kind;
    barcode.data = data;
    return barcode;
}

QList<Barcode> barcodesIn(const RichText &text)
{
    return LabelBarcodes::barcodesIn(text.document());
}

struct Ink
{
    int dark = 0;     // nearly black pixels
    int coloured = 0; // pixels of a clear colour (red, yellow, blue) or light grey
};

Ink inkIn(const QImage &image, const QRect &area)
{
    Ink ink;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.lightness() < 80 && colour.saturation() < 60)
                ++ink.dark;
            else if (colour != Qt::white)
                ++ink.coloured;
        }
    }
    return ink;
}

// The dialog as the user sees it, with the preview's place in it.
QImage shown(BarcodeDialog &dialog, QRect *previewArea)
{
    QApplication::processEvents();
    const QImage image = dialog.grab().toImage();
    *previewArea = QRect(dialog.preview()->mapTo(&dialog, QPoint(0, 0)), dialog.preview()->size());
    return image;
}

} // namespace

// The preview follows the data as they are typed: a barcode drawn in black for data the
// kind takes, zint's reason in its place, and OK unavailable, for data it does not.
TEST(BarcodeDialog, PreviewShowsTheBarcodeOrWhyTheDataDoNotFit)
{
    const struct
    {
        BarcodeKind kind;
        const char *data;
        bool acceptable;
        const char *message; // part of what the dialog says
    } cases[] = {
        {BarcodeKind::Code128, "ABC-123", true, "Size on the label"},
        {BarcodeKind::QrCode, "https://example.org/track?id=1", true, "Size on the label"},
        {BarcodeKind::IntelligentMail, "01234567094987654321-01234567891", true, "Size on the label"},
        {BarcodeKind::IntelligentMail, "0123456709498765432", false, "Invalid length for tracking code"},
        {BarcodeKind::IntelligentMail, "0123456709498765432A", false, "Invalid character in data"},
        {BarcodeKind::RoyalMail4State, "SN34 RD1A", false, "Invalid character in data"},
        {BarcodeKind::AustraliaPost, "1234567", false, "Input wrong length"},
        {BarcodeKind::Itf14, "98898765432106", false, "Input too long"},
        {BarcodeKind::Ean13, "4006381333932", false, "Invalid check digit"},
        {BarcodeKind::Mailmark, "1", false, "out of range"},
        // Encoded, with zint's remark.
        {BarcodeKind::Postnet, "1234", true, "Input length is not standard"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.data);
        BarcodeDialog dialog(nullptr, barcodeOf(c.kind, QString()), false, BarcodeDialog::Units::Inches);
        dialog.show();
        EXPECT_FALSE(dialog.okButton()->isEnabled()) << "no data yet";
        EXPECT_EQ(dialog.message(), QStringLiteral("Type the data to encode."));
        QTest::keyClicks(dialog.dataEdit(), QString::fromUtf8(c.data));
        EXPECT_EQ(dialog.barcode().data, QString::fromUtf8(c.data));
        EXPECT_EQ(dialog.okButton()->isEnabled(), c.acceptable);
        EXPECT_EQ(dialog.isAcceptable(), c.acceptable);
        EXPECT_TRUE(dialog.message().contains(QLatin1String(c.message))) << dialog.message().toStdString();
        EXPECT_EQ(dialog.preview()->showsBarcode(), c.acceptable);
        EXPECT_EQ(dialog.preview()->showsError(), !c.acceptable);

        // What the user sees: bars in the preview, or only the message's coloured letters.
        QRect area;
        const Ink ink = inkIn(shown(dialog, &area), area);
        if (c.acceptable) {
            EXPECT_GT(ink.dark, area.width() * area.height() / 50);
        } else {
            EXPECT_EQ(ink.dark, 0);
            EXPECT_GT(ink.coloured, 20);
        }
    }
}

// The preview shows the whole barcode at any size it is given: its modules are whole
// pixels, the fewer where more would run past its edge (an Intelligent Mail barcode of
// 2.6 pixels a module used to be drawn 3 and lose its last bars at the right).
TEST(BarcodePreview, ShowsTheWholeBarcodeAtEverySize)
{
    const struct
    {
        BarcodeKind kind;
        const char *data;
        int bars; // along the middle row
    } barcodes[] = {
        {BarcodeKind::IntelligentMail, "01234567094987654321-01234567891", 65},
        {BarcodeKind::Code128, "Hello", 3 * 7 + 4},
    };
    for (const auto &b : barcodes) {
        Barcode barcode = barcodeOf(b.kind, QString::fromUtf8(b.data));
        barcode.showText = false;
        const BarcodeEncoding encoding = encodeBarcode(barcode);
        ASSERT_TRUE(encoding.isValid()) << encoding.error.toStdString();
        // The dialog's preview is about 360 pixels wide; sizes around it land between
        // whole pixels a module.
        for (int width = 300; width <= 420; width += 7) {
            SCOPED_TRACE(std::string(b.data) + " in " + std::to_string(width) + " pixels");
            BarcodePreview preview;
            preview.resize(width, 140);
            preview.showBarcode(barcode, encoding.drawing);
            const QImage image = preview.grab().toImage();
            const QRect inside = image.rect().adjusted(1, 1, -1, -1);
            const QRect ink = PixelGrid::darkBounds(image);
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_TRUE(inside.contains(ink)) << ink.left() << ".." << ink.right() << " of " << image.width();
            EXPECT_EQ(int(PixelGrid::darkRuns(image, ink.center().y()).size()), b.bars);
        }
    }
}

// Choosing another kind in the list checks the same data against it; the hint says what
// the kind takes, and the height and text boxes are offered only where they mean something.
TEST(BarcodeDialog, AnotherKindChecksTheDataAgainAndOffersItsSettings)
{
    BarcodeDialog dialog(nullptr, barcodeOf(BarcodeKind::Code128, QStringLiteral("12345")), false,
                         BarcodeDialog::Units::Inches);
    dialog.show();
    const struct
    {
        BarcodeKind kind;
        bool acceptable;
        bool height;
        bool text;
    } cases[] = {
        {BarcodeKind::Postnet, true, true, false},
        {BarcodeKind::IntelligentMail, false, true, false},
        {BarcodeKind::QrCode, true, false, false},
        {BarcodeKind::Code39, true, true, true},
        {BarcodeKind::RoyalMail4State, true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.kind));
        dialog.kindList()->setCurrentIndex(dialog.kindList()->findData(int(c.kind)));
        EXPECT_EQ(dialog.barcode().kind, c.kind);
        EXPECT_EQ(dialog.okButton()->isEnabled(), c.acceptable) << dialog.message().toStdString();
        EXPECT_EQ(dialog.heightBox()->isEnabled(), c.height);
        EXPECT_EQ(dialog.showTextBox()->isEnabled(), c.text);
        EXPECT_EQ(dialog.showTextBox()->isChecked(), c.text) << "a kind without text shows the box unchecked";
        EXPECT_EQ(dialog.barcode().showText, c.text);
        EXPECT_TRUE(dialog.findChild<QLabel *>(QStringLiteral("hintLabel"))->text().contains(barcodeExampleData(c.kind)));
        // The example the hint gives is data the kind takes.
        EXPECT_TRUE(encodeBarcode(barcodeOf(c.kind, barcodeExampleData(c.kind))).isValid());
    }
}

// Opened on a barcode, the dialog gives it back unchanged when nothing is touched, also for
// sizes its boxes round; what the user changes comes back in thousandths of an inch.
TEST(BarcodeDialog, GivesTheBarcodeBackAsOpenedOrAsChanged)
{
    Barcode odd = barcodeOf(BarcodeKind::Code128, QStringLiteral("X-1"));
    odd.height = 777;
    odd.moduleWidth = 17;
    odd.showText = false;
    odd.rotation = BarcodeRotation::Clockwise90;
    Barcode mail = barcodeOf(BarcodeKind::IntelligentMail, QStringLiteral("01234567094987654321"));
    mail.showText = true; // stored so, though the kind has no text
    mail.moduleWidth = 19;
    Barcode model = barcodeOf(BarcodeKind::QrCode, QStringLiteral("\u00abWeb\u00bb"));
    model.rotation = BarcodeRotation::Clockwise270;
    for (const Barcode &barcode : {odd, mail, model}) {
        for (const BarcodeDialog::Units units : {BarcodeDialog::Units::Inches, BarcodeDialog::Units::Millimetres}) {
            BarcodeDialog dialog(nullptr, barcode, true, units);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Barcode"));
            EXPECT_EQ(dialog.barcode(), barcode) << barcode.data.toStdString();
            EXPECT_TRUE(dialog.okButton()->isEnabled());
        }
    }

    BarcodeDialog dialog(nullptr, odd, true, BarcodeDialog::Units::Inches);
    EXPECT_DOUBLE_EQ(dialog.heightBox()->value(), 0.78);
    EXPECT_EQ(dialog.scaleBox()->value(), 131); // 17 of the standard 13 thousandths
    dialog.heightBox()->setValue(0.5);
    dialog.scaleBox()->setValue(100);
    dialog.rotationList()->setCurrentIndex(dialog.rotationList()->findData(180));
    dialog.showTextBox()->setChecked(true);
    Barcode changed = odd;
    changed.height = 500;
    changed.moduleWidth = 0; // the standard
    changed.rotation = BarcodeRotation::UpsideDown;
    changed.showText = true;
    EXPECT_EQ(dialog.barcode(), changed);
    dialog.scaleBox()->setValue(200);
    EXPECT_EQ(dialog.barcode().moduleWidth, 26);
    // Another kind starts at its standard height.
    dialog.kindList()->setCurrentIndex(dialog.kindList()->findData(int(BarcodeKind::Code39)));
    EXPECT_EQ(dialog.heightBox()->value(), 0.0);
    EXPECT_EQ(dialog.heightBox()->text(), QStringLiteral("Standard"));
    EXPECT_EQ(dialog.barcode().height, 0);

    BarcodeDialog metric(nullptr, odd, true, BarcodeDialog::Units::Millimetres);
    metric.heightBox()->setValue(20.0);
    EXPECT_EQ(metric.barcode().height, 787);
}

// Data with fields of an address list are taken as they are and previewed as a
// placeholder of the kind's size.
TEST(BarcodeDialog, DataWithFieldsAreTakenAndShownAsAPlaceholder)
{
    for (const char *data : {"\u00abIMb\u00bb", "\u00abTracking\u00bb-\u00abZip\u00bb", "{{IMb}}"}) {
        SCOPED_TRACE(data);
        BarcodeDialog dialog(nullptr, barcodeOf(BarcodeKind::IntelligentMail, QString()), false,
                             BarcodeDialog::Units::Inches);
        dialog.show();
        QTest::keyClicks(dialog.dataEdit(), QString::fromUtf8(data));
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        EXPECT_FALSE(dialog.preview()->showsBarcode());
        EXPECT_FALSE(dialog.preview()->showsError());
        EXPECT_TRUE(dialog.message().startsWith(QStringLiteral("Filled in label by label"))) << dialog.message().toStdString();
        QRect area;
        EXPECT_GT(inkIn(shown(dialog, &area), area).coloured, 100);
    }
    // Guillemets that hold no field are data like any other.
    EXPECT_FALSE(barcodeDataHasFields(QStringLiteral("\u00ab\u00bb")));
    EXPECT_FALSE(barcodeDataHasFields(QStringLiteral("{IMb}")));
}

// A barcode wider or taller than the label is refused with the sizes; turned or made
// smaller it fits.
TEST(BarcodeDialog, ABarcodeLargerThanTheLabelIsNotAccepted)
{
    Barcode barcode = barcodeOf(BarcodeKind::IntelligentMail, QStringLiteral("01234567094987654321"));
    const QSize size = *LabelBarcodes::sizeTwips(barcode);
    BarcodeDialog dialog(nullptr, barcode, false, BarcodeDialog::Units::Inches);
    dialog.setAvailableSize(QSize(size.width() - 1, size.height() * 10));
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_TRUE(dialog.message().startsWith(QStringLiteral("Wider than the label"))) << dialog.message().toStdString();
    dialog.scaleBox()->setValue(90);
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    dialog.scaleBox()->setValue(100);
    dialog.rotationList()->setCurrentIndex(dialog.rotationList()->findData(90));
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_TRUE(dialog.message().startsWith(QStringLiteral("Taller than the label"))) << dialog.message().toStdString();
    dialog.setAvailableSize(QSize(size.height(), size.width()));
    EXPECT_TRUE(dialog.okButton()->isEnabled());
}

TEST(BarcodeDialog, HelpButtonShowsTheBarcodeTopic)
{
    RecordingHelp help;
    BarcodeDialog dialog(nullptr, Barcode{}, false, BarcodeDialog::Units::Inches);
    dialog.findChild<QPushButton *>(QStringLiteral("helpButton"))->click();
    EXPECT_EQ(help.contexts, QList<int>{BarcodeDialog::HelpContext});
    EXPECT_EQ(dialog.result(), 0);
}

// A barcode whose data do not fit its kind, or hold fields (which Code 128 would encode as
// they stand), keeps the place of its kind's example and shows a box there on the screen;
// on paper the place stays blank.
TEST(BarcodePlaceholder, TakesTheKindsSizeOnScreenAndNothingOnPaper)
{
    Barcode turned = barcodeOf(BarcodeKind::Code128, QStringLiteral("\u00abSku\u00bb"));
    turned.rotation = BarcodeRotation::Clockwise90;
    turned.moduleWidth = 20;
    Barcode tiny = barcodeOf(BarcodeKind::QrCode, QString(3000, QLatin1Char('@')));
    tiny.moduleWidth = 1;
    Barcode huge = barcodeOf(BarcodeKind::Code39, QStringLiteral("lower case \u00e9"));
    huge.height = 30000; // no example of this size fits a label either
    const Barcode cases[] = {
        barcodeOf(BarcodeKind::IntelligentMail, QStringLiteral("12345")),
        barcodeOf(BarcodeKind::Ean13, QStringLiteral("not digits")),
        turned,
        tiny,
        huge,
    };
    constexpr qreal Dpi = 96;
    for (const Barcode &barcode : cases) {
        SCOPED_TRACE(barcode.data.left(20).toStdString());
        ASSERT_TRUE(LabelBarcodes::isPlaceholder(barcode));
        Barcode example = barcode;
        example.data = barcodeExampleData(barcode.kind);
        const QSize twips = LabelBarcodes::displaySizeTwips(barcode);
        EXPECT_EQ(twips, LabelBarcodes::sizeTwips(example).value_or(
                             barcode.rotation == BarcodeRotation::Clockwise90 ? QSize(720, 1440) : QSize(1440, 720)));

        RichText text;
        QTextCursor cursor(&text.document());
        LabelBarcodes::insert(cursor, barcode);
        const int width = 800;
        const int height = 600;
        const QRect box(0, 0, int(twips.width() * Dpi / 1440), int(twips.height() * Dpi / 1440));
        EXPECT_NEAR(CellPainter::formattedHeight(text, width, Dpi), box.height(), 2);
        for (const int option : {CellPainter::ScreenPicture, CellPainter::PrinterOutput}) {
            QImage image(width, height, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            CellPainter::paint(painter, text, 0, 0, width, height, Dpi, option);
            painter.end();
            const Ink ink = inkIn(image, QRect(0, 0, width, height));
            if (option == CellPainter::ScreenPicture) {
                EXPECT_GT(ink.coloured, box.width() * box.height() / 2) << "the light box";
                EXPECT_EQ(inkIn(image, QRect(box.right() + 2, 0, width, height)).coloured, 0) << "within its place";
            } else {
                EXPECT_EQ(ink.coloured + ink.dark, 0);
            }
        }
        // The screen's turn again: painting for the printer left no mark on the text.
        EXPECT_FALSE(text.document().property(LabelBarcodes::PrinterOutputProperty).toBool());
    }
}

// Where the screen has room the dialog is as large as its controls, hints and messages
// included: nothing scrolls.
TEST(BarcodeDialog, ShowsEverythingUnscrolledWhereTheScreenHasRoom)
{
    for (const BarcodeKind kind : {BarcodeKind::Code128, BarcodeKind::Mailmark, BarcodeKind::QrCode}) {
        BarcodeDialog dialog(nullptr, barcodeOf(kind, QString()), false, BarcodeDialog::Units::Inches);
        dialog.show();
        QApplication::processEvents();
        const auto *area = dialog.findChild<QScrollArea *>(QStringLiteral("controlsArea"));
        ASSERT_NE(area, nullptr);
        ASSERT_LT(dialog.frameGeometry().height(), dialog.screen()->availableGeometry().height());
        EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << int(kind);
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << int(kind);
    }
}

// On a screen of 1024 x 600 pixels at two device pixels per pixel (the run
// richtext_small_screen; 512 x 300 for the program) the dialog fits the screen with its
// buttons in view, its controls scrolling above them. On other screens it fits as well.
TEST(SmallScreen, TheBarcodeDialogFitsTheScreen)
{
    BarcodeDialog dialog(nullptr, barcodeOf(BarcodeKind::QrCode, QStringLiteral("https://example.org")), false,
                         BarcodeDialog::Units::Inches);
    dialog.show();
    QApplication::processEvents();
    const QRect frame = dialog.frameGeometry();
    const QRect available = dialog.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(frame)) << "frame " << frame.width() << " x " << frame.height() << " at "
                                           << frame.x() << ", " << frame.y() << " on " << available.width() << " x "
                                           << available.height();
    for (QWidget *control :
         {static_cast<QWidget *>(dialog.okButton()), dialog.findChild<QWidget *>(QStringLiteral("helpButton"))}) {
        const QRect place(control->mapTo(&dialog, QPoint(0, 0)), control->size());
        EXPECT_TRUE(dialog.rect().contains(place)) << control->objectName().toStdString();
    }
    // The controls scroll up and down, never sideways: the data box is in view across.
    const auto *area = dialog.findChild<QScrollArea *>(QStringLiteral("controlsArea"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    const QRect data(dialog.dataEdit()->mapTo(area->viewport(), QPoint(0, 0)), dialog.dataEdit()->size());
    EXPECT_LE(data.right(), area->viewport()->rect().right());
}

// Inserting a barcode is one undo step; text typed after it is text; a selected barcode is
// replaced in one undo step and stays selected.
TEST(RichTextEditorBarcodes, InsertAndReplaceAreOneUndoStepEach)
{
    RichTextEditor editor;
    editor.resize(400, 200);
    editor.show();
    QApplication::setActiveWindow(&editor);
    editor.setFocus();
    editor.insertTextAtCaret(QStringLiteral("Ship to "));
    const Barcode first = barcodeOf(BarcodeKind::QrCode, QStringLiteral("https://example.org"));
    editor.insertBarcode(first);
    QTest::keyClicks(&editor, QStringLiteral(" now"));
    EXPECT_EQ(barcodesIn(editor.text()), QList<Barcode>{first});
    EXPECT_EQ(editor.text().plainText(), QStringLiteral("Ship to \ufffc now"));

    editor.setCaretPosition(8);
    editor.setSelectionLength(1);
    ASSERT_EQ(editor.selectedBarcode(), first);
    EXPECT_FALSE(editor.selectedPicture().has_value());
    Barcode second = barcodeOf(BarcodeKind::Code128, QStringLiteral("ABC"));
    second.rotation = BarcodeRotation::Clockwise270;
    editor.replaceSelectedBarcode(second);
    EXPECT_EQ(editor.selectedBarcode(), second);
    EXPECT_EQ(barcodesIn(editor.text()), QList<Barcode>{second});

    editor.undo();
    EXPECT_EQ(barcodesIn(editor.text()), QList<Barcode>{first});
    editor.undo(); // the typing
    editor.undo();
    EXPECT_TRUE(barcodesIn(editor.text()).isEmpty());
    EXPECT_EQ(editor.text().plainText(), QStringLiteral("Ship to "));

    // Also where the caret comes after a barcode by a key.
    editor.clearText();
    editor.insertTextAtCaret(QStringLiteral("A"));
    editor.insertBarcode(first);
    editor.insertTextAtCaret(QStringLiteral("B"));
    QTest::keyClick(&editor, Qt::Key_Left);
    QTest::keyClicks(&editor, QStringLiteral(":"));
    EXPECT_EQ(barcodesIn(editor.text()), QList<Barcode>{first});
    EXPECT_EQ(editor.text().plainText(), QStringLiteral("A\ufffc:B"));

    editor.setReadOnly(true);
    editor.insertBarcode(second);
    EXPECT_EQ(barcodesIn(editor.text()), QList<Barcode>{first});
}
