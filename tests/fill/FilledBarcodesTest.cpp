/*
 * Checks that barcode fields in a model label take each record's values when labels are filled. A
 * LabelFill built from the model and the list's columns either puts the values into each barcode's
 * data or leaves the barcode out and reports why. FilledSheets::fill turns such failures, and
 * barcodes too wide for the label, into warnings naming the record's line, and the run goes on.
 * LabelBarcodes::encodeCount shows that each barcode is encoded once per run and that printing
 * reuses those drawings. The printed output is checked by rasterising the PDF and counting bars
 * inside each label's rectangle.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include "fill/AddressList.h"
#include "fill/FilledSheets.h"
#include "fill/LabelFill.h"
#include "platform/QuillaneError.h"
#include "printing/PrintGeometry.h"
#include "printing/PrintPage.h"
#include "richtext/BarcodeField.h"
#include "richtext/LabelBarcode.h"
#include "page/FilerReader.h"
#include "page/LabelPageFile.h"
#include "../printing/PrintTestSupport.h"
#include "LetterPdf.h"
#include "ModelLabel.h"

namespace {

// Every LabelFill here is built with these columns, and the values of each case line up with them
// in this order. A field whose name matches none of them makes construction throw.
const QStringList barcodeColumns = {QStringLiteral("Name"), QStringLiteral("Tracking"), QStringLiteral("Zip"),
                             QStringLiteral("City")};

// The label's lines, each barcode shown as [its field instruction].
QString shown(const RichText &text)
{
    // Each block of the document gives one line. Plain fragments add their text, and a barcode
    // fragment adds its instruction once per character it spans. Two equal barcodes side by side,
    // which may merge into one fragment of length two, therefore still show twice.
    QStringList lines;
    for (QTextBlock block = text.document().begin(); block.isValid(); block = block.next()) {
        QString line;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const std::optional<Barcode> barcode = LabelBarcodes::fromFormat(it.fragment().charFormat());
            if (!barcode) {
                line += it.fragment().text();
                continue;
            }
            for (int i = 0; i < it.fragment().length(); ++i)
                line += QLatin1Char('[') + BarcodeField::instruction(*barcode) + QLatin1Char(']');
        }
        lines.append(line);
    }
    // A dropped line shows as one line fewer, and an empty document gives an empty string.
    return lines.join(QLatin1Char('\n'));
}

QList<Barcode> barcodesIn(const RichText &text)
{
    return LabelBarcodes::barcodesIn(text.document());
}

// A barcode field of a model label's RTF (<< and >> stand for the guillemets); the
// switches' backslashes are escaped here.
QByteArray barcodeField(const char *data, const char *kindAndSwitches)
{
    // Each backslash is doubled for the RTF. For example, the single backslash before h in IMB \h
    // 216 is written as two, and the instruction read back by shown holds one again.
    const QByteArray switches = QByteArray(kindAndSwitches).replace("\\", "\\\\");
    return QByteArray("{\\field{\\*\\fldinst DISPLAYBARCODE \"") + data + "\" " + switches + "}{\\fldrslt }}";
}

// A model label: the name, an Intelligent Mail barcode from the tracking code and the ZIP
// code, the city.
QByteArray mailingModel()
{
    // Tracking and Zip are joined in the barcode's data, so the IMb data are the 20-character
    // tracking code followed by the ZIP code. The \h 216 switch must come through the fill
    // unchanged.
    return "<<Name>>\\par " + barcodeField("<<Tracking>><<Zip>>", "IMB \\h 216") + "\\par <<City>>";
}

// Four inches wide: an Intelligent Mail barcode of the standard bar pitch (3.2 inches with
// its quiet zones) fits the text.
LabelLayout fourInchLayout()
{
    // The layout starts from the thirty-label layout and is widened to four inches. With 4000
    // standing for four inches, these values are thousandths of an inch, and the pitch of 4125
    // leaves 125 between the two labels across.
    LabelLayout layout = thirtyLabelLayout();
    layout.name = QStringLiteral("Four inch");
    layout.labelWidth = 4000;
    layout.horizontalPitch = 4125;
    layout.textRight = 3950;
    layout.numberAcross = 2;
    return layout;
}

TEST(FilledBarcodes, FieldsInBarcodeDataTakeEachRecordsValues)
{
    // Twenty characters, the length IMb requires for a tracking code. The case with 19 characters
    // gets the error about this length.
    const QString tracking = QStringLiteral("00270123456200800001");
    // In order, the values are Name, Tracking, Zip and City.
    const QStringList ann = {QStringLiteral("Ann"), tracking, QStringLiteral("62704"), QStringLiteral("Springfield")};
    const struct
    {
        const char *name;
        QByteArray model;
        QStringList values;
        QString expected;
        // There is one entry per barcode left out, in the order of the label. Only the start of
        // each message is compared, because the full message goes on with the required lengths.
        QStringList errors; // the start of each barcode's error
    } cases[] = {
        {"an IMb from the tracking and ZIP columns, its size kept", mailingModel(), ann,
         QStringLiteral("Ann\n[DISPLAYBARCODE \"0027012345620080000162704\" IMB \\h 216]\nSpringfield"), {}},
        {"every way of writing a field; names without regard to case",
         barcodeField("\\{\\{zip\\}\\}/<<\\{ CITY \\}>>/<<name>>", "QR \\r 1") + " <<Name>>", ann,
         QStringLiteral("[DISPLAYBARCODE \"62704/Springfield/Ann\" QR \\r 1] Ann"), {}},
        {"a barcode without fields is copied", "<<Name>> " + barcodeField("ABC-123", "CODE39 \\t"), ann,
         QStringLiteral("Ann [DISPLAYBARCODE \"ABC-123\" CODE39 \\t]"), {}},
        {"equal barcodes side by side get the values each",
         barcodeField("<<Zip>>", "POSTNET") + barcodeField("<<Zip>>", "POSTNET") + "\\par <<Name>>", ann,
         QStringLiteral("[DISPLAYBARCODE \"62704\" POSTNET][DISPLAYBARCODE \"62704\" POSTNET]\nAnn"), {}},
        {"data that do not fit: the barcode and its line go, the rest stays", mailingModel(),
         {QStringLiteral("Ann"), QStringLiteral("0027012345620080000"), QString(), QStringLiteral("Springfield")},
         QStringLiteral("Ann\nSpringfield"), {QStringLiteral("Invalid length for tracking code (20 characters required)")}},
        {"a ZIP code of the wrong length", mailingModel(),
         {QStringLiteral("Ann"), tracking, QStringLiteral("6270"), QStringLiteral("Springfield")},
         QStringLiteral("Ann\nSpringfield"), {QStringLiteral("Invalid length for ZIP code")}},
        {"empty values leave no data", mailingModel(), {QStringLiteral("Ann"), {}, {}, QStringLiteral("Springfield")},
         QStringLiteral("Ann\nSpringfield"), {QStringLiteral("No input data")}},
        {"text beside a barcode left out stays, without the blank before it",
         "<<Name>>\\par Routing: " + barcodeField("<<Zip>>", "POSTNET"),
         {QStringLiteral("Ann"), {}, QStringLiteral("6270A"), {}}, QStringLiteral("Ann\nRouting:"),
         {QStringLiteral("Invalid character in data")}},
        {"field marks around a barcode make no field of the text", "<<Name " + barcodeField("<<Zip>>", "POSTNET") + ">>",
         ann, QStringLiteral("\u00abName [DISPLAYBARCODE \"62704\" POSTNET]\u00bb"), {}},
        {"a label whose only field is in a barcode", barcodeField("<<Zip>>", "POSTNET"),
         {{}, {}, QStringLiteral("x"), {}}, QString(), {QStringLiteral("Invalid character in data")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const RichText model = modelLabel(c.model.constData());
        // The model's shown form is captured before filling, so the check after filling proves
        // that fill worked on a copy and left the model's barcodes alone.
        const QString before = shown(model);
        const LabelFill fill(model, barcodeColumns);
        QList<LabelFill::UnfitBarcode> unfit;
        // The second argument is left null. The barcodes that do not fit are gathered in unfit
        // instead of throwing, so one bad record still yields a label without them.
        const RichText filled = fill.fill(c.values, nullptr, &unfit);
        EXPECT_EQ(shown(filled), c.expected);
        EXPECT_EQ(shown(model), before);
        // ASSERT rather than EXPECT, so that the indexing of c.errors below stays in range.
        ASSERT_EQ(unfit.size(), c.errors.size());
        for (qsizetype i = 0; i < unfit.size(); ++i)
            EXPECT_TRUE(unfit[i].error.startsWith(c.errors[i])) << unfit[i].error.toStdString();
    }
}

TEST(FilledBarcodes, AFieldInABarcodeIsMatchedToAColumnLikeAFieldOfTheText)
{
    const struct
    {
        QByteArray model;
        // When two fields match no column, the error names the first one in the order of the
        // label, whether it sits in the barcode or in the text. A model whose only content is a
        // barcode without fields is refused.
        const char *message; // the start of the error; empty when none
    } cases[] = {
        {"<<Name>> " + barcodeField("<<Phone>>", "QR"),
         "the field \u00abPhone\u00bb of the model label names no column of the list (its columns: Name, Tracking, "
         "Zip, City)"},
        // The first in the order of the label.
        {barcodeField("<<Tracking>><<Phone>>", "IMB") + "<<Stret>>", "the field \u00abPhone\u00bb"},
        {"<<Stret>>" + barcodeField("<<Phone>>", "IMB"), "the field \u00abStret\u00bb"},
        {barcodeField("<<zip>>", "POSTNET"), ""},
        {barcodeField("12345", "POSTNET"), "the model label holds no field to fill"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model.toStdString());
        try {
            const LabelFill fill(modelLabel(c.model.constData()), barcodeColumns);
            // If construction does not throw, the case must expect no error, and the model's one
            // barcode must be found.
            EXPECT_STREQ(c.message, "") << "no error";
            EXPECT_EQ(fill.barcodes().size(), 1);
        } catch (const QuillaneError &error) {
            // If construction throws, the case must expect an error, and the message must start
            // with the case's text. The first case shows the full form, which lists the list's
            // columns.
            EXPECT_NE(c.message[0], '\0') << error.message().toStdString();
            EXPECT_TRUE(error.message().startsWith(QString::fromUtf8(c.message))) << error.message().toStdString();
        }
    }
}

// A mailing with a record whose tracking code is a digit short: the run goes on, that
// label goes without its barcode and the warning names the record's line; every other
// label gets its own barcode, encoded once for the whole run, and prints it.
TEST(FilledBarcodes, ARecordWhoseDataDoNotFitIsAWarningAndTheRunGoesOn)
{
    const AddressList list = AddressList::read("Name,Tracking,Zip,City\n"
                                               "Ann,00270123456200811001,62704,Springfield\n"
                                               "Bob,0027012345620081100,97205,Portland\n"
                                               "Cy,00270123456200811003,78701-1234,Austin\n"
                                               "Dee,00270123456200811004,53703,Madison\n");
    // encodeCount is a running total for the whole process, so only the difference from here
    // counts.
    const int encodedBefore = LabelBarcodes::encodeCount();
    const FilledSheets filled = FilledSheets::fill(fourInchLayout(), modelLabel(mailingModel().constData()), list, 1);
    EXPECT_EQ(filled.warnings,
              QStringList{QStringLiteral("line 3: USPS Intelligent Mail (IMb): Invalid length for ZIP code (5, 9 or 11 "
                                         "characters required); the barcode is left out")});
    // The check of every record encodes each barcode once, laying the label out included.
    EXPECT_EQ(LabelBarcodes::encodeCount() - encodedBefore, 4);

    // All four records fit on the first sheet, in cells 0 to 3.
    const PageContents sheet = filled.sheetAt(0);
    const QStringList expected = {
        QStringLiteral("Ann\n[DISPLAYBARCODE \"0027012345620081100162704\" IMB \\h 216]\nSpringfield"),
        QStringLiteral("Bob\nPortland"),
        QStringLiteral("Cy\n[DISPLAYBARCODE \"0027012345620081100378701-1234\" IMB \\h 216]\nAustin"),
        QStringLiteral("Dee\n[DISPLAYBARCODE \"0027012345620081100453703\" IMB \\h 216]\nMadison"),
    };
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(shown(sheet.cells[std::size_t(n)]), expected[n]);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("mailing.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    setUpLetterPdf(printer, pdf);
    filled.print(printer, PrinterNudges{}, 1);
    // Laid out and painted from the drawings the check made.
    EXPECT_EQ(LabelBarcodes::encodeCount() - encodedBefore, 4);

    // On paper: the 65 bars of an Intelligent Mail barcode cross the row through its
    // tracker in each label but Bob's, whose label shows no barcode at all.
    constexpr int Dpi = 300;
    // The PDF is rasterised at 300 dpi, while the rectangles below are in 600 dpi printer pixels
    // with no margins, so coordinates are scaled by Dpi/600. rects is indexed by label number from
    // 1.
    const PdfRaster raster(pdf, Dpi);
    ASSERT_GT(raster.width(), 0) << "pdftoppm could not render the PDF";
    const std::vector<CellRect> rects =
        determinePrinterRectangles(fourInchLayout(), PrinterNudges{}, PrinterMetrics{600, 600, 0, 0});
    for (int label = 1; label <= 4; ++label) {
        SCOPED_TRACE(label);
        const CellRect &rect = rects[std::size_t(label)];
        int mostBars = 0;
        // For each pixel row of the label, left edges of dark runs are counted: a dark pixel whose
        // left neighbour is light starts a bar. The row through the tracker crosses all 65 bars,
        // so the largest count per row is the bar count.
        for (int y = rect.top * Dpi / 600; y < rect.bottom * Dpi / 600; ++y) {
            int bars = 0;
            for (int x = rect.left * Dpi / 600; x < rect.right * Dpi / 600; ++x)
                bars += raster.dark(x, y) && !raster.dark(x - 1, y) ? 1 : 0;
            mostBars = std::max(mostBars, bars);
        }
        // Bob's label holds text only, and its letters give fewer than 40 edges in any row.
        if (label == 2)
            EXPECT_LT(mostBars, 40);
        else
            EXPECT_EQ(mostBars, 65);
    }
}

// qlntool checks the records as the print fills them: the pages are those of sheets
// checked before the print, pixel for pixel (barcodes drawn from the drawings the check
// made included), and so are the warnings.
TEST(FilledBarcodes, SheetsCheckedWhilePrintingPrintTheSamePagesAndWarnings)
{
    QByteArray csv = "Name,Tracking,Zip,City\n";
    // Tracking codes are "002701234562008" plus 10000+r, 20 characters in all (for example r=1
    // gives ...10001). Every seventh record, 7 to 49 and so seven of the 50, gets the ZIP 5370A,
    // which IMb refuses: these are the seven warnings asserted below.
    for (int r = 1; r <= 50; ++r) {
        csv += "Name " + QByteArray::number(r) + ",002701234562008" + QByteArray::number(10000 + r)
               + (r % 7 == 0 ? ",5370A," : ",62704,") + "Town " + QByteArray::number(r) + '\n';
    }
    const AddressList list = AddressList::read(csv);
    const RichText model = modelLabel(mailingModel().constData());
    // 50 records starting at label 3 of the four-inch layout take three sheets.
    const FilledSheets checked = FilledSheets::fill(fourInchLayout(), model, list, 3);
    ASSERT_EQ(checked.warnings.size(), 7);
    // The arguments after 3 ask for records 1 to 0, where 0 means to the end.
    // Checking::WhilePrinting defers the check, so the fill returns with no warnings yet.
    FilledSheets printed = FilledSheets::fill(fourInchLayout(), model, AddressSources::fromList(list), 3, 1, 0,
                                              FilledSheets::Checking::WhilePrinting);
    ASSERT_EQ(printed.sheetCount(), 3);
    EXPECT_TRUE(printed.warnings.isEmpty());

    QTemporaryDir dir;
    const auto printTo = [&](const QString &pdf, const std::function<void(QPrinter &)> &print) {
        QPrinter printer(QPrinter::HighResolution);
        setUpLetterPdf(printer, pdf);
        print(printer);
    };
    const QString whilePrinting = dir.filePath(QStringLiteral("while-printing.pdf"));
    const QString before = dir.filePath(QStringLiteral("before.pdf"));
    // Two copies of three sheets give the six pages asserted below.
    printTo(whilePrinting, [&](QPrinter &printer) { printed.print(printer, PrinterNudges{}, 2); });
    printTo(before, [&](QPrinter &printer) { checked.print(printer, PrinterNudges{}, 2); });
    // The warnings become available only through finishChecking, once the print has filled every
    // record, and they must equal those of the check made before printing.
    printed.finishChecking();
    EXPECT_EQ(printed.warnings, checked.warnings);

    ASSERT_EQ(pdfPageSizes(whilePrinting).size(), 6u);
    ASSERT_EQ(pdfPageSizes(before).size(), 6u);
    for (int page = 1; page <= 6; ++page) {
        SCOPED_TRACE(page);
        const PdfRaster mine(whilePrinting, 100, page);
        const PdfRaster theirs(before, 100, page);
        ASSERT_GT(mine.width(), 0);
        // The pages are compared pixel for pixel at 100 dpi, together with their text.
        EXPECT_TRUE(mine.image() == theirs.image());
        EXPECT_EQ(pdfText(whilePrinting, page), pdfText(before, page));
    }
}

// A barcode whose filled data encode but make it wider than the label's text would print
// over the next label: that label goes without it, with a warning naming the record's line
// and both widths in the units of the locale. A record whose barcode fits keeps it.
TEST(FilledBarcodes, ABarcodeWiderThanTheLabelIsLeftOutWithAWarning)
{
    // The default locale is kept so that each case can restore it. The warnings take their units
    // from the default locale at the time of the fill.
    const QLocale before;
    // Ann's short Code 128 fits every layout. Bob's is 2.86 in wide: more than the 2.48 in of the
    // thirty-label text, but within the four-inch label. Empty ZIP and City fields leave those
    // lines blank.
    const AddressList list = AddressList::read("Name,Tracking,Zip,City\n"
                                               "Ann,QL-1,,\n"
                                               "Bob,QL-TRACKING-0002,,\n");
    const QByteArray model = "<<Name>>\\par " + barcodeField("<<Tracking>>", "CODE128");
    const struct
    {
        const char *name;
        QLocale locale;
        LabelLayout layout;
        QStringList warnings;
        QStringList labels;
    } cases[] = {
        {"in inches where the locale measures in them", QLocale(QLocale::English, QLocale::UnitedStates),
         thirtyLabelLayout(),
         {QStringLiteral("line 3: Code 128: the barcode is wider than the label (2.86 in, the label takes 2.48 in); "
                         "the barcode is left out")},
         {QStringLiteral("Ann\n[DISPLAYBARCODE \"QL-1\" CODE128]"), QStringLiteral("Bob")}},
        {"in millimetres where the locale measures in them", QLocale(QLocale::German, QLocale::Germany),
         thirtyLabelLayout(),
         {QStringLiteral("line 3: Code 128: the barcode is wider than the label (72.6 mm, the label takes 62.9 mm); "
                         "the barcode is left out")},
         {QStringLiteral("Ann\n[DISPLAYBARCODE \"QL-1\" CODE128]"), QStringLiteral("Bob")}},
        {"a wider label takes both", QLocale(QLocale::English, QLocale::UnitedStates), fourInchLayout(), {},
         {QStringLiteral("Ann\n[DISPLAYBARCODE \"QL-1\" CODE128]"),
          QStringLiteral("Bob\n[DISPLAYBARCODE \"QL-TRACKING-0002\" CODE128]")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The locale is set only around the fill, where the warnings are formatted, and restored
        // right after it so that the assertions and later tests run under the original default.
        QLocale::setDefault(c.locale);
        const FilledSheets filled = FilledSheets::fill(c.layout, modelLabel(model.constData()), list, 1);
        QLocale::setDefault(before);
        EXPECT_EQ(filled.warnings, c.warnings);
        const PageContents sheet = filled.sheetAt(0);
        // Cells 0 and 1 hold Ann's and Bob's labels. Bob's keeps his name but loses the barcode
        // line.
        for (int n = 0; n < 2; ++n)
            EXPECT_EQ(shown(sheet.cells[std::size_t(n)]), c.labels[n]);
    }
}

TEST(FilledBarcodes, WrittenPagesHoldTheFilledBarcodesAndReopen)
{
    QByteArray csv = "Name,Tracking,Zip,City\n";
    // Each tracking code ends in the record number padded to two digits, for example record 7
    // gives ...22007, so every code has 20 characters and encodes. The 22 records take two
    // four-inch sheets.
    for (int r = 1; r <= 22; ++r)
        csv += "Name" + QByteArray::number(r) + ",002701234562008220" + QByteArray::number(r).rightJustified(2, '0')
               + ",62704,Springfield\n";
    const FilledSheets filled =
        FilledSheets::fill(fourInchLayout(), modelLabel(mailingModel().constData()), AddressList::read(csv), 1);
    ASSERT_EQ(filled.sheetCount(), 2);
    EXPECT_TRUE(filled.warnings.isEmpty()) << filled.warnings.join(QLatin1Char('\n')).toStdString();

    QTemporaryDir dir;
    // writePages returns one path per sheet, in sheet order.
    const QStringList written = filled.writePages(dir.path(), QStringLiteral("Mailing"));
    ASSERT_EQ(written.size(), 2);
    int record = 1;
    for (const QString &path : written) {
        SCOPED_TRACE(path.toStdString());
        // Each page file is read back from its bytes, so the barcodes checked below are those
        // stored in the file.
        const PageContents page = LabelPageFile::read(FilerReader::readFileBytes(path));
        for (const RichText &cell : page.cells) {
            // Cells after the last record are empty and skipped, so record counts the filled
            // labels in order across both pages.
            if (cell.isEmpty())
                continue;
            const QList<Barcode> barcodes = barcodesIn(cell);
            ASSERT_EQ(barcodes.size(), 1) << record;
            EXPECT_EQ(barcodes[0].kind, BarcodeKind::IntelligentMail);
            EXPECT_EQ(barcodes[0].data, QStringLiteral("002701234562008220%1").arg(record, 2, 10, QLatin1Char('0'))
                                            + QStringLiteral("62704"));
            EXPECT_EQ(barcodes[0].height, 150);
            EXPECT_TRUE(cell.plainText().startsWith(QStringLiteral("Name%1\n").arg(record)));
            ++record;
        }
    }
    // 23 means each of the 22 records was found exactly once.
    EXPECT_EQ(record, 23);
}

} // namespace
