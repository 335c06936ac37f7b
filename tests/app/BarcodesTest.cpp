#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <optional>

#include "MainWindowTestFixture.h"
#include "richtexteditor/BarcodeDialog.h"
#include "richtexteditor/BarcodePreview.h"
#include "richtexteditor/FormattingToolBar.h"
#include "richtext/LabelBarcode.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"

namespace {

QList<Barcode> barcodesOf(const RichText &text)
{
    return LabelBarcodes::barcodesIn(text.document());
}

Barcode makeBarcode(BarcodeKind kind, const QString &data)
{
    Barcode barcode;
    barcode.kind = kind;
    barcode.data = data;
    return barcode;
}

// Answers the barcode dialog as a user would: picks the kind, types the data and presses
// OK, which must be available. what gets the dialog as it opened, for checks.
std::function<int(QDialog &)> chooseBarcode(BarcodeKind kind, const QString &data,
                                            std::function<void(BarcodeDialog &)> what = {})
{
    return [kind, data, what](QDialog &shown) {
        auto *dialog = qobject_cast<BarcodeDialog *>(&shown);
        if (!dialog)
            return int(QDialog::Rejected);
        if (what)
            what(*dialog);
        dialog->kindList()->setCurrentIndex(dialog->kindList()->findData(int(kind)));
        dialog->dataEdit()->selectAll();
        QTest::keyClicks(dialog->dataEdit(), data);
        if (!dialog->okButton()->isEnabled())
            return int(QDialog::Rejected);
        dialog->okButton()->click();
        return dialog->result();
    };
}

class Barcodes : public MainWindowWithPageTest
{
protected:
    RichTextEditor &editor() { return *m_window->editor(); }
    const RichText &cell(int number) { return *m_window->page().cellText(number); }
    FormattingToolBar &toolBar() { return *m_window->formattingToolBar(); }
    QMenu &menu(const char *name) { return *control<QMenu>(*m_window, name); }

    // The barcode's place in the editor's viewport when it is the label's first character.
    QRect firstObjectRect(const Barcode &barcode)
    {
        const QSize twips = LabelBarcodes::displaySizeTwips(barcode);
        const double pixelsPerTwip = editor().screenPpi() * editor().zoom() / 100.0 / 1440.0;
        return QRect(0, 0, int(twips.width() * pixelsPerTwip), int(twips.height() * pixelsPerTwip));
    }

