/*
 * Tests Print Preview, Export as PDF and the fill dialog's PDF and preview on a Letter page with
 * text in labels 1 and 2, with the program's printer writing a PDF file. Each command runs through
 * scripted prompts. Dialog answers are taken in the order the dialogs open, and prompts are logged
 * as they are shown, so tests check both the path through the dialogs and the files produced.
 * chooseLabels queues the label selection's answer. That answer queues the printer Setup answer at
 * the front, ahead of anything the test queued next. FillPreviewAndPdf adds a saved page with
 * placeholder fields and a three-address list.
 */
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "../printing/PrintTestSupport.h"
#include "MainWindowTestFixture.h"
#include "filldialog/FillFromListDialog.h"
#include "platform/PrinterNudges.h"
#include "printdialogs/LabelSelectionDialog.h"
#include "printdialogs/PrintCommands.h"
#include "printdialogs/PrintPreviewDialog.h"
#include "printing/SheetPreview.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPage.h"

namespace {

// A page of the shipped Letter layout with "Letterhead" in label 1 and "Second" in label
// 2; the program's printer writes a PDF.
class PreviewCommands : public MainWindowWithPageTest
{
protected:
    // A label's text put on the page as a command of the page's would.
    void setLabel(int cell, const RichText &text)
    {
        std::vector<CellText> texts;
        texts.push_back(CellText{cell, text});
        // The page document's own replace command is used, so the change goes through the path a
        // page command takes instead of the editor.
        m_window->document().replaceCellTexts(QStringLiteral("Set"), std::move(texts), {}, {});
    }

    void SetUp() override
    {
        MainWindowWithPageTest::SetUp();
        QTest::keyClicks(m_window->editor(), QStringLiteral("Letterhead"));
        setLabel(2, RichText::fromPlainText(QStringLiteral("Second")));
        // Nothing is printed unless this file appears, so tests check its existence to see whether
        // printing happened.
        printed = m_folder->file(QStringLiteral("printed.pdf"));
        QPrinter &printer = m_window->printerSettings().printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        // Nudges that are not zero, so the preview comparison shows they are applied to what is
        // shown.
        m_window->printerSettings().setNudges({20, -10, 0, 0});
        // Prompts from the fixture's own setup are cleared so each test's log starts empty.
        m_prompts.reset();
    }
    // Answers the label selection: label 2 off, copies through Setup.
    void chooseLabels(int copies)
    {
        QPrinter &printer = m_window->printerSettings().printer();
        // The printer is captured by reference; it belongs to the window, which outlives the
        // queued answer.
        m_prompts.dialogAnswers.push_back([copies, &printer](QDialog &d) {
            auto &dialog = dynamic_cast<LabelSelectionDialog &>(d);
            // The dialog counts labels from 0, so index 1 is label 2, matching labels[2] cleared
            // in the expected choice below.
            dialog.setLabelChecked(1, false);
            // Pushed to the front because setUpPrinter opens its dialog inside this answer, while
            // a preview answer the test queued later is already waiting in the queue.
            ScriptedPrompts::instance().dialogAnswers.push_front([copies, &printer](QDialog &) {
                printer.setCopyCount(copies);
                return int(QDialog::Accepted);
            });
            dialog.setUpPrinter();
            // The chosen labels are run from within the answer, and the dialog's result is then
            // returned as the exec result.
            dialog.printChosen();
            return dialog.result();
        });
    }

