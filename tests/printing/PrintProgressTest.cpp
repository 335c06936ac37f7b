#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "common/FaultInjection.h"
#include "common/TestSupport.h"
#include "printing/PdfExport.h"
#include "printing/PrintPage.h"
#include "printing/PrintProgress.h"
#include "richtext/RichText.h"
#include "PrintTestSupport.h"
#include "../fill/ScopedLocale.h"

namespace {

// sheets sheets of thirty labels, label 1 reading the mark, label n of sheet s "s-n".
struct MarkedSheets
{
    MarkedSheets(const QString &mark, int sheets)
    {
        for (int s = 1; s <= sheets; ++s) {
            std::vector<RichText> cells;
            cells.push_back(RichText::fromPlainText(mark));
            for (int n = 2; n <= 30; ++n)
                cells.push_back(RichText::fromPlainText(QStringLiteral("%1-%2").arg(s).arg(n)));
            texts.push_back(std::move(cells));
        }
    }
    PrintDocument document(int copies) const
    {
        const auto *self = this;
        return sheetsDocument(thirtyLabelLayout(), int(texts.size()), [self](int index) {
            PrintSource source;
            source.layout = thirtyLabelLayout();
            source.labelsPerPage = 30;
            for (int n = 1; n <= 30; ++n)
                source.labelsToPrint[std::size_t(n)] = true;
            source.cellText = [self, index](int n) { return &self->texts[std::size_t(index)][std::size_t(n - 1)]; };
            return source;
        }, copies);
    }
    std::vector<std::vector<RichText>> texts;
};

// What the print run told the progress, and a cancel after sheet cancelAfter (0: never).
struct ProgressLog
{
    int cancelAfter = 0;
    std::vector<std::pair<int, int>> calls;
    PrintProgress progress()
    {
        return [this](int done, int total) {
            calls.emplace_back(done, total);
            return cancelAfter == 0 || done < cancelAfter;
        };
    }
};

std::vector<std::pair<int, int>> countUpTo(int last, int total)
{
    std::vector<std::pair<int, int>> calls;
    for (int done = 1; done <= last; ++done)
        calls.emplace_back(done, total);
    return calls;
}

TEST(PrintProgress, IsToldEverySheetUpToTheTotalAndTheFileIsWhole)
{
    QTemporaryDir dir;
    const MarkedSheets sheets(QStringLiteral("Count"), 3);
    const struct
    {
        const char *name;
        int copies;
    } cases[] = {{"once", 1}, {"twice, each copy a sheet", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = dir.filePath(QStringLiteral("count.pdf"));
        ProgressLog log;
        EXPECT_EQ(PdfExport::write(sheets.document(c.copies), pdf, log.progress()), PrintOutcome::Finished);
        EXPECT_EQ(log.calls, countUpTo(3 * c.copies, 3 * c.copies));
        EXPECT_EQ(pdfPageSizes(pdf).size(), std::size_t(3 * c.copies));
        EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("count.pdf")});
    }
}

// A cancel after sheet k stops the run there: the target keeps what it held (nothing, or
// the previous file whole), and the scratch file beside it is gone.
TEST(PrintProgress, ACancelledPdfLeavesNeitherTargetNorScratchFile)
{
    const MarkedSheets sheets(QStringLiteral("Stop"), 6);
    const QByteArray previous = "%PDF-1.4 the previous file\n";
    const struct
    {
        const char *name;
        int cancelAfter;
        bool previousFile;
    } cases[] = {
        {"after the first sheet", 1, false},
        {"half-way", 3, false},
        {"after the last sheet", 6, false},
        {"half-way over an older file", 3, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
        if (c.previousFile)
            writeFileBytes(pdf, previous);
        ProgressLog log;
        log.cancelAfter = c.cancelAfter;
        EXPECT_EQ(PdfExport::write(sheets.document(1), pdf, log.progress()), PrintOutcome::Cancelled);
        EXPECT_EQ(log.calls, countUpTo(c.cancelAfter, 6));
        EXPECT_EQ(filesIn(dir.path()), c.previousFile ? QStringList{QStringLiteral("labels.pdf")} : QStringList());
        if (c.previousFile) {
            EXPECT_EQ(readFileBytes(pdf), previous);
        }
    }
}

// The print loop on a PDF printer of its own: the hook is the same; the file the
// engine leaves is no concern of the loop's (PdfExport keeps it from its target).
TEST(PrintProgress, ThePrintLoopStopsAfterTheSheetTheCancelCameAt)
{
    QTemporaryDir dir;
    const MarkedSheets sheets(QStringLiteral("Loop"), 5);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("loop.pdf")));
    ProgressLog log;
    log.cancelAfter = 2;
    EXPECT_EQ(printDocumentOn(printer, sheets.document(1), log.progress()), PrintOutcome::Cancelled);
    EXPECT_EQ(log.calls, countUpTo(2, 5));
    // Without a hook the whole document prints.
    EXPECT_EQ(printDocumentOn(printer, sheets.document(1)), PrintOutcome::Finished);
    EXPECT_EQ(pdfPageSizes(dir.filePath(QStringLiteral("loop.pdf"))).size(), 5u);
}

