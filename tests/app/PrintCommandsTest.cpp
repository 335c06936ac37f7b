#include <QAction>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "../printing/PrintTestSupport.h"
#include "MainFormTestFixture.h"
#include "printing/PrintCommands.h"
#include "printing/TLabelPrintPrep.h"
#include "richtext/RichTextEditor.h"
#include "sheet/TQLNPagePanel.h"

namespace {

// The program's printer set to A4 paper, as a printer whose default paper is A4 gives it,
// and a page of the shipped Letter layout on the screen.
class PrintCommands : public MainFormTest
{
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        kept = CurrentPrinter().pageLayout();
        CurrentPrinter().setPageSize(QPageSize(QPageSize::A4));
        Start();
        NewPage(); // label 1 is being edited
        QTest::keyClicks(m_form->WPRichText1, QStringLiteral("Letterhead"));
        ASSERT_EQ(m_form->QuillanePanel->CurrentLayout().PageWidth, 8500);
        ASSERT_EQ(m_form->QuillanePanel->CurrentLayout().PageHeight, 11000);
        m_prompts.Reset();
    }
    void TearDown() override
    {
        QPrinter &printer = CurrentPrinter();
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPageLayout(kept);
        MainFormTest::TearDown();
    }

    QPageLayout kept;
};

TEST_F(PrintCommands, PrintSetupShowsThePaperOfThePageShown)
{
    QPageSize shown;
    m_prompts.dialogAnswers.push_back([&shown](QDialog &) {
        shown = CurrentPrinter().pageLayout().pageSize();
        return int(QDialog::Rejected);
    });
    m_form->mnuPrintSetup->trigger();
    EXPECT_EQ(m_prompts.log, QStringList{QStringLiteral("Dialog: Print Setup")});
    EXPECT_EQ(shown.id(), QPageSize::Letter);
    EXPECT_EQ(CurrentPrinter().pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(PrintCommands, PrintPageComesOutOnTheLayoutsPaper)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    QPrinter &printer = CurrentPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    m_form->PrinterOK = true;
    m_form->UpdateControls();
    m_prompts.dialogAnswers.push_back([](QDialog &d) {
        static_cast<TLabelPrintPrep &>(d).BitBtn1Click();
        return d.result();
    });
    m_form->mnuPrintPage->trigger();
    EXPECT_EQ(m_prompts.log, QStringList{QStringLiteral("Dialog: Labels Print")});
    EXPECT_EQ(PdfPlainText(pdf), QStringLiteral("Letterhead"));
    EXPECT_EQ(PdfPageSizes(pdf), std::vector<QSizeF>{QSizeF(612, 792)});
}

} // namespace