    void doubleClick(const QPoint &point)
    {
        QTest::mouseDClick(editor().viewport(), Qt::LeftButton, {}, point);
        QApplication::processEvents();
    }
};

// The toolbar button, the Edit menu and the editor's context menu each open the dialog
// and put the barcode chosen at the caret, in the label and the page.
TEST_F(Barcodes, InsertBarcodeFromTheToolbarTheEditMenuAndTheContextMenu)
{
    QAction *insert = toolBar().insertBarcodeAction();
    ASSERT_TRUE(menu("editMenu").actions().contains(insert));
    ASSERT_TRUE(menu("editorMenu").actions().contains(insert));
    const int afterPicture = int(menu("editMenu").actions().indexOf(toolBar().insertPictureAction())) + 1;
    EXPECT_EQ(menu("editMenu").actions().value(afterPicture), insert);
    EXPECT_FALSE(insert->icon().isNull());

    const struct
    {
        const char *how;
        std::function<void()> trigger;
        Barcode barcode;
    } cases[] = {
        {"toolbar button",
         [this] { qobject_cast<QToolButton *>(toolBar().widgetForAction(toolBar().insertBarcodeAction()))->click(); },
         makeBarcode(BarcodeKind::QrCode, QStringLiteral("https://example.org"))},
        {"Edit menu",
         [this] {
             for (QAction *action : menu("editMenu").actions()) {
                 if (action->text() == QStringLiteral("Insert Barc&ode..."))
                     action->trigger();
             }
         },
         makeBarcode(BarcodeKind::Code128, QStringLiteral("ABC-123"))},
        {"context menu",
         [this] {
             for (QAction *action : menu("editorMenu").actions()) {
                 if (action->text() == QStringLiteral("Insert Barc&ode..."))
                     action->trigger();
             }
         },
         makeBarcode(BarcodeKind::Postnet, QStringLiteral("12345"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        m_window->clearLabel();
        m_window->document().markClean();
        m_prompts.reset();
        QTest::keyClicks(&editor(), QStringLiteral("Acme "));
        m_prompts.dialogAnswers.push_back(chooseBarcode(c.barcode.kind, c.barcode.data));
        c.trigger();
        EXPECT_EQ(m_prompts.log, QStringList(QStringLiteral("Dialog: Insert Barcode")));
        Barcode expected = c.barcode;
        // Kinds without text under the bars leave the text box unchecked.
        expected.showText = c.barcode.kind == BarcodeKind::Code128;
        EXPECT_EQ(barcodesOf(cell(1)), QList<Barcode>{expected});
        EXPECT_TRUE(m_window->isModified());
        QTest::keyClicks(&editor(), QStringLiteral(" Ltd"));
        EXPECT_EQ(cell(1).plainText(), QStringLiteral("Acme \ufffc Ltd"));
        EXPECT_EQ(barcodesOf(cell(1)).size(), 1);
    }

    // Cancelled, nothing changes; the next dialog starts from the last barcode's settings.
    m_window->clearLabel();
    m_prompts.dialogAnswers.push_back([](QDialog &dialog) {
        auto &barcode = static_cast<BarcodeDialog &>(dialog);
        EXPECT_EQ(barcode.barcode().kind, BarcodeKind::Postnet);
        EXPECT_TRUE(barcode.barcode().data.isEmpty());
        return int(QDialog::Rejected);
    });
    insert->trigger();
    EXPECT_TRUE(cell(1).isEmpty());
}

// A barcode is stored in the page file as a field and comes back the same when the file
// is opened again.
TEST_F(Barcodes, BarcodesSurviveSavingAndOpening)
{
    Barcode mail = makeBarcode(BarcodeKind::IntelligentMail, QStringLiteral("01234567094987654321-62704"));
    mail.moduleWidth = 16; // 70 %, so that it fits the label
    mail.showText = false;
    QTest::keyClicks(&editor(), QStringLiteral("Ms Ada Example"));
    QTest::keyClick(&editor(), Qt::Key_Return);
    m_prompts.dialogAnswers.push_back(chooseBarcode(mail.kind, mail.data, [](BarcodeDialog &dialog) {
        dialog.scaleBox()->setValue(70);
    }));
    toolBar().insertBarcodeAction()->trigger();
    ASSERT_EQ(barcodesOf(cell(1)), QList<Barcode>{mail});

    m_window->pagePanel()->activateCell(2);
    const Barcode qr = makeBarcode(BarcodeKind::QrCode, QStringLiteral("https://example.org/?q=\"a b\""));
    m_prompts.dialogAnswers.push_back(chooseBarcode(qr.kind, qr.data));
    toolBar().insertBarcodeAction()->trigger();
    ASSERT_EQ(barcodesOf(cell(2)).size(), 1);
    const Barcode storedQr = barcodesOf(cell(2))[0];

    const QString file = m_folder->file(QStringLiteral("BARCODES.QLN"));
    m_prompts.saveAnswers = {file};
    m_window->savePageAs();
    const QByteArray bytes = readFileBytes(file);
    EXPECT_TRUE(bytes.contains("DISPLAYBARCODE \"01234567094987654321-62704\" IMB \\\\s 70")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("DISPLAYBARCODE \"https://example.org/?q=\\\\\"a b\\\\\"\" QR")) << bytes.toStdString();

    ASSERT_TRUE(m_window->openPageFile(file));
    EXPECT_EQ(barcodesOf(cell(1)), QList<Barcode>{mail});
    EXPECT_EQ(barcodesOf(cell(2)), QList<Barcode>{storedQr});
    EXPECT_EQ(cell(1).plainText(), QStringLiteral("Ms Ada Example\n\ufffc"));
}

// A double click on a barcode opens the dialog on it; OK replaces it as one undo step, and
// the next undo takes the inserted barcode away. The context menu's Barcode... does the
// same for the selected barcode and is available only then.
TEST_F(Barcodes, ADoubleClickChangesTheBarcodeAsOneUndoStep)
{
    const Barcode first = makeBarcode(BarcodeKind::QrCode, QStringLiteral("first"));
    m_prompts.dialogAnswers.push_back(chooseBarcode(first.kind, first.data));
    toolBar().insertBarcodeAction()->trigger();
    QTest::keyClicks(&editor(), QStringLiteral(" Acme"));
    ASSERT_EQ(barcodesOf(cell(1)).size(), 1);
    const QRect place = firstObjectRect(barcodesOf(cell(1))[0]);

    m_prompts.reset();
    m_prompts.dialogAnswers.push_back(chooseBarcode(BarcodeKind::DataMatrix, QStringLiteral("second"),
                                                    [](BarcodeDialog &dialog) {
                                                        EXPECT_EQ(dialog.dataEdit()->text(), QStringLiteral("first"));
                                                        EXPECT_EQ(dialog.barcode().kind, BarcodeKind::QrCode);
                                                    }));
    doubleClick(place.center());
    EXPECT_EQ(m_prompts.log, QStringList(QStringLiteral("Dialog: Barcode")));
    ASSERT_EQ(barcodesOf(cell(1)).size(), 1);
    EXPECT_EQ(barcodesOf(cell(1))[0].kind, BarcodeKind::DataMatrix);
    EXPECT_EQ(barcodesOf(cell(1))[0].data, QStringLiteral("second"));
    EXPECT_EQ(cell(1).plainText(), QStringLiteral("\ufffc Acme"));

    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(barcodesOf(cell(1)).size(), 1);
    EXPECT_EQ(barcodesOf(cell(1))[0].data, QStringLiteral("first"));
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier); // the typing
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(barcodesOf(cell(1)).isEmpty());
    EXPECT_TRUE(cell(1).isEmpty());

    // Redo brings the label's whole edit back: the changed barcode and the typing.
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(barcodesOf(cell(1)).size(), 1);
    EXPECT_EQ(barcodesOf(cell(1))[0].data, QStringLiteral("second"));
    EXPECT_EQ(cell(1).plainText(), QStringLiteral("\ufffc Acme"));

    // The context menu: Barcode... only for a selected barcode.
    QAction *change = control<QAction>(*m_window, "barcodeAction");
    QMenu &context = menu("editorMenu");
    editor().setCaretPosition(1);
    context.popup(QPoint(0, 0));
    EXPECT_FALSE(change->isEnabled());
    context.hide();
    QTest::mouseClick(editor().viewport(), Qt::LeftButton, {},
                      firstObjectRect(barcodesOf(cell(1))[0]).center());
    ASSERT_TRUE(editor().selectedBarcode().has_value());
    context.popup(QPoint(0, 0));
    EXPECT_TRUE(change->isEnabled());
    context.hide();
    m_prompts.reset();
    m_prompts.dialogAnswers.push_back(chooseBarcode(BarcodeKind::QrCode, QStringLiteral("third")));
    change->trigger();
    EXPECT_EQ(m_prompts.log, QStringList(QStringLiteral("Dialog: Barcode")));
    EXPECT_EQ(barcodesOf(cell(1))[0].data, QStringLiteral("third"));
}

// A barcode taller than the room the label has left is refused like a line too many: the
// label stays as it was.
TEST_F(Barcodes, ABarcodeThatDoesNotFitTheLabelIsRefused)
{
    QTest::keyClicks(&editor(), QStringLiteral("Acme"));
    for (const char *line : {"1 High Street", "Springfield"}) {
        QTest::keyClick(&editor(), Qt::Key_Return);
        QTest::keyClicks(&editor(), QLatin1String(line));
    }
    const QString text = cell(1).plainText();
    // Code 128 stands about three quarters of an inch tall; the label is an inch.
    m_prompts.dialogAnswers.push_back(chooseBarcode(BarcodeKind::Code128, QStringLiteral("ABC")));
    toolBar().insertBarcodeAction()->trigger();
    EXPECT_EQ(cell(1).plainText(), text);
    EXPECT_EQ(editor().text().plainText(), text);
    EXPECT_TRUE(barcodesOf(cell(1)).isEmpty());
    EXPECT_LE(editor().formattedTextHeight(), editor().height());

    // Alone in the label it fits.
    m_window->clearLabel();
    m_prompts.dialogAnswers.push_back(chooseBarcode(BarcodeKind::Code128, QStringLiteral("ABC")));
    toolBar().insertBarcodeAction()->trigger();
    EXPECT_EQ(barcodesOf(cell(1)).size(), 1);
}

// A page whose barcode holds data its kind does not take (changed by another program)
// opens; the page and the editor show a placeholder in its place, and a double click lets
// the user correct it.
TEST_F(Barcodes, ABarcodeWithBadDataFromAFileShowsAPlaceholderAndCanBeCorrected)
{
    const QString good = QStringLiteral("01234567094987654321");
    Barcode mail = makeBarcode(BarcodeKind::IntelligentMail, good);
    mail.moduleWidth = 16;
    mail.showText = false;
    editor().insertBarcode(mail);
    m_window->pagePanel()->activateCell(2);
    editor().insertBarcode(mail);
    const QString file = m_folder->file(QStringLiteral("BAD.QLN"));
    m_prompts.saveAnswers = {file};
    m_window->savePageAs();
    QByteArray bytes = readFileBytes(file);
    ASSERT_EQ(bytes.count(good.toLatin1()), 2);
    bytes.replace(good.toLatin1(), "0123456709498765432X"); // the same length
    {
        QFile patched(file);
        ASSERT_TRUE(patched.open(QIODevice::WriteOnly));
        patched.write(bytes);
    }
    ASSERT_TRUE(m_window->openPageFile(file));
    Barcode bad = mail;
    bad.data = QStringLiteral("0123456709498765432X");
    ASSERT_EQ(barcodesOf(cell(2)), QList<Barcode>{bad});
    ASSERT_TRUE(LabelBarcodes::isPlaceholder(bad));

    // The page shows label 2's placeholder: its light fill.
    const QImage page = m_window->pagePanel()->grab().toImage();
    int fill = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x)
            fill += page.pixelColor(x, y) == QColor(236, 241, 247);
    }
    const QRect place = firstObjectRect(bad);
    EXPECT_GT(fill, place.width() * place.height() / 3);

    // In the editor over label 1: the dialog opens on the bad data, says why, and takes the
    // corrected ones.
    m_prompts.reset();
    m_prompts.dialogAnswers.push_back(chooseBarcode(BarcodeKind::IntelligentMail, good, [](BarcodeDialog &dialog) {
        EXPECT_FALSE(dialog.okButton()->isEnabled());
        EXPECT_TRUE(dialog.preview()->showsError());
        EXPECT_TRUE(dialog.message().contains(QStringLiteral("Invalid character in data"))) << dialog.message().toStdString();
    }));
    doubleClick(place.center());
    EXPECT_EQ(m_prompts.log, QStringList(QStringLiteral("Dialog: Barcode")));
    EXPECT_EQ(barcodesOf(cell(1)), QList<Barcode>{mail});
}

} // namespace
