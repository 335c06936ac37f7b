/*
 * Tests how FilledSheets::fill places a list's records on the sheets of a label layout. Records
 * start at a chosen label and take as many sheets as they need. A range of records lands in the
 * places the whole run would give it, and a progress callback can stop the check. The sheets are
 * read back through sheetAt, written as page files, previewed with SheetPreview and printed to PDF
 * or a CUPS queue, and names on paper are matched against their label rectangles and against the
 * preview. The tests also check the warnings for tall addresses, characters the font cannot show
 * and empty labels, with the cap at MaxWarnings.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <optional>
#include <utility>

#include "fill/AddressList.h"
#include "fill/FilledSheets.h"
#include "platform/QuillaneError.h"
#include "printing/PrintGeometry.h"
#include "printing/SheetPreview.h"
#include "richtext/RichText.h"
#include "richtext/RtfReader.h"
#include "page/FilerReader.h"
#include "page/LabelPageFile.h"
#include "../printing/PrintTestSupport.h"
#include "LetterPdf.h"
#include "ModelLabel.h"
#include "ScopedLocale.h"

namespace {

// A list of records "Name1".."NameN" with a second line "Street1"..
AddressList numberedList(int records)
{
    QByteArray csv = "Name,Street\n";
    for (int r = 1; r <= records; ++r)
        csv += "Name" + QByteArray::number(r) + ",Street" + QByteArray::number(r) + '\n';
    return AddressList::read(csv);
}

// The model is static, so it is parsed once and shared by every test. The name is bold, which the
// page file test checks after reading it back.
const RichText &nameModel()
{
    static const RichText model = modelLabel("{\\b <<Name>>}\\par <<Street>>");
    return model;
}

TEST(FilledSheets, RecordsStartAtTheChosenLabelAndTakeAsManySheetsAsTheyNeed)
{
    const struct
    {
        int records;
        int first;
        // The sheet count is the used slots, records + first - 1, divided by 30 and rounded up.
        // For example, 5 records from label 28 use 32 slots, so 2 sheets, and 60 records from
        // label 30 use 89 slots, so 3 sheets.
        int sheets;
    } cases[] = {
        {1, 1, 1}, {30, 1, 1}, {31, 1, 2}, {5, 28, 2}, {3, 28, 1}, {1, 30, 1}, {61, 1, 3}, {60, 30, 3},
    };
    const LabelLayout layout = thirtyLabelLayout();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.records << " records from label " << c.first);
        // The static count must agree with the sheets the fill actually makes.
        EXPECT_EQ(FilledSheets::sheetCount(c.records, c.first, 30), c.sheets);
        const FilledSheets filled = FilledSheets::fill(layout, nameModel(), numberedList(c.records), c.first);
        EXPECT_EQ(filled.records, c.records);
        ASSERT_EQ(filled.sheetCount(), c.sheets);
        EXPECT_TRUE(filled.warnings.isEmpty()) << filled.warnings.join(QLatin1Char('\n')).toStdString();
        // Walk every label of every sheet: the labels before the first and after the last
        // record are empty, the others hold the records in order.
        int next = 1;
        for (int s = 0; s < c.sheets; ++s) {
            const PageContents sheet = filled.sheetAt(s);
            EXPECT_EQ(sheet.layout, layout);
            ASSERT_EQ(sheet.cells.size(), 30u);
            for (int n = 1; n <= 30; ++n) {
                const RichText &cell = sheet.cells[std::size_t(n - 1)];
                // On the first sheet the labels before c.first stay empty, and once next passes
                // the last record every later label is empty.
                const bool used = (s > 0 || n >= c.first) && next <= c.records;
                if (!used) {
                    EXPECT_TRUE(cell.isEmpty()) << "sheet " << s + 1 << " label " << n;
                    continue;
                }
                EXPECT_EQ(cell.plainText(), QStringLiteral("Name%1\nStreet%1").arg(next))
                    << "sheet " << s + 1 << " label " << n;
                ++next;
            }
        }
        // next ends one past the last record, which proves that no record was skipped or repeated.
        EXPECT_EQ(next, c.records + 1);
    }
}

TEST(FilledSheets, RefusesAFirstLabelOutsideTheSheetAndAnEmptyModel)
{
    const struct
    {
        int first;
        const char *model;
        const char *message;
    } cases[] = {
        {0, "<<Name>>", "the first label must lie within 1 to 30"},
        {31, "<<Name>>", "the first label must lie within 1 to 30"},
        {1, "", "the model label is empty"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        try {
            FilledSheets::fill(thirtyLabelLayout(), modelLabel(c.model), numberedList(2), c.first);
            // ADD_FAILURE rather than FAIL, so that the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const QuillaneError &error) {
            EXPECT_TRUE(error.message().startsWith(QString::fromUtf8(c.message))) << error.message().toStdString();
        }
    }
}

TEST(FilledSheets, WarnsOfUnshowableCharactersTallAddressesAndEmptyLabels)
{
    const AddressList list = AddressList::read(
        "Name,Street\n"
        "Ann,1 Oak Road\n"
        "\"Bob\nBaker\nand\nhis\nmany\nfriends\nat\nhome\",2 Elm St\n"
        ",\n" // skipped: every field empty
        "\xe4\xb8\xad\xe6\x96\x87,3 Pine\n"
        "Dee,\n");
    const FilledSheets filled = FilledSheets::fill(thirtyLabelLayout(), modelLabel("<<Name>>\\par <<Street>>"), list, 1);
    EXPECT_EQ(filled.warnings,
              (QStringList{QStringLiteral("line 3: the address is taller than the label; its last lines will not print"),
                           QStringLiteral("line 12: \"\u4e2d\u6587\" in column Name cannot be shown in the font Arial")}));
    const FilledSheets empty = FilledSheets::fill(thirtyLabelLayout(), modelLabel("<<Street>>"), list, 1);
    EXPECT_EQ(empty.warnings.filter(QStringLiteral("stays empty")),
              QStringList{QStringLiteral("line 13: the label stays empty, every field it uses is empty")});
}

TEST(FilledSheets, KeepsAThousandWarningsAndCountsTheRest)
{
    QByteArray csv = "Name,Street\n";
    for (int r = 1; r <= 1234; ++r)
        csv += "Name" + QByteArray::number(r) + ",\n";
    const FilledSheets filled = FilledSheets::fill(thirtyLabelLayout(), modelLabel("<<Street>>"), AddressList::read(csv), 1);
    ASSERT_EQ(filled.warnings.size(), FilledSheets::MaxWarnings + 1);
    EXPECT_EQ(filled.warnings[FilledSheets::MaxWarnings - 1],
              QStringLiteral("line 1001: the label stays empty, every field it uses is empty"));
    EXPECT_EQ(filled.warnings.back(), QStringLiteral("... and 234 more"));
    // The count in the locale's numbers.
    for (int r = 1235; r <= 2234; ++r)
        csv += "Name" + QByteArray::number(r) + ",\n";
    // Adding 1000 more records leaves 1234 past the cap. The English (United States) locale writes
    // that count with a thousands separator, and ScopedLocale restores the default at the end of
    // the scope.
    const ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FilledSheets::fill(thirtyLabelLayout(), modelLabel("<<Street>>"), AddressList::read(csv), 1).warnings.back(),
              QStringLiteral("... and 1,234 more"));
}

// The check told after each record how far it is, (checked, records); a false from it
// stops the check and nothing is filled.
TEST(FilledSheets, ACheckWithProgressIsToldOfEveryRecordAndCanBeStopped)
{
    std::vector<std::pair<int, int>> told;
    // 45 records from label 20 use 64 slots, so three sheets. The callback is called once per
    // record with (checked, total).
    const std::optional<FilledSheets> filled =
        FilledSheets::fill(thirtyLabelLayout(), nameModel(), AddressSources::fromList(numberedList(45)), 20,
                           [&told](int done, int total) {
                               told.emplace_back(done, total);
                               return true;
                           });
    ASSERT_TRUE(filled.has_value());
    EXPECT_EQ(filled->records, 45);
    EXPECT_EQ(filled->sheetCount(), 3);
    ASSERT_EQ(told.size(), 45u);
    for (std::size_t n = 0; n < told.size(); ++n)
        EXPECT_EQ(told[n], std::make_pair(int(n) + 1, 45));

    told.clear();
    const std::optional<FilledSheets> stopped =
        FilledSheets::fill(thirtyLabelLayout(), nameModel(), AddressSources::fromList(numberedList(45)), 1,
                           [&told](int done, int total) {
                               told.emplace_back(done, total);
                               // The callback returns false on its tenth call, so the check stops
                               // there and fill returns no sheets.
                               return done < 10;
                           });
    EXPECT_FALSE(stopped.has_value());
    EXPECT_EQ(told.size(), 10u);
}

// The preview goes straight to any sheet of a long list, forwards and back, copies
// included: each is the sheet the fill gives, drawn alone.
TEST(FilledSheets, PreviewGoesStraightToAnySheet)
{
    // 1000 records from label 5 use 1004 slots, so 34 sheets.
    const FilledSheets filled = FilledSheets::fill(thirtyLabelLayout(), nameModel(), numberedList(1000), 5);
    ASSERT_EQ(filled.sheetCount(), 34);
    // 5100 by 6600 pixels at 600 dpi is a page 8.5 by 11 inches.
    const PrinterMetrics metrics{600, 600, 0, 0, 5100, 6600};
    // With two copies the preview shows 68 sheets, and sheet n of it is sheet n % 34 of the set.
    const SheetPreview preview(filled.document(PrinterNudges{}, 2), metrics);
    ASSERT_EQ(preview.sheetCount(), 68);
    // The order jumps forwards and back and into the second copy (34 and 67).
    for (const int shown : {33, 0, 67, 34, 12}) {
        SCOPED_TRACE(shown);
        const auto sheet = std::make_shared<const PageContents>(filled.sheetAt(shown % 34));
        // The expected image comes from a one-sheet PrintSource built from that sheet alone. The
        // lambda holds the shared pointer so that the cells outlive this block, and labels are
        // numbered from 1, hence n - 1.
        PrintSource alone;
        alone.layout = sheet->layout;
        alone.labelsPerPage = 30;
        alone.labelsToPrint.fill(true);
        alone.cellText = [sheet](int n) { return &sheet->cells[std::size_t(n - 1)]; };
        const QImage expected = SheetPreview(pageDocument(alone, 1), metrics).sheet(0, 40);
        // This guards against two blank images passing the comparison.
        EXPECT_GT(darkPixels(expected), 100);
        EXPECT_EQ(preview.sheet(shown, 40), expected);
    }
}

// Ranges of records fill the sheets and labels the whole list gives them, so sheets
// filled in parts join into the sheets of one run; sheets are asked for in any order.
TEST(FilledSheets, ARangeOfRecordsFillsTheirPlacesOfTheWholeRun)
{
    const AddressList list = numberedList(100);
    // 100 records from label 5 use 104 slots, so four sheets, with labels 1 to 4 of sheet 0 empty.
    const FilledSheets whole = FilledSheets::fill(thirtyLabelLayout(), nameModel(), list, 5);
    ASSERT_EQ(whole.sheetCount(), 4);
    const auto names = [](const PageContents &sheet) {
        QStringList names;
        for (const RichText &cell : sheet.cells)
            names.append(cell.plainText().section(QLatin1Char('\n'), 0, 0));
        return names;
    };
    struct Range
    {
        int from, to;
        int records, firstLabel, firstSheet, sheets;
    };
    // The first record of a range sits at slot 5 + from - 1. For example, 27 lands at slot 31,
    // label 1 of sheet 1, and 90 lands at slot 94, label 4 of sheet 3. A to of 0, or one past the
    // end, runs to record 100.
    const Range ranges[] = {
        {1, 26, 26, 5, 0, 1},     // exactly the first sheet
        {27, 70, 44, 1, 1, 2},
        {71, 0, 30, 15, 2, 2},    // to the end
        {40, 40, 1, 14, 1, 1},
        {90, 500, 11, 4, 3, 1},   // beyond the end: to the end
    };
    for (const Range &r : ranges) {
        SCOPED_TRACE(testing::Message() << r.from << "-" << r.to);
        const FilledSheets part = FilledSheets::fill(thirtyLabelLayout(), nameModel(), AddressSources::fromList(list), 5,
                                                     r.from, r.to);
        EXPECT_EQ(part.records, r.records);
        EXPECT_EQ(part.firstLabel, r.firstLabel);
        EXPECT_EQ(part.firstSheet, r.firstSheet);
        EXPECT_EQ(part.listRecords, 100);
        EXPECT_EQ(part.listSheets, 4);
        ASSERT_EQ(part.sheetCount(), r.sheets);
        // The sheets are walked backwards, to show they can be asked for in any order.
        for (int k = part.sheetCount() - 1; k >= 0; --k) {
            const QStringList wholeNames = names(whole.sheetAt(part.firstSheet + k));
            const QStringList partNames = names(part.sheetAt(k));
            for (int n = 0; n < 30; ++n) {
                // Record number of label n+1 on sheet firstSheet+k of the whole run, less the four
                // empty labels before label 5. For example, sheet 1 with n = 0 gives record 27.
                const int record = (part.firstSheet + k) * 30 + n + 1 - 4;
                const bool inRange = record >= part.firstRecord && record < part.firstRecord + part.records;
                EXPECT_EQ(partNames[n], inRange ? wholeNames[n] : QString()) << "sheet " << k << " label " << n + 1;
            }
        }
    }
    try {
        // A start past the end of the list is refused, whereas an end past it is cut to the list.
        FilledSheets::fill(thirtyLabelLayout(), nameModel(), AddressSources::fromList(list), 1, 101, 0);
        FAIL() << "no error";
    } catch (const QuillaneError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("the list holds 100 address(es); there is no record 101"));
    }
}

TEST(FilledSheets, WritesOnePageFilePerSheetNamedAfterTheModel)
{
    // Sheet numbers are padded to three digits, or to more when the sheet total needs them: 1200
    // sheets give four digits.
    EXPECT_EQ(FilledSheets::sheetFileName(QStringLiteral("Xmas"), 7, 12), QStringLiteral("Xmas-007.QLN"));
    EXPECT_EQ(FilledSheets::sheetFileName(QStringLiteral("Xmas"), 12, 1200), QStringLiteral("Xmas-0012.QLN"));

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("new/sub"));
    // 33 records from label 2 use 34 slots, so two sheets. Record 30 falls on label 1 of the
    // second sheet and record 33 on label 4, as read back below.
    const FilledSheets filled = FilledSheets::fill(thirtyLabelLayout(), nameModel(), numberedList(33), 2);
    // The folder does not exist yet, and writePages creates it with its parent.
    EXPECT_TRUE(filled.existingPageFiles(folder, QStringLiteral("Xmas")).isEmpty());
    const QStringList written = filled.writePages(folder, QStringLiteral("Xmas"));
    EXPECT_EQ(written, (QStringList{folder + QStringLiteral("/Xmas-001.QLN"), folder + QStringLiteral("/Xmas-002.QLN")}));
    EXPECT_EQ(filled.existingPageFiles(folder, QStringLiteral("Xmas")), written);

    const PageContents second = LabelPageFile::read(FilerReader::readFileBytes(written[1]));
    EXPECT_EQ(second.layout, thirtyLabelLayout());
    EXPECT_EQ(second.cells[0].plainText(), QStringLiteral("Name30\nStreet30"));
    EXPECT_EQ(second.cells[3].plainText(), QStringLiteral("Name33\nStreet33"));
    EXPECT_TRUE(second.cells[4].isEmpty());
    // The bold of the model's name survives writing and reading back.
    EXPECT_EQ(second.cells[0].attributes(second.cells[0].document().begin().begin().fragment().charFormat()).styles,
              CharAttributes::Bold);

    // A folder that cannot be made is named.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    // A plain file where a folder must go makes creating "file/sub" fail, and the error names the
    // whole path.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        filled.writePages(dir.filePath(QStringLiteral("file/sub")), QStringLiteral("Xmas"));
        FAIL() << "no error";
    } catch (const QuillaneError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Cannot create folder ") + dir.filePath(QStringLiteral("file/sub")));
    }
}

// The sheets on paper: every record's name lies in its own label's text rectangle, the
// first sheet starting at the chosen label, the set repeated for each copy.
TEST(FilledSheets, PrintedSheetsCarryEachAddressInItsLabel)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("filled.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    setUpLetterPdf(printer, pdf);
    // The rectangles below are computed with the same nudges, so the printed names must follow the
    // shift.
    const PrinterNudges nudges{20, -10, 0, 0};

    const int first = 27;
    const int records = 8; // labels 27-30 of sheet 1, 1-4 of sheet 2
    const FilledSheets filled = FilledSheets::fill(thirtyLabelLayout(), nameModel(), numberedList(records), first);
    filled.print(printer, nudges, 2);

    const std::vector<CellRect> rects = determinePrinterRectangles(thirtyLabelLayout(), nudges, PrinterMetrics{});
    // One 600 dpi pixel in PDF points. Word positions are compared to each rectangle's top-left
    // corner within one such pixel.
    const double pixel = 72.0 / 600;
    std::vector<int> seen(std::size_t(records) + 1, 0);
    int lastPage = 0;
    for (const PdfWord &word : readWords(pdf)) {
        lastPage = std::max(lastPage, word.page);
        if (!word.text.startsWith(QStringLiteral("Name")))
            continue;
        const int r = word.text.mid(4).toInt();
        ASSERT_GE(r, 1);
        ASSERT_LE(r, records);
        // The zero-based slot of record r. For example, r = 5 gives slot 30, so sheet 2, label 1.
        const int slot = first - 1 + r - 1;
        const int sheet = slot / 30 + 1;
        const int label = slot % 30 + 1;
        SCOPED_TRACE(word.text.toStdString());
        // Two copies of two sheets give pages 1 and 2, then 3 and 4 again, so (page - 1) % 2 + 1
        // is the sheet.
        EXPECT_EQ((word.page - 1) % 2 + 1, sheet);
        const CellRect &rect = rects[std::size_t(label)];
        EXPECT_NEAR(word.xMin, rect.left * pixel, pixel);
        EXPECT_NEAR(word.yMin, rect.top * pixel, pixel);
        ++seen[std::size_t(r)];
    }
    EXPECT_EQ(lastPage, 4);
    for (int r = 1; r <= records; ++r)
        EXPECT_EQ(seen[std::size_t(r)], 2) << "Name" << r;
}

// Through the cups-pdf queue "PDF" set to A4 first, as a queue with that default paper
// gives it: the Letter sheets come out on Letter paper.
TEST(FilledSheets, PrintedOnTheLayoutsPaperWhateverTheQueueDefaultsTo)
{
    const QPrinterInfo queue = QPrinterInfo::printerInfo(QStringLiteral("PDF"));
    if (queue.isNull())
        GTEST_SKIP() << "no CUPS queue named PDF (scripts/setup.sh --printing makes one)";
    QPrinter printer(queue, QPrinter::HighResolution);
    // The paper is forced to A4 first, to show that the print still uses the layout's Letter
    // paper.
    printer.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    const QString mark = uniqueMark(QStringLiteral("Paper"));
    // The start time is set a second early, and together with the unique mark it lets the helper
    // find this job's PDF among others from the queue.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    const FilledSheets filled = FilledSheets::fill(
        thirtyLabelLayout(), nameModel(), AddressList::read("Name,Street\n" + mark.toUtf8() + ",1 Oak Road\n"), 1);
    filled.print(printer, PrinterNudges{}, 1);

    const QString pdf = waitForCupsPdfWith(started, mark);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue";
    // 612 by 792 points is Letter.
    EXPECT_EQ(pdfPageSizes(pdf), (std::vector<QSizeF>{QSizeF(612, 792)}));
}

// The preview of filled sheets against their print through the cups-pdf queue, sheet by
// sheet at 150 dpi, as PreviewAndPaper compares a page (tests/printing): each preview
// sheet is filled when its turn comes, and copies repeat the whole set.
TEST(FilledSheets, PreviewedSheetsAreThePrintedPages)
{
    const QPrinterInfo queue = QPrinterInfo::printerInfo(QStringLiteral("PDF"));
    if (queue.isNull())
        GTEST_SKIP() << "no CUPS queue named PDF (scripts/setup.sh --printing makes one)";
    const QString mark = uniqueMark(QStringLiteral("Fill"));
    QByteArray csv = "Name,Street\n" + mark.toUtf8() + ",1 Oak Road\n";
    for (int r = 2; r <= 30; ++r)
        csv += "Name" + QByteArray::number(r) + ",Street" + QByteArray::number(r) + '\n';
    // 30 records from label 25 use 54 slots, so two sheets.
    const FilledSheets filled = FilledSheets::fill(thirtyLabelLayout(), nameModel(), AddressList::read(csv), 25);
    ASSERT_EQ(filled.sheetCount(), 2);
    const PrinterNudges nudges{-10, 25, 2, -3};

    QPrinter printer(queue, QPrinter::HighResolution);
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    filled.print(printer, nudges, 2);
    const QString pdf = waitForCupsPdfWith(started, mark);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue";
    ASSERT_EQ(pdfPageSizes(pdf).size(), 4u);

    // The preview shows one copy; each printed page is compared with preview sheet (page - 1) % 2.
    const SheetPreview preview(filled.document(nudges, 1), printerMetricsFor(printer, filled.layout));
    ASSERT_EQ(preview.sheetCount(), 2);
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        const PaperComparison compared = comparePreviewWithPaper(preview, (page - 1) % 2, pdf, page, 150);
        EXPECT_GT(compared.dark, 1000);
        EXPECT_EQ(compared.difference.unmatched, 0)
            << "first at " << compared.difference.first.x() << "," << compared.difference.first.y();
        // Beyond matching pixel positions, the total ink of preview and paper must agree within
        // one percent.
        EXPECT_NEAR(compared.inkRatio, 1.0, 0.01);
    }
}

} // namespace
