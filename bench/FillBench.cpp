#include <benchmark/benchmark.h>

#include <QFile>
#include <QPrinter>
#include <QTextCursor>

#include "BenchPages.h"
#include "BenchSupport.h"
#include "fill/AddressList.h"
#include "fill/FilledSheets.h"
#include "platform/PrinterNudges.h"
#include "richtext/LabelBarcode.h"
#include "richtext/LabelPicture.h"
#include "richtext/RtfReader.h"

namespace {

// The model label: the name, street and town fields, with or without the logo before
// the name.
RichText model(bool withLogo)
{
    RichText label = RtfReader::read(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs16 \\'abName\\'bb\\par \\'abStreet\\'bb\\par \\'abTown\\'bb}");
    if (withLogo) {
        QTextCursor cursor(&label.document());
        LabelPictures::insert(cursor, BenchPages::logo());
    }
    return label;
}

AddressList addresses(int count)
{
    QByteArray csv = "Name,Street,Town\n";
    for (int r = 1; r <= count; ++r)
        csv += "Name " + QByteArray::number(r) + ",Street " + QByteArray::number(r) + ",Town " + QByteArray::number(r % 97) + '\n';
    return AddressList::read(csv);
}

// Filling an address list from a model label and printing every sheet to Qt's PDF
// output at 600 dpi, as Fill from Address List does; the second argument puts a logo on
// every label. The logo run should stay within 20 % of the run without it.
void FillAndPrint(benchmark::State &state)
{
    const int records = int(state.range(0));
    const bool withLogo = state.range(1) != 0;
    const AddressList list = addresses(records);
    const RichText label = model(withLogo);
    const QString path = BenchPages::scratchFolder() + QStringLiteral("fill.pdf");
    for (auto _ : state) {
        const FilledSheets filled = FilledSheets::fill(BenchPages::thirtyLabelLayout(), label, list, 1);
        QPrinter printer(QPrinter::HighResolution);
        BenchPages::setUpPdfPrinter(printer, path);
        filled.print(printer, PrinterNudges{}, 1);
    }
    state.counters["pdf_MB"] = double(QFile(path).size()) / 1e6;
}
BENCHMARK(FillAndPrint)->Args({1000, 0})->Args({1000, 1})->Args({10000, 0})->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A mailing on 1" x 4" labels: name, street, town and ZIP code, with or without an
// Intelligent Mail barcode on a line of its own whose data are the list's tracking and
// ZIP columns, «Tracking»«Zip».
RichText mailingModel(bool withBarcode)
{
    RichText label = RtfReader::read("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs16 \\'abName\\'bb\\par "
                                     "\\'abStreet\\'bb\\par \\'abTown\\'bb \\'abZip\\'bb}");
    if (withBarcode) {
        QTextCursor cursor(&label.document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
        Barcode barcode;
        barcode.kind = BarcodeKind::IntelligentMail;
        barcode.data = QStringLiteral("\u00abTracking\u00bb\u00abZip\u00bb");
        barcode.showText = false;
        LabelBarcodes::insert(cursor, barcode);
    }
    return label;
}

// Each record its own tracking code (a mailer's serial numbers) and one of 97 ZIP codes.
AddressList mailingAddresses(int count)
{
    QByteArray csv = "Name,Street,Town,Zip,Tracking\n";
    for (int r = 1; r <= count; ++r) {
        csv += "Name " + QByteArray::number(r) + ",Street " + QByteArray::number(r) + ",Town "
               + QByteArray::number(r % 97) + ',' + QByteArray::number(10000 + (r % 97) * 911) + ",0027012345620"
               + QByteArray::number(r).rightJustified(7, '0') + '\n';
    }
    return AddressList::read(csv);
}

// Filling a mailing and printing it to Qt's PDF output at 600 dpi, without (0) and with
// (1) the barcode: every label's barcode encoded and drawn. The barcode run should stay
// under three times the run without it.
void FillAndPrintIntelligentMail(benchmark::State &state)
{
    const int records = int(state.range(0));
    const bool withBarcode = state.range(1) != 0;
    const AddressList list = mailingAddresses(records);
    const RichText label = mailingModel(withBarcode);
    const QString path = BenchPages::scratchFolder() + QStringLiteral("mailing.pdf");
    for (auto _ : state) {
        const FilledSheets filled = FilledSheets::fill(BenchPages::twentyLabelLayout(), label, list, 1);
        if (!filled.warnings.isEmpty())
            state.SkipWithError(filled.warnings.front().toStdString().c_str());
        QPrinter printer(QPrinter::HighResolution);
        BenchPages::setUpPdfPrinter(printer, path);
        filled.print(printer, PrinterNudges{}, 1);
    }
    state.counters["pdf_MB"] = double(QFile(path).size()) / 1e6;
}
BENCHMARK(FillAndPrintIntelligentMail)->Args({1000, 0})->Args({1000, 1})->Args({10000, 0})->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
