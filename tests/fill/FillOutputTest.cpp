#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include "fill/AddressList.h"
#include "fill/FillOutput.h"
#include "fill/FilledSheets.h"
#include "../printing/PrintTestSupport.h"
#include "ModelLabel.h"

namespace {

// 61 records from label 1: three sheets, the third holding Name61 alone.
FilledSheets threeSheets()
{
    QByteArray csv = "Name\n";
    for (int r = 1; r <= 61; ++r)
        csv += "Name" + QByteArray::number(r) + '\n';
    static const RichText model = modelLabel("<<Name>>");
    return FilledSheets::fill(thirtyLabelLayout(), model, AddressList::read(csv), 1);
}

// Each output puts out the sheets it is asked for, and a cancel after the first sheet
// leaves what that output promises: the whole files written so far, no part of a PDF, no
// print.
TEST(FillOutput, PutsOutTheSheetsAskedForAndStopsCleanlyOnCancel)
{
    const FilledSheets filled = threeSheets();
    ASSERT_EQ(filled.sheetCount(), 3);
    const struct
    {
        const char *name;
        FillOutput::Kind kind;
        int copies;
        int first;
        int count;
        int cancelAfter; // 0: never
        int pages;       // pages of the PDF (PageFiles: files written)
        const char *firstName;
    } cases[] = {
        {"page files", FillOutput::Kind::PageFiles, 1, 0, -1, 0, 3, "Name1"},
        {"page files stopped", FillOutput::Kind::PageFiles, 1, 0, -1, 1, 1, "Name1"},
        {"PDF", FillOutput::Kind::Pdf, 1, 0, -1, 0, 3, "Name1"},
        {"PDF of the middle sheet", FillOutput::Kind::Pdf, 1, 1, 1, 0, 1, "Name31"},
        {"PDF from the last sheet, twice", FillOutput::Kind::Pdf, 2, 2, -1, 0, 2, "Name61"},
        {"PDF stopped", FillOutput::Kind::Pdf, 1, 0, -1, 1, 0, ""},
        {"printer, two copies", FillOutput::Kind::Printer, 2, 0, -1, 0, 6, "Name1"},
        {"printer stopped", FillOutput::Kind::Printer, 1, 0, -1, 1, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheets.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        FillOutput output;
        output.kind = c.kind;
        output.printer = &printer;
        output.path = c.kind == FillOutput::Kind::PageFiles ? dir.path() : pdf;
        output.name = QStringLiteral("Xmas");
        output.copies = c.copies;
        output.firstSheet = c.first;
        output.sheetCount = c.count;
        int told = 0;
        const FillResult result = putOutFilledSheets(filled, output, [&](int done, int) {
            ++told;
            return c.cancelAfter == 0 || done < c.cancelAfter;
        });
        EXPECT_EQ(result.outcome, c.cancelAfter ? PrintOutcome::Cancelled : PrintOutcome::Finished);
        EXPECT_GE(told, 1);
        if (c.kind == FillOutput::Kind::PageFiles) {
            ASSERT_EQ(result.written.size(), c.pages);
            EXPECT_EQ(result.written.first(), dir.filePath(QStringLiteral("Xmas-001.QLN")));
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), c.pages)
                << "nothing but whole files";
            continue;
        }
        EXPECT_TRUE(result.written.isEmpty());
        if (c.cancelAfter) {
            // A stopped PDF leaves no file; a stopped print reaches no printer, though Qt's
            // own PDF output may have begun its file.
            if (c.kind == FillOutput::Kind::Pdf) {
                EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
            }
            continue;
        }
        EXPECT_EQ(int(pdfPageSizes(pdf).size()), c.pages);
        EXPECT_TRUE(pdfText(pdf, 1).startsWith(QString::fromLatin1(c.firstName))) << pdfText(pdf, 1).toStdString();
    }
}

} // namespace
