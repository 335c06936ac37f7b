/*
 * Tests the PDF export command from start to finish. Each test scripts the label selection dialog
 * and the save prompt through the shared ScriptedPrompts object, then calls runExportPdf and reads
 * the written file back to check its page sizes, words, fonts and title. The ExportPdf fixture
 * fills every label with numbered text, so each word "LabelN" found in the PDF can be matched to
 * its cell rectangle. Answers must be queued before the run that uses them, and the prompts are
 * reset so the log holds only one run. The failure cases check that nothing new, and no partial
 * file, is left on disk.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>

#include <optional>

#include "common/FaultInjection.h"
#include "common/TestSupport.h"
#include "platform/PrinterNudges.h"
#include "platform/QuillaneError.h"
#include "printdialogs/LabelSelectionDialog.h"
#include "printing/PdfExport.h"
#include "printdialogs/PrintCommands.h"
#include "printing/PrintGeometry.h"
#include "printing/PrintPage.h"
#include "richtext/RichText.h"
#include "page/LabelPage.h"
#include "page/LayoutTable.h"
#include "PrintTestSupport.h"

namespace {

// The fonts of a PDF as pdffonts lists them: name and whether the file holds it.
std::vector<std::pair<QString, bool>> pdfFonts(const QString &pdf)
{
    // If pdffonts cannot run or does not finish, its output is empty and the list comes back
    // empty; the test below treats that as a failure.
    QProcess process;
    process.start(QStringLiteral("pdffonts"), {pdf});
    process.waitForFinished(30000);
    // Only font rows match: they end in three yes/no columns (emb, sub, uni) and two object
    // numbers, so the header and separator lines are skipped. Capture 2 is the first of these
    // columns, the embedded flag.
    static const QRegularExpression row(QStringLiteral(R"(^(\S+)\s.*\s(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)"));
    std::vector<std::pair<QString, bool>> fonts;
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = row.match(line);
        if (m.hasMatch())
            fonts.emplace_back(m.captured(1), m.captured(2) == QStringLiteral("yes"));
    }
    return fonts;
}

// What the user does in the label selection dialog for a PDF.
struct Choice
{
    // Label numbers count from 1. The answer passes n - 1 to the dialog.
    std::vector<int> unchosen;
    // expectLabelsInPlace multiplies the expected word count by this.
    int copies = 1;
    bool applyNudges = false;
};

class ExportPdf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        prompts.reset();
        usePage(thirtyLabelLayout());
    }

    void usePage(const LabelLayout &layout)
    {
        LayoutTable table;
        table.addLayout(layout);
        page.applyLayoutNamed(table, layout.name, false);
        for (int n = 1; n <= page.labelsPerPage(); ++n)
            *page.cellText(n) = RichText::fromPlainText(QStringLiteral("Label%1 second\nthird line").arg(n));
    }

    void answerLabels(const Choice &choice)
    {
        // The choice is captured by value because the answer runs later, inside runExportPdf.
        prompts.dialogAnswers.push_back([choice](QDialog &d) {
            // A reference dynamic_cast throws std::bad_cast if another dialog comes first, so a
            // wrong prompt order fails the test.
            auto &dialog = dynamic_cast<LabelSelectionDialog &>(d);
            dialog.show();
            for (int n : choice.unchosen)
                dialog.setLabelChecked(n - 1, false);
            dialog.findChild<QSpinBox *>(QStringLiteral("copiesSpin"))->setValue(choice.copies);
            dialog.findChild<QCheckBox *>(QStringLiteral("applyNudgesCheck"))->setChecked(choice.applyNudges);
            dialog.printChosen();
            // The dialog's own result, set by printChosen, is what the scripted prompt reports.
            return dialog.result();
        });
    }

    // The dialog answer is queued before the save answer, the order in which the run asks for
    // them. The save prompt is offered "proposed.pdf", and the queued path is its answer. The
    // result is the written path, or nullopt on a cancel.
    std::optional<QString> exportTo(const QString &path, const Choice &choice = {})
    {
        answerLabels(choice);
        prompts.saveAnswers.push_back(path);
        return runExportPdf(nullptr, page, printerNudges, dir.filePath(QStringLiteral("proposed.pdf")),
                            QStringLiteral("My Page.QLN"));
    }

    // Every chosen label's first word at its text rectangle on the paper (at 1200 dpi,
    // from the paper's corner), moved by the nudges; each page the same; no other.
    void expectLabelsInPlace(const QString &pdf, const LabelLayout &layout, const PrinterNudges &nudges,
                             const Choice &choice)
    {
        // The rectangles are computed for a 1200 dpi printer with no printable-area offset, so
        // they are measured from the paper's corner. Multiplying by pixel turns them into PDF
        // points: a left of 1200 is 72 pt, one inch, and the tolerance is one printer pixel (0.06
        // pt).
        const std::vector<CellRect> rects = determinePrinterRectangles(layout, nudges, PrinterMetrics{1200, 1200, 0, 0});
        const double pixel = 72.0 / 1200;
        int found = 0;
        for (const PdfWord &word : readWords(pdf)) {
            if (!word.text.startsWith(QStringLiteral("Label")))
                continue;
            // mid(5) drops "Label", so "Label12" gives 12, which indexes rects directly.
            const int n = word.text.mid(5).toInt();
            SCOPED_TRACE(word.text.toStdString() + " page " + std::to_string(word.page));
            EXPECT_TRUE(std::find(choice.unchosen.begin(), choice.unchosen.end(), n) == choice.unchosen.end());
            EXPECT_NEAR(word.xMin, rects[std::size_t(n)].left * pixel, pixel);
            EXPECT_NEAR(word.yMin, rects[std::size_t(n)].top * pixel, pixel);
            ++found;
        }
        // For example, 30 labels with 2 unchosen and 2 copies give 56 words.
        EXPECT_EQ(found, (page.labelsPerPage() - int(choice.unchosen.size())) * choice.copies);
    }

    ScriptedPrompts &prompts = ScriptedPrompts::instance();
    LabelPage page;
    // These are passed to every run but appear in the PDF only when applyNudges is chosen.
    const PrinterNudges printerNudges{30, -20, 5, -5};
    QTemporaryDir dir;
};

TEST_F(ExportPdf, WritesTheLayoutsPaperWithTheChosenLabelsInPlaceAndTheFontsEmbedded)
{
    const struct
    {
        const char *name;
        int width;
        int height;
        int across;
        int down;
        QSizeF points;
    } cases[] = {
        {"Letter", 8500, 11000, 3, 10, QSizeF(612, 792)},
        {"A4", 8268, 11693, 3, 10, QSizeF(595, 842)},
        {"a 4 x 6 inch card", 4000, 6000, 1, 5, QSizeF(288, 432)},
    };
    // The sizes appear to be in thousandths of an inch: Letter's 8500 by 11000 gives 612 by 792
    // points at 72 points per inch.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LabelLayout layout = thirtyLabelLayout();
        layout.name = QString::fromLatin1(c.name);
        layout.pageWidth = c.width;
        layout.pageHeight = c.height;
        layout.numberAcross = c.across;
        layout.numberDown = c.down;
        usePage(layout);
        const QString pdf = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        // Labels 2 and 4 are left out and there are 2 copies, so the file must have two pages.
        const Choice choice{{2, 4}, 2, false};
        // Reset for each case so the log holds only this export's two prompts.
        prompts.reset();
        ASSERT_EQ(exportTo(pdf, choice), std::optional<QString>(pdf));
        EXPECT_EQ(prompts.log, (QStringList{QStringLiteral("Dialog: Export as PDF"), QStringLiteral("Save: Export as PDF")}));
        const std::vector<QSizeF> sizes = pdfPageSizes(pdf);
        ASSERT_EQ(sizes.size(), 2u);
        for (const QSizeF &size : sizes) {
            EXPECT_NEAR(size.width(), c.points.width(), 0.5);
            EXPECT_NEAR(size.height(), c.points.height(), 0.5);
        }
        // The nudges are empty because this choice does not apply them.
        expectLabelsInPlace(pdf, layout, {}, choice);
        const auto fonts = pdfFonts(pdf);
        ASSERT_FALSE(fonts.empty()) << "the text is text, in a font";
        for (const auto &[font, embedded] : fonts)
            EXPECT_TRUE(embedded) << font.toStdString();
        // The title is the document name given as the last argument of runExportPdf.
        EXPECT_EQ(pdfTitle(pdf), QStringLiteral("My Page.QLN"));
    }
    // Checks the last request the save prompt got: the offered name and the suffix it adds.
    EXPECT_EQ(prompts.fileRequests.back().fileName, QStringLiteral("proposed.pdf"));
    EXPECT_EQ(prompts.fileRequests.back().defaultSuffix, QStringLiteral("pdf"));
}

TEST_F(ExportPdf, TheLayoutsOwnPlacesUnlessThePrinterNudgesAreChosen)
{
    // The page's saved bytes are compared after both runs, so neither choice, nudged or plain, may
    // change the page itself.
    const QByteArray before = page.writeBytes();
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "nudges applied" : "nudges left out");
        const QString pdf = dir.filePath(apply ? QStringLiteral("nudged.pdf") : QStringLiteral("plain.pdf"));
        const Choice choice{{}, 1, apply};
        ASSERT_TRUE(exportTo(pdf, choice));
        expectLabelsInPlace(pdf, page.layout(), apply ? printerNudges : PrinterNudges{}, choice);
    }
    EXPECT_EQ(page.writeBytes(), before);
}

TEST_F(ExportPdf, CancelWritesNothing)
{
    const QString pdf = dir.filePath(QStringLiteral("never.pdf"));
    // Cancel in the label selection: no file name is asked for.
    answerLabelSelection(LabelSelectionAnswer::Cancel);
    // This save answer is never used, because the selection is cancelled first. The reset below
    // discards it.
    prompts.saveAnswers.push_back(pdf);
    EXPECT_EQ(runExportPdf(nullptr, page, printerNudges, pdf, QString()), std::nullopt);
    EXPECT_EQ(prompts.log, QStringList{QStringLiteral("Dialog: Export as PDF")});
    // Cancel in the save dialog.
    prompts.reset();
    // No save answer is queued, so the scripted save prompt is expected to behave as a cancel.
    answerLabels({});
    EXPECT_EQ(runExportPdf(nullptr, page, printerNudges, pdf, QString()), std::nullopt);
    EXPECT_EQ(prompts.log, (QStringList{QStringLiteral("Dialog: Export as PDF"), QStringLiteral("Save: Export as PDF")}));
    // Neither cancel may leave any file in the temporary folder.
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

// A target that cannot be written is reported as such, and whatever was there before
// stays, whole: the PDF is made elsewhere and only a finished file replaces it.
TEST_F(ExportPdf, AnUnwritableTargetIsReportedAndNoPartOfAFileIsLeft)
{
    const QString folder = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pdf = folder + QStringLiteral("/labels.pdf");
    // These bytes are only a marker to compare against, not a real PDF.
    const QByteArray old = "%PDF-1.4 the previous file, whole\n";
    writeFileBytes(pdf, old);
    // The full size of a finished export. Half of it becomes the size limit for the full-disk
    // case, so the write must fail partway through.
    const qint64 fullSize = [&] {
        const QString probe = dir.filePath(QStringLiteral("probe.pdf"));
        EXPECT_TRUE(exportTo(probe));
        return QFileInfo(probe).size();
    }();
    ASSERT_GT(fullSize, 2000);

    const struct
    {
        const char *name;
        QString target;
        // Whatever object this returns keeps the fault in place for as long as it is held.
        std::function<std::shared_ptr<void>()> fault; // null: the fault cannot be had here
    } cases[] = {
        {"a folder that refuses new files", pdf,
         [&]() -> std::shared_ptr<void> {
             auto readOnly = std::make_shared<ScopedReadOnlyFolder>(folder);
             return readOnly->active() ? readOnly : nullptr;
         }},
        {"a full disk", pdf,
         [&]() -> std::shared_ptr<void> {
             auto limit = std::make_shared<ScopedFileSizeLimit>(fullSize / 2);
             return limit->active() ? limit : nullptr;
         }},
        {"a folder that is not there", dir.filePath(QStringLiteral("missing/labels.pdf")),
         [] { return std::make_shared<int>(0); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QString> written;
        QString message;
        {
            // The handle lives only in this block, so the checks below run after it has been
            // released.
            const std::shared_ptr<void> fault = c.fault();
            if (!fault) {
                ADD_FAILURE() << "the fault could not be set up";
                // The checks are skipped for a fault that could not be set up.
                continue;
            }
            try {
                written = exportTo(c.target);
            } catch (const QuillaneError &error) {
                message = error.message();
            }
        }
        EXPECT_EQ(written, std::nullopt);
        EXPECT_EQ(message, QStringLiteral("Cannot create file ") + QDir::toNativeSeparators(c.target));
        EXPECT_EQ(readFileBytes(pdf), old);
        // Only the old file may remain in the folder, with no temporary or partial file beside it.
        EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("labels.pdf")});
        // The export must not create the missing folder.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
    }
    // Once the target can be written, the whole new file replaces the old one.
    ASSERT_TRUE(exportTo(pdf));
    // With the default choice (every label, one copy), the new file must match the probe's size
    // and have one page.
    EXPECT_EQ(QFileInfo(pdf).size(), fullSize);
    EXPECT_EQ(pdfPageSizes(pdf).size(), 1u);
}

TEST_F(ExportPdf, ADocumentWithoutSheetsWritesNothing)
{
    const QString pdf = dir.filePath(QStringLiteral("empty.pdf"));
    // The document has paper but no sheets, and PdfExport::write is called directly.
    PrintDocument none;
    none.paper = thirtyLabelLayout();
    PdfExport::write(none, pdf);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

} // namespace