// A cancelled job never reaches the queue, though Qt's CUPS engine would hand over what
// it had. The queue prints jobs in order: once a later whole job is out, the cancelled
// one would have been too.
TEST(PrintProgress, ACancelledPrintToTheCupsPdfQueuePrintsNothing)
{
    if (!cupsPdfQueueExists())
        GTEST_SKIP() << "no CUPS queue named PDF (scripts/setup.sh --printing makes one)";
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    const QString cancelledMark = uniqueMark(QStringLiteral("Halted"));
    const QString wholeMark = uniqueMark(QStringLiteral("Whole"));
    QPrinter printer(QPrinterInfo::printerInfo(QStringLiteral("PDF")), QPrinter::HighResolution);
    ProgressLog log;
    log.cancelAfter = 2;
    const MarkedSheets cancelled(cancelledMark, 4);
    EXPECT_EQ(printDocumentOn(printer, cancelled.document(1), log.progress()), PrintOutcome::Cancelled);
    EXPECT_EQ(printer.outputFileName(), QString()) << "the printer is left printing to its queue";
    const MarkedSheets whole(wholeMark, 2);
    ASSERT_EQ(printDocumentOn(printer, whole.document(1)), PrintOutcome::Finished);

    const QString pdf = waitForCupsPdfWith(started, wholeMark);
    ASSERT_FALSE(pdf.isEmpty()) << "the whole job did not come out of the queue";
    EXPECT_EQ(pdfPageSizes(pdf).size(), 2u);
    const QString outDir = QFileInfo(pdf).absolutePath();
    for (const QFileInfo &file : QDir(outDir).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time)) {
        if (file.lastModified() < started)
            break;
        EXPECT_FALSE(pdfPlainText(file.filePath()).contains(cancelledMark)) << file.filePath().toStdString();
    }
}

TEST(PrintProgress, SaysTheTimeLeftOnceTheRateMeansSomething)
{
    const ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct
    {
        int done;
        int total;
        qint64 elapsedMs;
        const char *text;
    } cases[] = {
        {1, 3334, 0, "Sheet 1 of 3,334"},
        {2, 3334, 5000, "Sheet 2 of 3,334"},            // too few sheets yet
        {100, 3334, 500, "Sheet 100 of 3,334"},         // too short a time yet
        {120, 3334, 4000, "Sheet 120 of 3,334 \u2014 about 2 min left"},
        {3300, 3334, 60000, "Sheet 3,300 of 3,334 \u2014 less than a minute left"},
        {10, 1000, 60000, "Sheet 10 of 1,000 \u2014 about 1 h 39 min left"},
        {3334, 3334, 90000, "Sheet 3,334 of 3,334"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sheetProgressText(c.done, c.total, c.elapsedMs), QString::fromUtf8(c.text)) << c.done;
    // The numbers are the locale's, as everywhere else.
    const ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(sheetProgressText(3300, 3334, 60000), QStringLiteral("Sheet 3.300 of 3.334 \u2014 less than a minute left"));
}

} // namespace
