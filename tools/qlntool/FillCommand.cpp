/*
 * Runs qlntool fill. It reads a model label page file, fills copies of its first cell with the
 * address list's records across sheets of the model's layout, and writes page files, one PDF,
 * numbered PDF volumes, or a print job. A wrong form of command line raises UsageError before any
 * file is read. The list is checked either before output, for page files, or while the sheets are
 * printed; reportWarnings then ends the check and prints warnings. An interrupt returns
 * InterruptCatcher's exit code with a note of what was left unwritten.
 */
#include "FillCommand.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "PrintCommand.h"
#include "QlnTool.h"
#include "TerminalProgress.h"
#include "fill/AddressList.h"
#include "fill/AddressListReader.h"
#include "fill/FilledSheets.h"
#include "fill/FillOutput.h"
#include "platform/QuillaneError.h"
#include "printing/PrintPage.h"
#include "page/FilerReader.h"
#include "page/LabelPageFile.h"

namespace QlnTool {

namespace {

// A command line of the wrong form (exit status 2, as for an unknown option); a value out
// of its range is an error of the run (1), as in the other commands.
[[noreturn]] void misuse(const QString &message)
{
    throw UsageError(message);
}

// Adds the newline and converts to the local 8-bit encoding before writing.
void say(FILE *stream, const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
}

// The kind of address a vCard list gives for each contact.
ContactAddress contactAddress(const QString &kind)
{
    if (kind == QLatin1String("home"))
        return ContactAddress::Home;
    if (kind == QLatin1String("work"))
        return ContactAddress::Work;
    if (kind == QLatin1String("preferred"))
        return ContactAddress::Preferred;
    fail(QStringLiteral("--address must be home, work or preferred: ") + kind);
}

// "FROM-TO", "FROM-" (to the end) or "N" (that record alone), numbered from 1.
std::pair<int, int> recordRange(const QString &text)
{
    // Examples: "5" gives {5, 5}, "3-7" gives {3, 7}, and "3-" gives {3, 0}, where 0 as the end
    // means to the end of the list. "7-3" is refused.
    const QString what = QStringLiteral("--records");
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    const int from = wholeNumber(dash < 0 ? text : text.left(dash), what);
    const int to = dash < 0 ? from : text.mid(dash + 1).trimmed().isEmpty() ? 0 : wholeNumber(text.mid(dash + 1), what);
    if (from < 1 || (dash >= 0 && !text.mid(dash + 1).trimmed().isEmpty() && to < from))
        fail(QStringLiteral("--records must be FROM-TO with 1 <= FROM <= TO, or FROM-: ") + text);
    return {from, to};
}

// "OUT.pdf" split into volumes: "OUT-001.pdf", "OUT-002.pdf", ..., at least three digits,
// more when the whole run's count needs them.
QString volumeFileName(const QString &pdf, int number, int count)
{
    // Examples: "labels.pdf", volume 2 of 12 gives "labels-002.pdf"; of 1500 volumes it gives
    // "labels-0002.pdf". The suffix is matched case-insensitively, so "OUT.PDF" gives
    // "OUT-001.pdf".
    QString stem = pdf;
    if (stem.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        stem.chop(4);
    const int digits = std::max(3, int(QString::number(count).size()));
    return stem + QLatin1Char('-') + QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0'))
           + QStringLiteral(".pdf");
}

} // namespace

int fillFromList(const QStringList &args)
{
    // The model file must come first; an option in its place is a wrong command line.
    if (args.isEmpty() || args[0].startsWith(QStringLiteral("--")))
        misuse(QStringLiteral("fill needs the model label page file first"));
    const QString modelFile = args[0];
    QStringList options = args;
    // --quiet takes no value; it is looked for from index 1, past the model file, before the
    // options that take values are read.
    const bool quiet = takeFlag(options, 1, QStringLiteral("--quiet"));
    QString listFile;
    QString pdf;
    QString queue;
    QString pagesDir;
    int start = 1;
    // An end of 0 means the end of the list, the same as "FROM-".
    std::pair<int, int> range{1, 0};
    std::optional<int> split;
    std::optional<int> copies;
    std::optional<PrinterNudges> nudges;
    AddressListOptions listOptions;
    readOptions(options, 1,
                {{QStringLiteral("--list"), [&](const QString &v) { listFile = v; }},
                 {QStringLiteral("--sheet"), [&](const QString &v) { listOptions.sheet = v; }},
                 {QStringLiteral("--address"), [&](const QString &v) { listOptions.contactAddress = contactAddress(v); }},
                 {QStringLiteral("--pdf"), [&](const QString &v) { pdf = v; }},
                 {QStringLiteral("--printer"), [&](const QString &v) { queue = v; }},
                 {QStringLiteral("--pages"), [&](const QString &v) { pagesDir = v; }},
                 {QStringLiteral("--start"), [&](const QString &v) { start = wholeNumber(v, QStringLiteral("--start")); }},
                 {QStringLiteral("--records"), [&](const QString &v) { range = recordRange(v); }},
                 {QStringLiteral("--split"), [&](const QString &v) { split = wholeNumber(v, QStringLiteral("--split")); }},
                 {QStringLiteral("--copies"), [&](const QString &v) { copies = wholeNumber(v, QStringLiteral("--copies")); }},
                 {QStringLiteral("--nudges"), [&](const QString &v) { nudges = parseNudges(v); }}});
    if (listFile.isEmpty())
        misuse(QStringLiteral("fill needs --list ADDRESSES.csv"));
    // Counts the destinations given; exactly one must be present.
    if (int(!pdf.isEmpty()) + int(!queue.isEmpty()) + int(!pagesDir.isEmpty()) != 1)
        misuse(QStringLiteral("fill needs exactly one of --pdf OUT.pdf, --printer QUEUE and --pages DIR"));
    if (!pagesDir.isEmpty() && (copies || nudges))
        misuse(QStringLiteral("--copies and --nudges are for printing; --pages writes each sheet once"));
    if (split && pdf.isEmpty())
        misuse(QStringLiteral("--split writes PDF files; it goes with --pdf OUT.pdf"));
    if (split && *split < 1)
        fail(QStringLiteral("--split must be a number of sheets, 1 or more"));
    // Checked only when --copies was given; without it one copy is printed.
    if (copies && (*copies < 1 || *copies > 999))
        fail(QStringLiteral("--copies must lie within 1 to 999"));

    const QByteArray modelBytes = FilerReader::readFileBytes(modelFile);
    // The list is only opened here, to report a missing file before the model is parsed. listCheck
    // goes out of scope after the if, so the file is not held open.
    if (QFile listCheck(listFile); !listCheck.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot open file ") + listFile);
    PageContents model;
    try {
        model = LabelPageFile::read(modelBytes);
    } catch (const QuillaneError &error) {
        fail(modelFile + QStringLiteral(": ") + error.message());
    }
    // Only the first cell is used as the model for every label, so the page needs at least one.
    if (model.cells.empty())
        fail(modelFile + QStringLiteral(": the page has no labels"));

    // The list is read as the sheets need it, never held whole.
    FilledSheets filled;
    try {
        // Printed sheets are checked as they are filled for the print; page files are
        // written after the check.
        filled = FilledSheets::fill(model.layout, model.cells.front(), AddressSources::fromFile(listFile, listOptions),
                                    start, range.first, range.second,
                                    pagesDir.isEmpty() ? FilledSheets::Checking::WhilePrinting
                                                       : FilledSheets::Checking::Now);
    } catch (const QuillaneError &error) {
        fail(listFile + QStringLiteral(": ") + error.message());
    }
    // finishChecking can throw errors in the list that were found late, so it runs before any
    // warning is printed. For printed output it is called only after the print finished without
    // being cancelled.
    const auto reportWarnings = [&] {
        try {
            filled.finishChecking();
        } catch (const QuillaneError &error) {
            fail(listFile + QStringLiteral(": ") + error.message());
        }
        for (const QString &warning : std::as_const(filled.listWarnings))
            say(stderr, QStringLiteral("qlntool: warning: ") + listFile + QStringLiteral(": ") + warning);
        for (const QString &warning : std::as_const(filled.warnings))
            say(stderr, QStringLiteral("qlntool: warning: ") + listFile + QStringLiteral(": ") + warning);
    };

    // firstSheet counts from 0, so it is shown plus one; for example, firstSheet 1 with 2 sheets
    // reads "sheets 2 to 3".
    const int sheets = filled.sheetCount();
    QString summary = QStringLiteral("filled %1 label(s) on %2 sheet(s), starting at label %3")
                          .arg(filled.records)
                          .arg(sheets)
                          .arg(filled.firstLabel);
    // The bracketed range is added only when part of the list was filled.
    if (filled.records != filled.listRecords) {
        summary += QStringLiteral(" (records %1 to %2 of %3, sheets %4 to %5 of %6)")
                       .arg(filled.firstRecord)
                       .arg(filled.firstRecord + filled.records - 1)
                       .arg(filled.listRecords)
                       .arg(filled.firstSheet + 1)
                       .arg(filled.firstSheet + sheets)
                       .arg(filled.listSheets);
    }
    if (!pagesDir.isEmpty()) {
        reportWarnings();
        FillOutput output;
        output.kind = FillOutput::Kind::PageFiles;
        output.path = pagesDir;
        // Page files take their names from the model's complete base name, for example "party"
        // from "party.qln".
        output.name = QFileInfo(modelFile).completeBaseName();
        FillResult result;
        {
            const InterruptCatcher interrupts;
            TerminalProgress progress(quiet);
            result = putOutFilledSheets(filled, output, progress.callback());
        }
        const QStringList &written = result.written;
        // Reports how many page files were written before the interrupt, out of the run's sheet
        // count.
        if (result.outcome == PrintOutcome::Cancelled) {
            say(stderr, QStringLiteral("qlntool: interrupted after writing %1 of %2 page files in %3")
                            .arg(written.size()).arg(sheets).arg(pagesDir));
            return InterruptCatcher::exitCode();
        }
        say(stdout, summary);
        for (const QString &path : written)
            say(stdout, QStringLiteral("wrote ") + path);
        return 0;
    }
    FillOutput output;
    output.kind = queue.isEmpty() ? FillOutput::Kind::Pdf : FillOutput::Kind::Printer;
    output.path = pdf;
    output.copies = copies.value_or(1);
    // Nudges given on the command line take precedence over the stored ones, as in calibrate.
    output.nudges = nudges ? *nudges : storedNudges();
    output.pdfResolution = 600;
    // A printer is made only for a queue; for a PDF output.printer stays null. The unique_ptr
    // keeps the printer alive until the function returns.
    const std::unique_ptr<QPrinter> printer = queue.isEmpty() ? nullptr : outputPrinter(QString(), queue);
    output.printer = printer.get();
    const InterruptCatcher interrupts;
    TerminalProgress progress(quiet);
    if (split) {
        // Volumes numbered over the whole list's sheets, so runs over parts of the list
        // write the files one run over all of it would.
        const int volumes = (filled.listSheets + *split - 1) / *split;
        const PrintProgress reportProgress = progress.callback();
        QStringList written;
        for (int sheet = 0; sheet < sheets;) {
            // Each volume's count stops at the next multiple of split over the whole list. Trace
            // with firstSheet 7, split 10 and 15 sheets: 3 sheets go to -001, 10 to -002, and 2 to
            // -003.
            const int volume = (filled.firstSheet + sheet) / *split;
            const int count = std::min(sheets - sheet, (volume + 1) * *split - (filled.firstSheet + sheet));
            const QString path = volumeFileName(pdf, volume + 1, volumes);
            const int done = sheet;
            // Adds the sheets done in earlier volumes so that progress counts over the whole run.
            // With no callback it answers true.
            const PrintProgress volumeProgress = [&reportProgress, done, sheets](int sheetsDone, int) {
                return !reportProgress || reportProgress(done + sheetsDone, sheets);
            };
            FillOutput volumeOutput = output;
            volumeOutput.path = path;
            // firstSheet here counts within this run's filled sheets, not within the whole list.
            volumeOutput.firstSheet = sheet;
            volumeOutput.sheetCount = count;
            // Volumes finished before the interrupt are not removed here; the message names only
            // the volume that was cut off.
            if (putOutFilledSheets(filled, volumeOutput, volumeProgress).outcome == PrintOutcome::Cancelled) {
                progress.clear();
                say(stderr, QStringLiteral("qlntool: interrupted; nothing was written to ") + path);
                return InterruptCatcher::exitCode();
            }
            written.append(path);
            sheet += count;
        }
        progress.clear();
        reportWarnings();
        say(stdout, summary);
        for (const QString &path : std::as_const(written))
            say(stdout, QStringLiteral("wrote ") + path);
        return 0;
    }
    const PrintOutcome outcome = putOutFilledSheets(filled, output, progress.callback()).outcome;
    progress.clear();
    if (outcome == PrintOutcome::Cancelled) {
        say(stderr, QStringLiteral("qlntool: interrupted; nothing was ")
                        + (queue.isEmpty() ? QStringLiteral("written to ") + pdf : QStringLiteral("sent to ") + queue));
        return InterruptCatcher::exitCode();
    }
    // Errors found while printing surface here, after the output was written.
    reportWarnings();
    // One copy reads "1 copy" and more read, for example, "3 copies"; %3 takes the PDF path or the
    // queue.
    say(stdout, summary + QStringLiteral("; printed %1 cop%2 to %3")
                              .arg(copies.value_or(1))
                              .arg(copies.value_or(1) == 1 ? QStringLiteral("y") : QStringLiteral("ies"),
                                   queue.isEmpty() ? pdf : queue));
    return 0;
}

} // namespace QlnTool
