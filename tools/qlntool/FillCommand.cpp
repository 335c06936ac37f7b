#include "FillCommand.h"

#include <QFileInfo>
#include <QPrinter>

#include <cstdio>
#include <optional>

#include "PrintCommand.h"
#include "fill/AddressList.h"
#include "fill/FilledSheets.h"
#include "platform/QuillaneError.h"
#include "sheet/FilerReader.h"
#include "sheet/LabelPageFile.h"

namespace QlnTool {

namespace {

[[noreturn]] void Fail(const QString &message)
{
    throw QuillaneError(message);
}

void Say(FILE *stream, const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
}

} // namespace

int FillFromList(const QStringList &args)
{
    if (args.isEmpty() || args[0].startsWith(QStringLiteral("--")))
        Fail(QStringLiteral("fill needs the model label page file first"));
    const QString modelFile = args[0];
    QString listFile;
    QString pdf;
    QString queue;
    QString pagesDir;
    int start = 1;
    std::optional<int> copies;
    std::optional<PrinterNudges> nudges;
    ReadOptions(args, 1,
                {{QStringLiteral("--list"), [&](const QString &v) { listFile = v; }},
                 {QStringLiteral("--pdf"), [&](const QString &v) { pdf = v; }},
                 {QStringLiteral("--printer"), [&](const QString &v) { queue = v; }},
                 {QStringLiteral("--pages"), [&](const QString &v) { pagesDir = v; }},
                 {QStringLiteral("--start"), [&](const QString &v) { start = WholeNumber(v, QStringLiteral("--start")); }},
                 {QStringLiteral("--copies"), [&](const QString &v) { copies = WholeNumber(v, QStringLiteral("--copies")); }},
                 {QStringLiteral("--nudges"), [&](const QString &v) { nudges = ParseNudges(v); }}});
    if (listFile.isEmpty())
        Fail(QStringLiteral("fill needs --list ADDRESSES.csv"));
    if (int(!pdf.isEmpty()) + int(!queue.isEmpty()) + int(!pagesDir.isEmpty()) != 1)
        Fail(QStringLiteral("fill needs exactly one of --pdf OUT.pdf, --printer QUEUE and --pages DIR"));
    if (!pagesDir.isEmpty() && (copies || nudges))
        Fail(QStringLiteral("--copies and --nudges are for printing; --pages writes each sheet once"));
    if (copies && (*copies < 1 || *copies > 999))
        Fail(QStringLiteral("--copies must lie within 1 to 999"));

    const QByteArray modelBytes = FilerReader::ReadFileBytes(modelFile);
    const QByteArray listBytes = FilerReader::ReadFileBytes(listFile);
    LabelPage model;
    try {
        model = LabelPageFile::Read(modelBytes);
    } catch (const QuillaneError &error) {
        Fail(modelFile + QStringLiteral(": ") + error.Message());
    }
    if (model.cells.empty())
        Fail(modelFile + QStringLiteral(": the page has no labels"));

    FilledSheets filled;
    try {
        filled = FilledSheets::Fill(model.layout, model.cells.front(), AddressList::Read(listBytes), start);
    } catch (const QuillaneError &error) {
        Fail(listFile + QStringLiteral(": ") + error.Message());
    }
    for (const QString &warning : std::as_const(filled.warnings))
        Say(stderr, QStringLiteral("qlntool: warning: ") + listFile + QStringLiteral(": ") + warning);

    const int sheets = filled.SheetCount();
    const QString summary = QStringLiteral("filled %1 label(s) on %2 sheet(s), starting at label %3")
                                .arg(filled.records)
                                .arg(sheets)
                                .arg(filled.firstLabel);
    if (!pagesDir.isEmpty()) {
        const QStringList written = filled.WritePages(pagesDir, QFileInfo(modelFile).completeBaseName());
        Say(stdout, summary);
        for (const QString &path : written)
            Say(stdout, QStringLiteral("wrote ") + path);
        return 0;
    }
    const std::unique_ptr<QPrinter> printer = OutputPrinter(pdf, queue);
    filled.Print(*printer, nudges ? *nudges : StoredNudges(), copies.value_or(1));
    Say(stdout, summary + QStringLiteral("; printed %1 cop%2 to %3")
                              .arg(copies.value_or(1))
                              .arg(copies.value_or(1) == 1 ? QStringLiteral("y") : QStringLiteral("ies"),
                                   queue.isEmpty() ? pdf : queue));
    return 0;
}

} // namespace QlnTool
