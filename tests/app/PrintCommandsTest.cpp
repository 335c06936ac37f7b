#include <QAction>
#include <QDialog>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "../printing/PrintTestSupport.h"
#include "MainWindowTestFixture.h"
#include "printdialogs/PrintCommands.h"
#include "printdialogs/LabelSelectionDialog.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"
#include "printdialogs/PrintCommands.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"

namespace {

// The program's printer set to A4 paper, as a printer whose default paper is A4 gives it,
// a print system with one queue, and a page of the shipped Letter layout on the screen.
class PrintCommands : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        start();
        printer().setPageSize(QPageSize(QPageSize::A4));
        newPage(); // label 1 is being edited
        QTest::keyClicks(m_window->editor(), QStringLiteral("Letterhead"));
        ASSERT_EQ(m_window->page().layout().pageWidth, 8500);
        ASSERT_EQ(m_window->page().layout().pageHeight, 11000);
        setPrinterPresent(true);
        m_prompts.reset();
    }
    QPrinter &printer() { return m_window->printerSettings().printer(); }
};

TEST_F(PrintCommands, PrintSetupShowsThePaperOfThePageShown)
{
    QPageSize shown;
    m_prompts.dialogAnswers.push_back([&shown, this](QDialog &) {
        shown = printer().pageLayout().pageSize();
        return int(QDialog::Rejected);
    });
    control<QAction>(*m_window, "printSetupAction")->trigger();
    EXPECT_EQ(m_prompts.log, QStringList{QStringLiteral("Dialog: Print Setup")});
    EXPECT_EQ(shown.id(), QPageSize::Letter);
    EXPECT_EQ(printer().pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(PrintCommands, PrintPageComesOutOnTheLayoutsPaper)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    printer().setOutputFormat(QPrinter::PdfFormat);
    printer().setOutputFileName(pdf);
    answerLabelSelection(LabelSelectionAnswer::Print);
    control<QAction>(*m_window, "printPageAction")->trigger();
    EXPECT_EQ(m_prompts.log, QStringList{QStringLiteral("Dialog: Labels Print")});
    EXPECT_EQ(pdfPlainText(pdf), QStringLiteral("Letterhead"));
    EXPECT_EQ(pdfPageSizes(pdf), std::vector<QSizeF>{QSizeF(612, 792)});
}

// What the layout designer's Test Print runs: the calibration sheet of the sheet being
// designed (not of the page shown), on its own paper, on the program's printer.
TEST_F(PrintCommands, TheDesignersTestPrintIsTheCalibrationSheetOfTheGivenLayout)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("calibration.pdf"));
    printer().setOutputFormat(QPrinter::PdfFormat);
    printer().setOutputFileName(pdf);
    LabelLayout designed = thirtyLabelLayout();
    designed.name = QStringLiteral("Designed A4 sheet");
    designed.paperSize = 1;
    designed.pageWidth = 8268;
    designed.pageHeight = 11693;
    m_window->printCalibrationSheet(designed);
    EXPECT_TRUE(m_prompts.log.isEmpty()) << m_prompts.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(pdfPlainText(pdf).contains(QStringLiteral("Designed A4 sheet")));
    ASSERT_EQ(pdfPageSizes(pdf).size(), 1u);
    EXPECT_NEAR(pdfPageSizes(pdf).front().width(), 595, 1);
    EXPECT_NEAR(pdfPageSizes(pdf).front().height(), 842, 1);
    // The page shown is not touched.
    EXPECT_EQ(m_window->page().layout().pageWidth, 8500);

    // Without a printer the user is told so and nothing is printed.
    QFile::remove(pdf);
    setPrinterPresent(false);
    m_window->printCalibrationSheet(designed);
    EXPECT_EQ(m_prompts.log, QStringList{QStringLiteral("Inform: No printer is available for a test print.")});
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
