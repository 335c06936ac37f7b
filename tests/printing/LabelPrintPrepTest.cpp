#include <gtest/gtest.h>

#include <QFrame>
#include <QImage>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "platform/ScreenMetrics.h"
#include "printing/TLabelPrintPrep.h"
#include "PrintTestSupport.h"
#include "common/TestSupport.h"

namespace {

class LabelSelection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetScreenPPI(96);
        ScriptedPrompts::Instance().Reset();
        printer.setOutputFormat(QPrinter::PdfFormat);
    }
    void TearDown() override { SetScreenPPI(0); }

    std::unique_ptr<TLabelPrintPrep> Open(const TLabelLayoutRecord &layout)
    {
        auto dialog = std::make_unique<TLabelPrintPrep>(printer);
        dialog->SetLayout(layout);
        dialog->show();
        return dialog;
    }
    static QPoint Inside(const CellRect &r) { return QPoint(r.Left + 2, r.Top + 2); }
    static QColor ColourAt(TLabelPrintPrep &dialog, QPoint p)
    {
        return dialog.PaintBox()->grab().toImage().pixelColor(p);
    }
    static void Click(QWidget &dialog, const char *name)
    {
        auto *button = dialog.findChild<QAbstractButton *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    QPrinter printer;
};

TEST_F(LabelSelection, MiniatureRectangles)
{
    auto dialog = Open(ThirtyLabelLayout());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Labels Print"));
    EXPECT_EQ(dialog->LabelRects()[0], (CellRect{13, 19, 63, 38}));
    EXPECT_EQ(dialog->LabelRects()[1].Left, 65);
    EXPECT_EQ(dialog->LabelRects()[3].Top, 38);

    TLabelLayoutRecord gapped = ThirtyLabelLayout();
    gapped.ColumnGap = 125;
    dialog = Open(gapped);
    EXPECT_EQ(dialog->LabelRects()[0].Left, 13);
    EXPECT_EQ(dialog->LabelRects()[1].Left, 65 + 2);
    EXPECT_EQ(dialog->LabelRects()[2].Left, 117 + 2);
}

TEST_F(LabelSelection, LargePagesWidenOrHeightenThePagePanel)
{
    TLabelLayoutRecord legal = ThirtyLabelLayout();
    legal.PageHeight = 14000;
    auto dialog = Open(legal);
    EXPECT_EQ(dialog->PagePanelFrame()->size(), QSize(204, 346));

    TLabelLayoutRecord landscape = ThirtyLabelLayout();
    landscape.PageWidth = 11000;
    landscape.PageHeight = 8500;
    dialog = Open(landscape);
    EXPECT_EQ(dialog->PagePanelFrame()->size(), QSize(231, 294));
    EXPECT_EQ(dialog->size(), QSize(364, 363));
}

TEST_F(LabelSelection, PressTogglesTheLabelAndItsColour)
{
    auto dialog = Open(ThirtyLabelLayout());
    const QPoint first = Inside(dialog->LabelRects()[0]);
    EXPECT_EQ(ColourAt(*dialog, first), QColor(255, 128, 128));
    QTest::mousePress(dialog->PaintBox(), Qt::LeftButton, {}, first);
    EXPECT_FALSE(dialog->LabelChecked[0]);
    EXPECT_TRUE(dialog->LabelChecked[1]);
    EXPECT_EQ(ColourAt(*dialog, first), QColor(Qt::white));
    QTest::mousePress(dialog->PaintBox(), Qt::RightButton, {}, first);
    EXPECT_TRUE(dialog->LabelChecked[0]);
    EXPECT_EQ(ColourAt(*dialog, first), QColor(255, 128, 128));
}

TEST_F(LabelSelection, PressesOutsideTheLabelsChangeNothing)
{
    auto dialog = Open(ThirtyLabelLayout());
    const auto before = dialog->LabelChecked;
    const CellRect &r = dialog->LabelRects()[0];
    // the right edge of a label, the page margin, and the form's own background at the
    // place a label occupies in the paint box
    QTest::mousePress(dialog->PaintBox(), Qt::LeftButton, {}, QPoint(r.Right, r.Top + 2));
    QTest::mousePress(dialog->PaintBox(), Qt::LeftButton, {}, QPoint(11, 11));
    QTest::mousePress(dialog.get(), Qt::LeftButton, {}, Inside(r));
    EXPECT_EQ(dialog->LabelChecked, before);
}

TEST_F(LabelSelection, PrintNeedsAtLeastOneLabel)
{
    ScriptedPrompts &prompts = ScriptedPrompts::Instance();
    auto dialog = Open(ThirtyLabelLayout());
    Click(*dialog, "Selectnone");
    EXPECT_FALSE(dialog->AnyChecked());
    Click(*dialog, "BitBtn1");
    EXPECT_EQ(prompts.log.last(), QStringLiteral("Inform: Need at least one label selected"));
    EXPECT_TRUE(dialog->isVisible());

    Click(*dialog, "SelectAll");
    Click(*dialog, "BitBtn1");
    EXPECT_EQ(dialog->result(), TLabelPrintPrep::PrintResult);
    EXPECT_FALSE(dialog->isVisible());
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(dialog->LabelChecked[std::size_t(i)]);
}

TEST_F(LabelSelection, CancelAndSetup)
{
    ScriptedPrompts &prompts = ScriptedPrompts::Instance();
    auto dialog = Open(ThirtyLabelLayout());
    EXPECT_EQ(dialog->Copies(), 1);
    prompts.dialogAnswers.push_back([this](QDialog &) {
        printer.setCopyCount(4);
        return int(QDialog::Rejected);
    });
    Click(*dialog, "BitBtn2");
    EXPECT_EQ(dialog->Copies(), 1);
    prompts.dialogAnswers.push_back([this](QDialog &setup) {
        EXPECT_EQ(setup.objectName(), QStringLiteral("PrintDialog1"));
        printer.setCopyCount(3);
        return int(QDialog::Accepted);
    });
    Click(*dialog, "BitBtn2");
    EXPECT_EQ(dialog->Copies(), 3);
    Click(*dialog, "BitBtn3");
    EXPECT_EQ(dialog->result(), TLabelPrintPrep::CancelResult);
}

} // namespace
