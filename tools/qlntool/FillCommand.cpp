#include "FillCommand.h"

#include <QFileInfo>

#include <cstdio>
#include <optional>

#include "PrintCommand.h"
#include "TerminalProgress.h"
#include "fill/AddressList.h"
#include "fill/FilledSheets.h"
#include "platform/QuillaneError.h"
#include "sheet/FilerReader.h"
#include "sheet/LabelPageFile.h"

namespace QlnTool {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw QuillaneError(message);
}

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

} // namespace

int FillFromList(const QStringList &args)
{
    if (args.isEmpty() || args[0].startsWith(QStringLiteral("--")))
        fail(QStringLiteral("fill needs the model label page file first"));
    const QString modelFile = args[0];
    QStringList options = args;
    const bool quiet = takeFlag(options, 1, QStringLiteral("--quiet"));
    QString listFile;
    QString pdf;
    QString queue;
    QString pagesDir;
    int start = 1;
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
                 {QStringLiteral("--copies"), [&](const QString &v) { copies = wholeNumber(v, QStringLiteral("--copies")); }},
                 {QStringLiteral("--nudges"), [&](const QString &v) { nudges = parseNudges(v); }}});
    if (listFile.isEmpty())
        fail(QStringLiteral("fill needs --list ADDRESSES.csv"));
    if (int(!pdf.isEmpty()) + int(!queue.isEmpty()) + int(!pagesDir.isEmpty()) != 1)
        fail(QStringLiteral("fill needs exactly one of --pdf OUT.pdf, --printer QUEUE and --pages DIR"));
    if (!pagesDir.isEmpty() && (copies || nudges))
        fail(QStringLiteral("--copies and --nudges are for printing; --pages writes each sheet once"));
    if (copies && (*copies < 1 || *copies > 999))
        fail(QStringLiteral("--copies must lie within 1 to 999"));

    const QByteArray modelBytes = FilerReader::readFileBytes(modelFile);
    const QByteArray listBytes = FilerReader::readFileBytes(listFile);
    PageContents model;
    try {
        model = LabelPageFile::read(modelBytes);
    } catch (const QuillaneError &error) {
        fail(modelFile + QStringLiteral(": ") + error.message());
    }
    if (model.cells.empty())
        fail(modelFile + QStringLiteral(": the page has no labels"));

    AddressList list;
    FilledSheets filled;
    try {
        list = AddressList::read(listBytes, listOptions);
        filled = FilledSheets::fill(model.layout, model.cells.front(), list, start);
    } catch (const QuillaneError &error) {
        fail(listFile + QStringLiteral(": ") + error.message());
    }
    for (const QString &warning : std::as_const(list.warnings))
        say(stderr, QStringLiteral("qlntool: warning: ") + listFile + QStringLiteral(": ") + warning);
    for (const QString &warning : std::as_const(filled.warnings))
        say(stderr, QStringLiteral("qlntool: warning: ") + listFile + QStringLiteral(": ") + warning);

    const int sheets = filled.sheetCount();
    const QString summary = QStringLiteral("filled %1 label(s) on %2 sheet(s), starting at label %3")
                                .arg(filled.records)
                                .arg(sheets)
                                .arg(filled.firstLabel);
    if (!pagesDir.isEmpty()) {
        QStringList written;
        {
            const InterruptCatcher interrupts;
            TerminalProgress progress(quiet);
            written = filled.writePages(pagesDir, QFileInfo(modelFile).completeBaseName(), progress.callback());
        }
        if (written.size() < sheets) {
            say(stderr, QStringLiteral("qlntool: interrupted after writing %1 of %2 page files in %3")
                            .arg(written.size()).arg(sheets).arg(pagesDir));
            return InterruptCatcher::exitCode();
        }
        say(stdout, summary);
        for (const QString &path : written)
            say(stdout, QStringLiteral("wrote ") + path);
        return 0;
    }
    PrintOutcome outcome = PrintOutcome::Finished;
    {
        const InterruptCatcher interrupts;
        TerminalProgress progress(quiet);
        outcome = printDocumentTo(filled.document(nudges ? *nudges : storedNudges(), copies.value_or(1)), pdf,
                                  queue, progress.callback());
    }
    if (outcome == PrintOutcome::Cancelled) {
        say(stderr, QStringLiteral("qlntool: interrupted; nothing was ")
                        + (queue.isEmpty() ? QStringLiteral("written to ") + pdf : QStringLiteral("sent to ") + queue));
        return InterruptCatcher::exitCode();
    }
    say(stdout, summary + QStringLiteral("; printed %1 cop%2 to %3")
                              .arg(copies.value_or(1))
                              .arg(copies.value_or(1) == 1 ? QStringLiteral("y") : QStringLiteral("ies"),
                                   queue.isEmpty() ? pdf : queue));
    return 0;
}

} // namespace QlnTool