    QString printed;
};

TEST_F(PreviewCommands, TheFileMenuOffersThemAfterPrintPageWheneverAPageIsShown)
{
    const QList<QAction *> items = control<QMenu>(*m_window, "fileMenu")->actions();
    const qsizetype print = items.indexOf(control<QAction>(*m_window, "printPageAction"));
    ASSERT_GE(print, 0);
    // The two commands come straight after Print Page in the File menu.
    EXPECT_EQ(items.value(print + 1)->text(), QStringLiteral("Print Pre&view..."));
    EXPECT_EQ(items.value(print + 2)->text(), QStringLiteral("&Export as PDF..."));
    setPrinterPresent(false);
    EXPECT_TRUE(control<QAction>(*m_window, "printPageAction")->isEnabled()) << "it says so when there is no printer";
    EXPECT_TRUE(control<QAction>(*m_window, "printPreviewAction")->isEnabled()) << "a preview needs no printer";
    EXPECT_TRUE(control<QAction>(*m_window, "exportPdfAction")->isEnabled());
}

// The preview shows what Print Page would print with that choice (the program's nudges,
// the printer's paper and margins), each sheet once with the copies marked; its Print
// prints exactly that.
TEST_F(PreviewCommands, PrintPreviewShowsTheChosenSheetAndItsPrintPrintsIt)
{
    setPrinterPresent(true);
    // The saved form of the page from before, to show later that choosing labels and copies for a
    // run does not change the page.
    const QByteArray before = m_window->page().writeBytes();
    for (const bool print : {false, true}) {
        SCOPED_TRACE(print ? "printed from the preview" : "preview closed");
        m_prompts.reset();
        chooseLabels(2);
        QImage shown;
        double dpi = 0;
        m_prompts.dialogAnswers.push_back([&](QDialog &d) {
            auto &preview = dynamic_cast<PrintPreviewDialog &>(d);
            preview.show();
            EXPECT_EQ(preview.sheetCount(), 1);
            EXPECT_EQ(preview.copies(), 2);
            EXPECT_FALSE(preview.outlinesShown());
            shown = preview.sheetImage();
            // Device pixels per inch, so the expected image below is drawn at the same density as
            // the preview's.
            dpi = preview.sheetDpi() * preview.devicePixelRatioF();
            preview.findChild<QPushButton *>(print ? QStringLiteral("printButton") : QStringLiteral("closeButton"))->click();
            return preview.result();
        });
        control<QAction>(*m_window, "printPreviewAction")->trigger();
        // The label selection, its Setup (the printer's dialog), the preview.
        ASSERT_EQ(m_prompts.log.size(), 3);
        EXPECT_EQ(m_prompts.log.first(), QStringLiteral("Dialog: Print Preview"));
        EXPECT_EQ(m_prompts.log.last(), QStringLiteral("Dialog: Print Preview"));

        // The choice the answers made, built by hand: label 2 is off, index 0 is not a label, and
        // the nudges are the program's.
        PrintChoice choice;
        choice.labels.fill(true);
        choice.labels[0] = false; // no label 0
        choice.labels[2] = false;
        choice.nudges = m_window->printerSettings().nudges();
        const PrinterMetrics metrics = printerMetricsFor(m_window->printerSettings().printer(), m_window->page().layout());
        const QImage expected =
            SheetPreview(pageDocument(PrintSource::fromPage(m_window->page(), choice), 1), metrics).sheet(0, dpi);
        EXPECT_EQ(shown, expected);
        if (!print) {
            EXPECT_FALSE(QFileInfo::exists(printed));
            continue;
        }
        // Two copies of the one sheet give two PDF pages.
        EXPECT_EQ(pdfPageSizes(printed).size(), 2u);
        EXPECT_EQ(pdfText(printed, 2).simplified(), QStringLiteral("Letterhead"));
        EXPECT_EQ(m_window->page().writeBytes(), before) << "the choice is the run's, not the page's";
    }
}

TEST_F(PreviewCommands, WithoutAPrinterThePreviewShowsThePaperAndCannotPrint)
{
    setPrinterPresent(false);
    chooseLabels(1);
    bool printable = true;
    QString hint;
    m_prompts.dialogAnswers.push_back([&](QDialog &d) {
        auto *print = d.findChild<QPushButton *>(QStringLiteral("printButton"));
        printable = print->isEnabled();
        hint = print->toolTip();
        // Rejected after reading the button, so nothing is printed.
        return int(QDialog::Rejected);
    });
    control<QAction>(*m_window, "printPreviewAction")->trigger();
    EXPECT_FALSE(printable);
    EXPECT_EQ(hint, QStringLiteral("No printer is available"));
    EXPECT_FALSE(QFileInfo::exists(printed));
}

TEST_F(PreviewCommands, ExportAsPdfNamesTheFileAfterThePage)
{
    const struct
    {
        const char *name;
        QString pageFile; // empty: untitled
        QString proposed;
        QString title;
    } cases[] = {
        {"untitled", QString(), QStringLiteral("LF000000.pdf"), QStringLiteral("Untitled label page")},
        {"saved", m_folder->file(QStringLiteral("Party.QLN")), QStringLiteral("Party.pdf"), QStringLiteral("Party.QLN")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.pageFile.isEmpty()) {
            // Saving first gives the page a file name, which the export proposes with a PDF
            // extension.
            m_prompts.saveAnswers = {c.pageFile};
            m_window->savePageAs();
        }
        m_prompts.reset();
        const QString pdf = m_folder->file(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        // The label selection is answered with Print, and the queued save answer then gives the
        // export's file name.
        answerLabelSelection(LabelSelectionAnswer::Print);
        m_prompts.saveAnswers = {pdf};
        control<QAction>(*m_window, "exportPdfAction")->trigger();
        EXPECT_EQ(m_prompts.log, (QStringList{QStringLiteral("Dialog: Export as PDF"), QStringLiteral("Save: Export as PDF")}));
        ASSERT_FALSE(m_prompts.fileRequests.isEmpty());
        EXPECT_EQ(m_prompts.fileRequests.last().fileName, c.proposed);
        // The proposed folder is the test folder, the page's folder in the saved case.
        EXPECT_EQ(QDir(m_prompts.fileRequests.last().directory), QDir(m_folder->filePath()));
        // Both labels are in the export, since this answer leaves them all chosen.
        EXPECT_EQ(pdfPlainText(pdf), QStringLiteral("Letterhead Second"));
        EXPECT_EQ(pdfTitle(pdf), c.title);
    }
}

TEST_F(PreviewCommands, AnExportThatCannotBeWrittenIsReported)
{
    // The file's folder does not exist, so the file cannot be created.
    const QString pdf = m_folder->file(QStringLiteral("missing/labels.pdf"));
    answerLabelSelection(LabelSelectionAnswer::Print);
    m_prompts.saveAnswers = {pdf};
    control<QAction>(*m_window, "exportPdfAction")->trigger();
    EXPECT_EQ(m_prompts.log.last(), QStringLiteral("Error: Cannot create file ") + QDir::toNativeSeparators(pdf));
    // The export does not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(m_folder->file(QStringLiteral("missing"))));
}

// The fill dialog: a model label and a list of three addresses that fill two sheets from
// label 30.
class FillPreviewAndPdf : public PreviewCommands
{
protected:
    void SetUp() override
    {
        PreviewCommands::SetUp();
        // The editor is closed before label 1 is replaced through the page document.
        m_window->closeEditor();
        setLabel(1, RichText::fromPlainText(QStringLiteral("{{Name}}\n{{City}}")));
        setLabel(2, RichText());
        m_prompts.saveAnswers = {m_folder->file(QStringLiteral("Xmas.QLN"))};
        m_window->savePageAs();
        list = m_folder->file(QStringLiteral("friends.csv"));
        // A header line and three addresses separated by semicolons. Starting at label 30 of a
        // 30-label sheet, Ann takes sheet 1's last label and Bob and Cy the first two labels of
        // sheet 2.
        writeFileBytes(list, "Name;City\nAnn Archer;Springfield\nBob Baker;Ogden\nCy Cole;Paris\n");
        m_prompts.reset();
    }
    // The list and label 30 in the dialog, then what the test does with it.
    void answer(std::function<int(FillFromListDialog &)> then)
    {
        m_prompts.dialogAnswers.push_back([this, then](QDialog &d) {
            auto &dialog = dynamic_cast<FillFromListDialog &>(d);
            dialog.setListFileName(list);
            // Each answer sets the list and the first label before running the test's own steps.
            dialog.m_firstLabelSpin->setValue(30);
            return then(dialog);
        });
    }
    QString list;
};

TEST_F(FillPreviewAndPdf, WritePdfPutsEverySheetInOneFile)
{
    const QString pdf = m_folder->file(QStringLiteral("sheets.pdf"));
    m_prompts.saveAnswers = {pdf};
    answer([this](FillFromListDialog &dialog) {
        // Proposed beside the page, named after it.
        EXPECT_EQ(QFileInfo(dialog.pdfFileName()), QFileInfo(m_folder->file(QStringLiteral("Xmas.pdf"))));
        dialog.m_pdfRadio->setChecked(true);
        // Browse opens the save dialog, which takes the PDF path queued at the start of the test.
        QTest::mouseClick(dialog.m_pdfBrowseButton, Qt::LeftButton);
        QTest::mouseClick(dialog.m_okButton, Qt::LeftButton);
        return dialog.result();
    });
    // Yes to the question of writing the sheets.
    m_prompts.confirmAnswers = {true};
    control<QAction>(*m_window, "fillFromListAction")->trigger();
    const QString native = QDir::toNativeSeparators(pdf);
    EXPECT_EQ(m_prompts.log,
              (QStringList{QStringLiteral("Dialog: Fill from Address List"),
                           QStringLiteral("Save: Write the Sheets to a PDF File"),
                           QStringLiteral("Confirm: Fill from Address List: friends.csv holds 3 addresses; starting at "
                                          "label 30 they fill 2 sheets of 30 labels.\r\rWrite them to %1?")
                               .arg(native),
                           QStringLiteral("Inform: Wrote 2 sheets to %1.").arg(native)}));
    // Two Letter sheets, 612 x 792 points at 72 points an inch.
    EXPECT_EQ(pdfPageSizes(pdf), (std::vector<QSizeF>{QSizeF(612, 792), QSizeF(612, 792)}));
    EXPECT_EQ(pdfText(pdf, 1).simplified(), QStringLiteral("Ann Archer Springfield"));
    EXPECT_EQ(pdfText(pdf, 2).simplified(), QStringLiteral("Bob Baker Ogden Cy Cole Paris"));
    // The layout's own places: label 30's text rectangle at 1200 dpi, no nudges.
    const std::vector<PdfWord> words = readWords(pdf);
    ASSERT_FALSE(words.empty());
    const CellRect rect = determinePrinterRectangles(m_window->page().layout(), {}, PrinterMetrics{1200, 1200, 0, 0})[30];
    // The rectangle is in 1200 dpi dots and a PDF point is 72 / 1200 = 0.06 of a dot, so the first
    // word's left edge must fall at the label's left edge with no nudges added.
    EXPECT_NEAR(words.front().xMin, rect.left * 0.06, 0.06);
    EXPECT_FALSE(QFileInfo::exists(printed)) << "nothing printed";

    // Again: the file there is replaced only when the user agrees.
    m_prompts.reset();
    writeFileBytes(pdf, "keep");
    answer([pdf](FillFromListDialog &dialog) {
        dialog.m_pdfRadio->setChecked(true);
        dialog.setPdfFileName(pdf);
        QTest::mouseClick(dialog.m_okButton, Qt::LeftButton);
        return dialog.result();
    });
    // Yes to writing the sheets, then No to replacing the existing file.
    m_prompts.confirmAnswers = {true, false};
    control<QAction>(*m_window, "fillFromListAction")->trigger();
    EXPECT_EQ(m_prompts.log.last(),
              QStringLiteral("Confirm: Fill from Address List: %1 exists already. Replace it?").arg(native));
    // The refused replacement leaves the old contents in place.
    EXPECT_EQ(readFileBytes(pdf), QByteArray("keep"));
}

TEST_F(FillPreviewAndPdf, PreviewShowsTheFilledSheetsAndItsPrintEndsTheFill)
{
    // A name the label's font cannot show: a warning OK names before it prints.
    writeFileBytes(list, "Name;City\nAnn Archer;Springfield\nBob Baker;Ogden\n\xe4\xb8\xad;Paris\n");
    setPrinterPresent(true);
    answer([](FillFromListDialog &dialog) {
        dialog.m_copiesSpin->setValue(2);
        QTest::mouseClick(dialog.m_okButton, Qt::LeftButton);
        return dialog.result();
    });
    control<QAction>(*m_window, "fillFromListAction")->trigger(); // "No" to OK's question
    const QString question = m_prompts.log.last();
    ASSERT_TRUE(question.startsWith(QStringLiteral("Confirm: Fill from Address List: friends.csv holds 3 addresses; "
                                                   "starting at label 30 they fill 2 sheets of 30 labels.\r\rPlease "
                                                   "check:\rline 4: ")))
        << question.toStdString();
    // The copies spin's value appears in the question.
    ASSERT_TRUE(question.endsWith(QStringLiteral("\r\rPrint them, 2 times?"))) << question.toStdString();
    EXPECT_FALSE(QFileInfo::exists(printed));

    // The preview's Print asks the same: No goes back to the preview, Yes prints.
    m_prompts.reset();
    int sheets = 0;
    int copies = 0;
    bool openAfterNo = false;
    answer([&](FillFromListDialog &dialog) {
        dialog.m_copiesSpin->setValue(2);
        m_prompts.dialogAnswers.push_back([&](QDialog &d) {
            auto &preview = dynamic_cast<PrintPreviewDialog &>(d);
            preview.show();
            sheets = preview.sheetCount();
            copies = preview.copies();
            auto *print = preview.findChild<QPushButton *>(QStringLiteral("printButton"));
            // No to the first Print click, which must leave the preview open with nothing printed;
            // Yes to the second.
            m_prompts.confirmAnswers = {false, true};
            print->click();
            openAfterNo = preview.isVisible() && !QFileInfo::exists(printed);
            print->click();
            return preview.result();
        });
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("previewButton")), Qt::LeftButton);
        return dialog.result();
    });
    control<QAction>(*m_window, "fillFromListAction")->trigger();
    EXPECT_EQ(sheets, 2);
    EXPECT_EQ(copies, 2);
    EXPECT_TRUE(openAfterNo);
    // Nothing asked after the preview's Print, and nothing printed twice.
    EXPECT_EQ(m_prompts.log, (QStringList{QStringLiteral("Dialog: Fill from Address List"),
                                          QStringLiteral("Dialog: Print Preview"), question, question}));
    // Two sheets, two copies each: four pages. Page 3 holds sheet 1 again, so the copies come out
    // as whole runs of the sheets.
    EXPECT_EQ(pdfPageSizes(printed).size(), 4u);
    EXPECT_EQ(pdfText(printed, 3).simplified(), QStringLiteral("Ann Archer Springfield"));
}

} // namespace
