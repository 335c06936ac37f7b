/*
 * Tests for the label selection dialog, mostly through a fixture that fixes the screen at 96 PPI
 * and sends the printer to PDF so pixel positions and colours come out the same on every run. Each
 * fixture test opens the dialog on a layout and then checks the rectangles of its miniature, the
 * sizes of its panels, the colours drawn for checked labels, and how presses and button clicks
 * change the selection and the dialog's result. Prompts and the Setup dialog are answered through
 * ScriptedPrompts, whose queued callbacks stand in for the user and whose log records the messages
 * shown. One test runs outside the fixture against a private CUPS server to check the printer name
 * the dialog shows.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "platform/ScreenMetrics.h"
#include "printdialogs/LabelSelectionDialog.h"
#include "PrintTestSupport.h"
#include "PrivateCupsServer.h"
#include "common/TestSupport.h"

namespace {

class LabelSelection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected pixel rectangles below only hold at this resolution; TearDown sets it back
        // to 0 after each test.
        setScreenPPI(96);
        // Clears queued answers and the log so nothing left by an earlier test is consumed here.
        ScriptedPrompts::instance().reset();
        // PDF output needs no printer queue, and it also hides the printer's name, as the printer
        // test shows.
        printer.setOutputFormat(QPrinter::PdfFormat);
    }
    void TearDown() override { setScreenPPI(0); }

    // The layout is set before show; reassigning the returned pointer in a test destroys the
    // previous dialog.
    std::unique_ptr<LabelSelectionDialog> open(const LabelLayout &layout)
    {
        auto dialog = std::make_unique<LabelSelectionDialog>(printer);
        dialog->setPageLayout(layout);
        dialog->show();
        return dialog;
    }
    // Two pixels in from the left and top so the point lands inside the label rather than on its
    // edge.
    static QPoint inside(const CellRect &r) { return QPoint(r.left + 2, r.top + 2); }
    static QColor colourAt(LabelSelectionDialog &dialog, QPoint p)
    {
        // Reads the miniature as it is actually drawn, so the test checks painting and not only
        // the selection state.
        return dialog.miniature()->grab().toImage().pixelColor(p);
    }
    static void clickAt(QWidget &dialog, const char *name)
    {
        // ASSERT_NE in a helper returns only from the helper, so the test goes on after a missing
        // button but is marked failed.
        auto *button = dialog.findChild<QAbstractButton *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    QPrinter printer;
};

TEST_F(LabelSelection, MiniatureRectangles)
{
    auto dialog = open(thirtyLabelLayout());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Labels Print"));
    // The thirty-label layout at 96 PPI: the second label starts at 65 and the fourth, on the
    // second row, at top 38.
    EXPECT_EQ(dialog->labelRects()[0], (CellRect{13, 19, 63, 38}));
    EXPECT_EQ(dialog->labelRects()[1].left, 65);
    EXPECT_EQ(dialog->labelRects()[3].top, 38);

    LabelLayout gapped = thirtyLabelLayout();
    // With this gap the first column stays at 13 while the second and third both move 2 pixels
    // right, to 67 and 119, rather than 65 and 117.
    gapped.columnGap = 125;
    dialog = open(gapped);
    EXPECT_EQ(dialog->labelRects()[0].left, 13);
    EXPECT_EQ(dialog->labelRects()[1].left, 65 + 2);
    EXPECT_EQ(dialog->labelRects()[2].left, 117 + 2);
}

TEST_F(LabelSelection, LargePagesWidenOrHeightenThePagePanel)
{
    LabelLayout legal = thirtyLabelLayout();
    legal.pageHeight = 14000;
    auto dialog = open(legal);
    // A Legal page, 14000 high, gives a taller page panel of 204 by 346 pixels.
    EXPECT_EQ(dialog->pagePanelFrame()->size(), QSize(204, 346));
    // The dialog grows so that the printer's name and the buttons stay below the page.
    const QWidget *bar = dialog->findChild<QFrame *>(QStringLiteral("buttonBar"));
    EXPECT_LT(dialog->pagePanelFrame()->geometry().bottom(), dialog->printerLabel()->y());
    EXPECT_LT(dialog->printerLabel()->geometry().bottom(), bar->y());
    // bottom() is y plus height minus 1, so this puts the button bar flush with the dialog's lower
    // edge.
    EXPECT_EQ(bar->geometry().bottom(), dialog->height() - 1);

    LabelLayout landscape = thirtyLabelLayout();
    landscape.pageWidth = 11000;
    landscape.pageHeight = 8500;
    dialog = open(landscape);
    // A page wider than high, 11000 by 8500, gives a 231 by 294 panel in a 364 by 363 dialog.
    EXPECT_EQ(dialog->pagePanelFrame()->size(), QSize(231, 294));
    EXPECT_EQ(dialog->size(), QSize(364, 363));
}

// The dialog names the queue the labels go to, and the one chosen in Setup; a PDF has no
// printer to name.
TEST(LabelSelectionPrinter, TheDialogNamesThePrinterQueue)
{
    PrivateCupsServer cups;
    // Skips rather than fails where no private CUPS server can be started; whyNot gives the
    // reason.
    if (!cups.whyNot().isEmpty())
        GTEST_SKIP() << cups.whyNot().toStdString();
    ASSERT_TRUE(cups.addQueue(QStringLiteral("Office")) && cups.addQueue(QStringLiteral("Hallway")))
        << cups.whyNot().toStdString();
    ScriptedPrompts &prompts = ScriptedPrompts::instance();
    prompts.reset();
    QPrinter printer(QPrinterInfo::printerInfo(QStringLiteral("Hallway")));
    {
        LabelSelectionDialog dialog(printer);
        dialog.setPageLayout(thirtyLabelLayout());
        EXPECT_FALSE(dialog.printerLabel()->isHidden());
        EXPECT_EQ(dialog.printerLabel()->text(), QStringLiteral("Printer: Hallway"));
        // The Setup answer picks Office in the printers combo; without the combo it rejects, so
        // the label keeps Hallway and the next expectation fails.
        prompts.dialogAnswers.push_back([](QDialog &setup) {
            auto *printers = setup.findChild<QComboBox *>(QStringLiteral("printers"));
            if (!printers)
                return int(QDialog::Rejected);
            printers->setCurrentIndex(printers->findText(QStringLiteral("Office")));
            setup.accept();
            return setup.result();
        });
        // The click opens Setup, which takes the answer queued above.
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("setupButton")), Qt::LeftButton); // Setup
        EXPECT_EQ(dialog.printerLabel()->text(), QStringLiteral("Printer: Office"));
    }
    {
        LabelSelectionDialog dialog(printer);
        // Exporting to PDF hides the name even though the printer still points at the Hallway
        // queue.
        dialog.setPurpose(LabelSelectionDialog::Purpose::ExportPdf);
        EXPECT_TRUE(dialog.printerLabel()->isHidden());
    }
    // PDF output alone hides it too, with the default purpose.
    printer.setOutputFormat(QPrinter::PdfFormat);
    LabelSelectionDialog dialog(printer);
    EXPECT_TRUE(dialog.printerLabel()->isHidden());
}

TEST_F(LabelSelection, PressTogglesTheLabelAndItsColour)
{
    auto dialog = open(thirtyLabelLayout());
    const QPoint first = inside(dialog->labelRects()[0]);
    // The first label starts checked and is drawn in this pink.
    EXPECT_EQ(colourAt(*dialog, first), QColor(255, 128, 128));
    // A left press unchecks the first label and leaves its neighbour checked; the right press
    // below checks it again and brings the pink back.
    QTest::mousePress(dialog->miniature(), Qt::LeftButton, {}, first);
    EXPECT_FALSE(dialog->checkedLabels()[0]);
    EXPECT_TRUE(dialog->checkedLabels()[1]);
    EXPECT_EQ(colourAt(*dialog, first), QColor(Qt::white));
    QTest::mousePress(dialog->miniature(), Qt::RightButton, {}, first);
    EXPECT_TRUE(dialog->checkedLabels()[0]);
    EXPECT_EQ(colourAt(*dialog, first), QColor(255, 128, 128));
}

TEST_F(LabelSelection, PressesOutsideTheLabelsChangeNothing)
{
    auto dialog = open(thirtyLabelLayout());
    const auto before = dialog->checkedLabels();
    const CellRect &r = dialog->labelRects()[0];
    // the right edge of a label, the page margin, and the form's own background at the
    // place a label occupies in the miniature
    QTest::mousePress(dialog->miniature(), Qt::LeftButton, {}, QPoint(r.right, r.top + 2));
    // This point is in the margin above and left of the first label.
    QTest::mousePress(dialog->miniature(), Qt::LeftButton, {}, QPoint(11, 11));
    // Same coordinates as inside the label, but pressed on the dialog rather than the miniature,
    // so no label is hit.
    QTest::mousePress(dialog.get(), Qt::LeftButton, {}, inside(r));
    EXPECT_EQ(dialog->checkedLabels(), before);
}

TEST_F(LabelSelection, PrintNeedsAtLeastOneLabel)
{
    ScriptedPrompts &prompts = ScriptedPrompts::instance();
    auto dialog = open(thirtyLabelLayout());
    clickAt(*dialog, "selectNoneButton");
    EXPECT_FALSE(dialog->anyChecked());
    // With nothing selected, Print only informs and the dialog stays open.
    clickAt(*dialog, "printButton");
    EXPECT_EQ(prompts.log.last(), QStringLiteral("Inform: Need at least one label selected"));
    EXPECT_TRUE(dialog->isVisible());

    clickAt(*dialog, "selectAllButton");
    clickAt(*dialog, "printButton");
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    EXPECT_FALSE(dialog->isVisible());
    // All thirty cells of the layout are checked after Select All.
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(dialog->checkedLabels()[std::size_t(i)]);
}

TEST_F(LabelSelection, CancelAndSetup)
{
    ScriptedPrompts &prompts = ScriptedPrompts::instance();
    auto dialog = open(thirtyLabelLayout());
    EXPECT_EQ(dialog->copies(), 1);
    // A rejected Setup leaves copies() at 1 even though the printer's count was set to 4.
    prompts.dialogAnswers.push_back([this](QDialog &) {
        printer.setCopyCount(4);
        return int(QDialog::Rejected);
    });
    clickAt(*dialog, "setupButton");
    EXPECT_EQ(dialog->copies(), 1);
    // An accepted Setup brings the printer's count of 3 into copies().
    prompts.dialogAnswers.push_back([this](QDialog &setup) {
        EXPECT_EQ(setup.objectName(), QStringLiteral("printerDialog"));
        printer.setCopyCount(3);
        return int(QDialog::Accepted);
    });
    clickAt(*dialog, "setupButton");
    EXPECT_EQ(dialog->copies(), 3);
    clickAt(*dialog, "cancelButton");
    EXPECT_EQ(dialog->result(), int(QDialog::Rejected));
}

} // namespace
