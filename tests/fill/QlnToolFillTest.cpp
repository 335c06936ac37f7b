/*
 * Runs the built qlntool program end to end and checks its output, its exit codes and the files it
 * writes. The fixture makes a fresh temporary folder for each test and writes a model RTF and a
 * semicolon list with CRLF line ends. It then runs "make" to create the model page file Xmas.QLN
 * on a 30-label sheet. The tests run "fill" in several ways: to page files, which they read back
 * with "dump" or LabelPageFile; to a PDF read through pdfText; or to a CUPS queue. Stderr is
 * checked for warnings and one-line errors.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>

#include "common/TestSupport.h"
#include "printing/PrintTestSupport.h"
#include "richtext/LabelBarcode.h"
#include "page/FilerReader.h"
#include "page/LabelPageFile.h"
#include "ZipBuilder.h"

namespace {

// Launches the program at the compile-time path QLNTOOL_PATH; the returned ToolRun carries
// exitCode, out and err.
ToolRun tool(const QStringList &args)
{
    return runProgram(QStringLiteral(QLNTOOL_PATH), args);
}

class QlnToolFill : public ::testing::Test
{
protected:
    // An ASSERT failing here stops the test, so no test runs without a model file.
    void SetUp() override
    {
        // Output names come from the model's name: fill writes Xmas-001.QLN, Xmas-002.QLN and so
        // on.
        model = filePath(QStringLiteral("Xmas.QLN"));
        list = filePath(QStringLiteral("list.csv"));
        // Bold name, then street, second street line, zip and city.
        writeFileBytes(filePath(QStringLiteral("model.rtf")),
                  "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 {\\b \\'abName\\'bb}\\par \\'abStreet\\'bb\\par "
                  "\\{\\{Street 2\\}\\}\\par \\'abZip\\'bb \\'abCity\\'bb}");
        // Ann's Street 2 is empty and Bob's Zip is empty, so the filled labels below lose a line
        // and a leading blank respectively.
        writeFileBytes(list, "Name;Street;Street 2;Zip;City\r\n"
                        "Ann Archer;1 Oak Road;;12345;Springfield\r\n"
                        "Bob Baker;2 Elm St;Apt 4;;Shelbyville\r\n"
                        "Cy Cole;3 Pine Lane;;999;Ogdenville\r\n");
        // The layout puts 30 labels on a sheet, which the --start tests rely on; --cell gives cell
        // 1 the RTF model written above.
        const ToolRun made = tool({QStringLiteral("make"), model, QStringLiteral("--layout"),
                                   QStringLiteral("Address 1\" x 2-5/8\", 30/sheet (5160, 8160, 5260, 5960)"),
                                   QStringLiteral("--cell"), QStringLiteral("1=@") + filePath(QStringLiteral("model.rtf"))});
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    }
    QString filePath(const QString &name) const { return dir.filePath(name); }
    // The non-empty cells of a label page file, "n: text".
    QStringList cells(const QString &page)
    {
        // The dump output is JSON whose "cells" array holds entries with "n", "empty" and "text";
        // empty cells are skipped so that only the filled labels are compared.
        const ToolRun dump = tool({QStringLiteral("dump"), page});
        QStringList cells;
        for (const QJsonValue cell : QJsonDocument::fromJson(dump.out.toUtf8()).object()[QStringLiteral("cells")].toArray()) {
            if (!cell[QStringLiteral("empty")].toBool())
                cells.append(QString::number(cell[QStringLiteral("n")].toInt()) + QStringLiteral(": ")
                             + cell[QStringLiteral("text")].toString());
        }
        return cells;
    }

    // Removed with the fixture, so each test's model, list and outputs start afresh.
    QTemporaryDir dir;
    QString model;
    QString list;
};

// Starting at label 29 of 30, Ann takes 29, Bob takes 30 and Cy moves to label 1 of a second
// sheet, giving two page files.
TEST_F(QlnToolFill, WritesOnePageFilePerSheetStartingAtTheChosenLabel)
{
    const QString pages = filePath(QStringLiteral("pages"));
    const ToolRun run = tool({QStringLiteral("fill"), model, QStringLiteral("--list"), list, QStringLiteral("--pages"),
                              pages, QStringLiteral("--start"), QStringLiteral("29")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Nothing in this list triggers a warning, so stderr must be empty.
    EXPECT_EQ(run.err, QString());
    EXPECT_EQ(run.out, QStringLiteral("filled 3 label(s) on 2 sheet(s), starting at label 29\n"
                                      "wrote %1/Xmas-001.QLN\nwrote %1/Xmas-002.QLN\n")
                           .arg(pages));
    // Bob's empty Zip drops the blank before Shelbyville, leaving the city alone on its line.
    EXPECT_EQ(cells(pages + QStringLiteral("/Xmas-001.QLN")),
              (QStringList{QStringLiteral("29: Ann Archer\n1 Oak Road\n12345 Springfield"),
                           QStringLiteral("30: Bob Baker\n2 Elm St\nApt 4\nShelbyville")}));
    EXPECT_EQ(cells(pages + QStringLiteral("/Xmas-002.QLN")),
              QStringList{QStringLiteral("1: Cy Cole\n3 Pine Lane\n999 Ogdenville")});
}

// Starting at 30 puts Ann alone on sheet 1 and Bob and Cy on sheet 2. With two copies the whole
// run is printed twice, so pages 1 and 3 hold sheet 1 and pages 2 and 4 hold sheet 2.
TEST_F(QlnToolFill, PrintsTheSheetsToPdfOnceForEachCopy)
{
    const QString pdf = filePath(QStringLiteral("out.pdf"));
    const ToolRun run = tool({QStringLiteral("fill"), model, QStringLiteral("--list"), list, QStringLiteral("--pdf"), pdf,
                              QStringLiteral("--start"), QStringLiteral("30"), QStringLiteral("--copies"),
                              QStringLiteral("2"), QStringLiteral("--nudges"), QStringLiteral("0,0,0,0")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("; printed 2 copies to ") + pdf + QLatin1Char('\n')))
        << run.out.toStdString();
    for (int page : {1, 3}) {
        const QString text = pdfText(pdf, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Ann Archer"))) << page;
        EXPECT_FALSE(text.contains(QStringLiteral("Bob"))) << page;
    }
    for (int page : {2, 4}) {
        const QString text = pdfText(pdf, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Bob Baker")) && text.contains(QStringLiteral("Cy Cole"))) << page;
        EXPECT_FALSE(text.contains(QStringLiteral("Ann"))) << page;
    }
    // No fifth page with any text: exactly two sheets times two copies.
    EXPECT_TRUE(pdfText(pdf, 5).trimmed().isEmpty());
}

// The cups-pdf queue "PDF" made by scripts/setup.sh --printing; its files land in
// $QUILLANE_CUPS_PDF_DIR, by default ~/PDF. Other runs may print there too: the file is
// the new one that carries this run's mark.
TEST_F(QlnToolFill, ThroughTheCupsPdfQueue)
{
    // The test is skipped where no queue named PDF exists.
    if (QPrinterInfo::printerInfo(QStringLiteral("PDF")).isNull())
        GTEST_SKIP() << "no CUPS queue named PDF (scripts/setup.sh --printing makes one)";
    const QString outDir = qEnvironmentVariableIsSet("QUILLANE_CUPS_PDF_DIR")
        ? qEnvironmentVariable("QUILLANE_CUPS_PDF_DIR") : QDir::homePath() + QStringLiteral("/PDF");
    // The process id and the current milliseconds make the mark unique to this run, so the right
    // output file can be found among others printed there.
    const QString mark = QStringLiteral("Fillmark%1x%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QDateTime::currentMSecsSinceEpoch());
    // The mark goes in place of Ann's city, so it lands on the first printed page.
    writeFileBytes(list, "Name;Street;Street 2;Zip;City\n"
                    "Ann Archer;1 Oak Road;;12345;" + mark.toUtf8() + "\n"
                    "Bob Baker;2 Elm St;Apt 4;;Shelbyville\n");
    // One second is taken off so that a file whose timestamp is rounded down to the start second
    // still counts as new.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    const ToolRun run = tool({QStringLiteral("fill"), model, QStringLiteral("--list"), list, QStringLiteral("--printer"),
                              QStringLiteral("PDF"), QStringLiteral("--start"), QStringLiteral("30"),
                              QStringLiteral("--nudges"), QStringLiteral("0,0,0,0")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    QString pdf;
    // The queue writes its file after the program exits; this polls up to 600 times, 100 ms apart,
    // about a minute in all.
    for (int i = 0; i < 600 && pdf.isEmpty(); ++i) {
        // Sorted newest first, so the first file older than the start ends the scan of this round.
        const QFileInfoList files = QDir(outDir).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        for (const QFileInfo &file : files) {
            if (file.lastModified() < started)
                break;
            if (pdfText(file.filePath(), 1).contains(mark)) {
                pdf = file.filePath();
                break;
            }
        }
        if (pdf.isEmpty())
            QThread::msleep(100);
    }
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF with the mark from the queue in " << outDir.toStdString();
    const QString first = pdfText(pdf, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Ann Archer")) && first.contains(QStringLiteral("12345"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("Bob")));
    EXPECT_TRUE(pdfText(pdf, 2).contains(QStringLiteral("Apt 4")));
}

TEST_F(QlnToolFill, WarningsGoToStandardErrorAndTheRunSucceeds)
{
    // The second record's name is one CJK character in UTF-8 bytes, which Arial cannot show.
    writeFileBytes(list, "Name,Street,Street 2,Zip,City\nAnn,1 Oak,,1,Paris\n\xe4\xb8\xad,2 Elm,,2,Rome\n");
    const ToolRun run = tool({QStringLiteral("fill"), model, QStringLiteral("--list"), list, QStringLiteral("--pages"),
                              filePath(QStringLiteral("pages"))});
    // An unshowable character is only a warning: the run still exits with 0.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, QStringLiteral("qlntool: warning: %1: line 3: \"\u4e2d\" in column Name cannot be shown in "
                                      "the font Arial\n")
                           .arg(list));
}

// A mailing from tests/data/fill: the list's ZIP and tracking columns make each label's
// Intelligent Mail barcode; the two records whose data do not fit are warnings naming
// their lines, and their labels keep the address without the barcode.
TEST_F(QlnToolFill, AnIntelligentMailBarcodeFromTheListsColumnsOnEveryLabel)
{
    // The model and mailing come from the folder named by QUILLANE_TEST_DATA.
    const QString data = qEnvironmentVariable("QUILLANE_TEST_DATA") + QStringLiteral("/fill/");
    const QString mailing = filePath(QStringLiteral("Mailing.QLN"));
    // A 20-label layout; five records leave the rest of the single sheet empty.
    const ToolRun made = tool({QStringLiteral("make"), mailing, QStringLiteral("--layout"),
                               QStringLiteral("Address 1\" x 4\", 20/sheet (5161, 8161, 5261)"), QStringLiteral("--cell"),
                               QStringLiteral("1=@") + data + QStringLiteral("imb-model.rtf")});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QString addresses = data + QStringLiteral("imb-mailing.csv");
    const QString warnings =
        QStringLiteral("qlntool: warning: %1: line 3: USPS Intelligent Mail (IMb): Invalid length for ZIP code (5, 9 or "
                       "11 characters required); the barcode is left out\n"
                       "qlntool: warning: %1: line 5: USPS Intelligent Mail (IMb): Invalid character in data (digits "
                       "and \"-\" only); the barcode is left out\n")
            .arg(addresses);

    const QString pages = filePath(QStringLiteral("pages"));
    const ToolRun run = tool({QStringLiteral("fill"), mailing, QStringLiteral("--list"), addresses,
                              QStringLiteral("--pages"), pages});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("filled 5 label(s) on 1 sheet(s), starting at label 1\nwrote %1/Mailing-001.QLN\n")
                           .arg(pages));
    EXPECT_EQ(run.err, warnings);
    // The page file is read directly rather than through dump, so that each fragment's character
    // format can be inspected for barcodes.
    const PageContents page = LabelPageFile::read(FilerReader::readFileBytes(pages + QStringLiteral("/Mailing-001.QLN")));
    const struct
    {
        const char *firstLine;
        const char *barcode; // nothing: no barcode
    } expected[] = {
        {"Ann Archer", "0027012345620080000162704-1234"},
        {"Bob Baker", nullptr},
        {"Cy Cole", "0027012345620080000378701"},
        {"Dee Dunn", nullptr},
        {"Eve Ede", "00270123456200800005"},
    };
    // Cells follow the records in order from cell 0, since the fill starts at label 1.
    for (std::size_t n = 0; n < std::size(expected); ++n) {
        SCOPED_TRACE(expected[n].firstLine);
        const RichText &cell = page.cells[n];
        EXPECT_TRUE(cell.plainText().startsWith(QString::fromUtf8(expected[n].firstLine) + QLatin1Char('\n')));
        QStringList barcodes;
        // Every fragment of every block is visited; a format that carries a barcode yields its
        // data, and a label must hold exactly one barcode or none.
        for (QTextBlock block = cell.document().begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (const std::optional<Barcode> barcode = LabelBarcodes::fromFormat(it.fragment().charFormat()))
                    barcodes.append(barcode->data);
            }
        }
        EXPECT_EQ(barcodes, expected[n].barcode ? QStringList{QString::fromUtf8(expected[n].barcode)} : QStringList());
    }
    // Only five records, so the sixth cell stays empty.
    EXPECT_TRUE(page.cells[5].isEmpty());

    // Printed, the same warnings and every address on the page.
    const QString pdf = filePath(QStringLiteral("mailing.pdf"));
    // The print path reports the same per-line warnings as the page-file path.
    const ToolRun printed = tool({QStringLiteral("fill"), mailing, QStringLiteral("--list"), addresses,
                                  QStringLiteral("--pdf"), pdf, QStringLiteral("--nudges"), QStringLiteral("0,0,0,0")});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    EXPECT_EQ(printed.err, warnings);
    const QString text = pdfText(pdf, 1);
    for (const auto &e : expected)
        EXPECT_TRUE(text.contains(QString::fromUtf8(e.firstLine))) << e.firstLine;
}

// Spreadsheets and contacts are known by their content, whatever their names; --sheet
// picks a spreadsheet's sheet, --address a contact's kind of address.
TEST_F(QlnToolFill, ReadsSpreadsheetsAndContactsKnownByTheirContent)
{
    // This model asks only for Name and Street, so lists without the other address columns still
    // fill it.
    const QString streets = filePath(QStringLiteral("streets.QLN"));
    writeFileBytes(filePath(QStringLiteral("streets.rtf")),
                   "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 \\'abName\\'bb\\par \\'abStreet\\'bb}");
    ASSERT_EQ(tool({QStringLiteral("make"), streets, QStringLiteral("--layout"),
                    QStringLiteral("Address 1\" x 2-5/8\", 30/sheet (5160, 8160, 5260, 5960)"), QStringLiteral("--cell"),
                    QStringLiteral("1=@") + filePath(QStringLiteral("streets.rtf"))})
                  .exitCode,
              0);
    // The names are chosen to mismatch the contents: the file is recognised by what it holds, not
    // by its extension.
    const QString workbook = filePath(QStringLiteral("workbook.ods")); // an .xlsx file
    writeFileBytes(workbook, readFileBytes(testDataPath(QStringLiteral("fill/addresses.xlsx"))));
    const QString contacts = filePath(QStringLiteral("contacts.csv")); // a vCard file
    writeFileBytes(contacts, readFileBytes(testDataPath(QStringLiteral("fill/addresses-3.0.vcf"))));
    const QString pages = filePath(QStringLiteral("pages"));
    const auto fill = [&](const QString &list, const QStringList &options) {
        return tool(QStringList{QStringLiteral("fill"), streets, QStringLiteral("--list"), list, QStringLiteral("--pages"),
                                pages} + options);
    };

    // With no --sheet the Addresses data fills the labels; Bob's Street 2 adds a third line.
    ToolRun run = fill(workbook, {});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(cells(pages + QStringLiteral("/streets-001.QLN")),
              (QStringList{QStringLiteral("1: Ann Archer\n1 Oak Road"), QStringLiteral("2: Bob Baker\n2 Elm St\nApt 4"),
                           QStringLiteral("3: Chlo\u00e9 Dubois\n3 rue de la Paix")}));
    // An unknown sheet is refused, and the message lists the workbook's sheets.
    run = fill(workbook, {QStringLiteral("--sheet"), QStringLiteral("nowhere")});
    EXPECT_EQ(run.err, QStringLiteral("qlntool: %1: the workbook has no sheet \"nowhere\"; its sheets: Addresses, Other\n")
                           .arg(workbook));
    // "other" selects the sheet Other despite the case difference; that sheet has no Street
    // column, so the error comes from the field check.
    run = fill(workbook, {QStringLiteral("--sheet"), QStringLiteral("other")});
    EXPECT_EQ(run.err, QStringLiteral("qlntool: %1: the field \u00abStreet\u00bb of the model label names no column of "
                                      "the list (its columns: Name, City)\n")
                           .arg(workbook));

    // A header that names two columns "Phone": they are left out, unless the model asks
    // for one.
    QByteArray content = "<o:document-content xmlns:o=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                         "xmlns:t=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                         "xmlns:x=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><o:body><o:spreadsheet>"
                         "<t:table t:name=\"A\">";
    // Cells are written from '|'-separated rows; the header repeats Phone as "phone".
    for (const char *row : {"Name|Phone|Street|phone", "Ann Archer|555|1 Oak Road|556"}) {
        content += "<t:table-row>";
        for (const QByteArray &cell : QByteArray(row).split('|'))
            content += "<t:table-cell><x:p>" + cell + "</x:p></t:table-cell>";
        content += "</t:table-row>";
    }
    content += "</t:table></o:spreadsheet></o:body></o:document-content>";
    const QString phones = filePath(QStringLiteral("phones.ods"));
    // The mimetype entry comes first in the archive, as ODF packages require.
    writeFileBytes(phones, zipArchive({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet", false},
                                       {QStringLiteral("content.xml"), content}}));
    // The streets model asks for neither Phone column, so the repeated name does no harm and the
    // fill succeeds.
    run = fill(phones, {});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(cells(pages + QStringLiteral("/streets-001.QLN")), QStringList{QStringLiteral("1: Ann Archer\n1 Oak Road")});
    writeFileBytes(filePath(QStringLiteral("phones.rtf")),
                   "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 \\'abName\\'bb\\par \\'abPhone\\'bb}");
    const QString callers = filePath(QStringLiteral("callers.QLN"));
    ASSERT_EQ(tool({QStringLiteral("make"), callers, QStringLiteral("--layout"),
                    QStringLiteral("Address 1\" x 2-5/8\", 30/sheet (5160, 8160, 5260, 5960)"), QStringLiteral("--cell"),
                    QStringLiteral("1=@") + filePath(QStringLiteral("phones.rtf"))})
                  .exitCode,
              0);
    // This model asks for Phone, which names the repeated column, so the run fails with 1.
    run = tool({QStringLiteral("fill"), callers, QStringLiteral("--list"), phones, QStringLiteral("--pages"), pages});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("qlntool: %1: the field \u00abPhone\u00bb of the model label names the column "
                                      "\"Phone\", which appears more than once in the header row of the list\n")
                           .arg(phones));

    run = fill(contacts, {QStringLiteral("--address"), QStringLiteral("work")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QStringLiteral("qlntool: warning: %1: line 27: the contact \"Eve Noaddress\" has no postal "
                                      "address and is left out\n")
                           .arg(contacts));
    EXPECT_EQ(cells(pages + QStringLiteral("/streets-001.QLN")).value(0), QStringLiteral("1: Ann Archer\n500 Office Park"));
    // A kind of address other than home, work or preferred fails with 1.
    run = fill(contacts, {QStringLiteral("--address"), QStringLiteral("office")});
    EXPECT_EQ(run.err, QStringLiteral("qlntool: --address must be home, work or preferred: office\n"));
    EXPECT_EQ(run.exitCode, 1);
}

// A mailing split into volumes of two sheets (60 records each), written once by one run
// and once in parts by GNU parallel with two jobs, one record range a job, as the README's
// recipe does it: the same files, page for page the same text. Ranges that are not whole
// volumes fill their part of the sheets a whole run gives them.
TEST_F(QlnToolFill, RecordRangesRunInParallelWriteTheVolumesOfOneRun)
{
    // 250 records on 30-label sheets need 9 sheets: 8 full sheets hold 240 and the ninth holds 10.
    QByteArray csv = "Name,Street,Street 2,Zip,City\n";
    for (int r = 1; r <= 250; ++r)
        csv += "Person " + QByteArray::number(r) + "," + QByteArray::number(r) + " Elm St,,Z" + QByteArray::number(r) + ",Springfield\n";
    writeFileBytes(list, csv);
    QDir(dir.path()).mkpath(QStringLiteral("one"));
    QDir(dir.path()).mkpath(QStringLiteral("parts"));
    // --split 2 makes volumes of two sheets, so 9 sheets give 5 files; the last holds only sheet
    // 9.
    const ToolRun one = tool({QStringLiteral("fill"), model, QStringLiteral("--list"), list, QStringLiteral("--pdf"),
                              filePath(QStringLiteral("one/mailing.pdf")), QStringLiteral("--split"), QStringLiteral("2"),
                              QStringLiteral("--nudges"), QStringLiteral("0,0,0,0")});
    ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
    // The run reports the totals once, then one "wrote" line for each volume file.
    QString expected = QStringLiteral("filled 250 label(s) on 9 sheet(s), starting at label 1\n");
    for (int v = 1; v <= 5; ++v)
        expected += QStringLiteral("wrote %1/one/mailing-00%2.pdf\n").arg(dir.path()).arg(v);
    EXPECT_EQ(one.out, expected);

    // Records 91 to 100 alone: sheet 4 (volume 2), labels 1 to 10.
    const ToolRun part = tool({QStringLiteral("fill"), model, QStringLiteral("--list"), list, QStringLiteral("--pdf"),
                               filePath(QStringLiteral("part.pdf")), QStringLiteral("--split"), QStringLiteral("2"),
                               QStringLiteral("--records"), QStringLiteral("91-100"), QStringLiteral("--nudges"),
                               QStringLiteral("0,0,0,0")});
    ASSERT_EQ(part.exitCode, 0) << part.err.toStdString();
    EXPECT_EQ(part.out, QStringLiteral("filled 10 label(s) on 1 sheet(s), starting at label 1 (records 91 to 100 of "
                                       "250, sheets 4 to 4 of 9)\nwrote %1/part-002.pdf\n")
                            .arg(dir.path()));
    const QString partText = pdfText(filePath(QStringLiteral("part-002.pdf")), 1);
    // The trailing newline stops "Person 10" or "Person 9" from matching inside longer numbers.
    EXPECT_TRUE(partText.contains(QStringLiteral("Person 91\n")) && partText.contains(QStringLiteral("Person 100\n")));
    // The neighbouring records 90 and 101 belong to other sheets and must not appear.
    EXPECT_FALSE(partText.contains(QStringLiteral("Person 90\n")) || partText.contains(QStringLiteral("Person 101\n")));

    // The rest of the test needs GNU parallel and is skipped without it.
    if (QStandardPaths::findExecutable(QStringLiteral("parallel")).isEmpty())
        GTEST_SKIP() << "GNU parallel is not installed (bash scripts/setup.sh)";
    // The README's recipe: ranges of volumes x sheet's labels records, one job each.
    const QString recipe = QStringLiteral(
        "set -e; per=$((2 * 30)); count=$(( $(wc -l < \"$LIST\") - 1 ));"
        "awk -v n=$count -v per=$per 'BEGIN { for (f = 1; f <= n; f += per) print f \"-\" f + per - 1 }' |"
        "  parallel --halt now,fail=1 -j2 \"$QLNTOOL\" fill \"$MODEL\" --list \"$LIST\" --pdf \"$OUT\" --split 2"
        " --nudges 0,0,0,0 --records {}");
    // count is the line count minus the header, 250; awk prints the ranges 1-60, 61-120, 121-180,
    // 181-240 and 241-300. The last range runs past 250, and the run must still succeed, since
    // --halt now,fail=1 and set -e turn any failed job into a nonzero exit.
    QProcess bash;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QLNTOOL"), QStringLiteral(QLNTOOL_PATH));
    env.insert(QStringLiteral("MODEL"), model);
    env.insert(QStringLiteral("LIST"), list);
    env.insert(QStringLiteral("OUT"), filePath(QStringLiteral("parts/mailing.pdf")));
    bash.setProcessEnvironment(env);
    bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), recipe});
    // The jobs get up to two minutes to finish.
    ASSERT_TRUE(bash.waitForFinished(120000));
    ASSERT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
    const QStringList files = QDir(filePath(QStringLiteral("parts"))).entryList(QDir::Files, QDir::Name);
    // Both runs must produce the same set of volume files.
    EXPECT_EQ(files, QDir(filePath(QStringLiteral("one"))).entryList(QDir::Files, QDir::Name));
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString mine = filePath(QStringLiteral("parts/") + file);
        const QString theirs = filePath(QStringLiteral("one/") + file);
        // Each pair of files must match in page count, then page by page in text.
        ASSERT_EQ(pdfPageSizes(mine).size(), pdfPageSizes(theirs).size());
        for (int page = 1; page <= int(pdfPageSizes(mine).size()); ++page)
            EXPECT_EQ(pdfText(mine, page), pdfText(theirs, page)) << "page " << page;
    }
    // The last volume must end with the last record.
    EXPECT_TRUE(pdfText(filePath(QStringLiteral("parts/mailing-005.pdf")), 1).contains(QStringLiteral("Person 250\n")));
}

TEST_F(QlnToolFill, BadRequestsFailWithOneLineNamingTheProblem)
{
    const QString pdf = filePath(QStringLiteral("x.pdf"));
    const QString bad = filePath(QStringLiteral("bad.csv"));
    writeFileBytes(bad, "Name,Street\nAnn,1 Oak\n\"Bob,2 Elm\n");
    const QString other = filePath(QStringLiteral("other.csv"));
    // This list has no Street 2 column, which the model asks for.
    writeFileBytes(other, "Name,Street,Phone\nAnn,1 Oak,555\n");
    // Never written, so opening it fails.
    const QString none = filePath(QStringLiteral("none.csv"));
    const struct
    {
        QStringList args;
        QString message;
    } cases[] = {
        {{model, QStringLiteral("--pdf"), pdf}, QStringLiteral("fill needs --list ADDRESSES.csv")},
        {{model, QStringLiteral("--list"), list}, QStringLiteral("fill needs exactly one of --pdf")},
        {{model, QStringLiteral("--list"), list, QStringLiteral("--pdf"), pdf, QStringLiteral("--pages"), dir.path()},
         QStringLiteral("fill needs exactly one of --pdf")},
        {{model, QStringLiteral("--list"), list, QStringLiteral("--pages"), dir.path(), QStringLiteral("--copies"),
          QStringLiteral("2")},
         QStringLiteral("--copies and --nudges are for printing")},
        {{model, QStringLiteral("--list"), list, QStringLiteral("--pdf"), pdf, QStringLiteral("--copies"),
          QStringLiteral("0")},
         QStringLiteral("--copies must lie within 1 to 999")},
        {{model, QStringLiteral("--list"), list, QStringLiteral("--pdf"), pdf, QStringLiteral("--start"),
          QStringLiteral("31")},
         list + QStringLiteral(": the first label must lie within 1 to 30")},
        {{model, QStringLiteral("--list"), list, QStringLiteral("--pdf"), pdf, QStringLiteral("--start"),
          QStringLiteral("two")},
         QStringLiteral("--start must be a whole number: two")},
        {{model, QStringLiteral("--list"), bad, QStringLiteral("--pdf"), pdf},
         bad + QStringLiteral(": line 3: a quoted field is not closed")},
        {{model, QStringLiteral("--list"), other, QStringLiteral("--pdf"), pdf},
         other + QStringLiteral(": the field \u00abStreet 2\u00bb of the model label names no column of the list")},
        {{model, QStringLiteral("--list"), none, QStringLiteral("--pdf"), pdf},
         QStringLiteral("Cannot open file ") + none},
        {{filePath(QStringLiteral("none.QLN")), QStringLiteral("--list"), list, QStringLiteral("--pdf"), pdf},
         QStringLiteral("Cannot open file ") + filePath(QStringLiteral("none.QLN"))},
        {{model, QStringLiteral("--list"), list, QStringLiteral("--pdf"), pdf, QStringLiteral("--labels"),
          QStringLiteral("1")},
         QStringLiteral("unknown option --labels")},
        {{QStringLiteral("--list"), list}, QStringLiteral("fill needs the model label page file first")},
        {{model, QStringLiteral("--list"), list, QStringLiteral("--pdf"), pdf, QStringLiteral("--records"),
          QStringLiteral("4-")},
         list + QStringLiteral(": the list holds 3 address(es); there is no record 4")},
        {{model, QStringLiteral("--list"), list, QStringLiteral("--pdf"), pdf, QStringLiteral("--records"),
          QStringLiteral("3-2")},
         QStringLiteral("--records must be FROM-TO with 1 <= FROM <= TO, or FROM-: 3-2")},
        {{model, QStringLiteral("--list"), list, QStringLiteral("--pages"), dir.path(), QStringLiteral("--split"),
          QStringLiteral("2")},
         QStringLiteral("--split writes PDF files; it goes with --pdf OUT.pdf")},
        {{model, QStringLiteral("--list"), list, QStringLiteral("--pdf"), pdf, QStringLiteral("--split"),
          QStringLiteral("0")},
         QStringLiteral("--split must be a number of sheets, 1 or more")},
    };
    // Each case runs fill with its arguments; the expected message must start the error line after
    // the "qlntool: " prefix.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const ToolRun run = tool(QStringList{QStringLiteral("fill")} + c.args);
        // A command line of the wrong form ends with 2; a value out of range, a list or a
        // page fill cannot use with 1.
        const bool misuse = c.message.startsWith(QStringLiteral("unknown option"))
                            || c.message.startsWith(QStringLiteral("fill needs"))
                            || c.message.startsWith(QStringLiteral("--copies and --nudges"))
                            || c.message.startsWith(QStringLiteral("--split writes"));
        // Misuse is recognised by the start of the expected message: unknown options, missing or
        // conflicting outputs, printing options without printing, and --split without --pdf.
        EXPECT_EQ(run.exitCode, misuse ? 2 : 1);
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("qlntool: ") + c.message)) << run.err.toStdString();
        // Every error is a single line.
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    }
    // No failing run leaves a PDF behind.
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
