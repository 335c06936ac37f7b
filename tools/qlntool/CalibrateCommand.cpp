/*
 * Reads the calibrate options and finds the named layout. It uses the nudges given with --nudges
 * if present, otherwise the stored ones. It prints the layout's calibration sheet to a PDF file or
 * a print queue and reports the nudges it used.
 */
#include "CalibrateCommand.h"

#include <cstdio>
#include <optional>

#include "LayoutsCommand.h"
#include "PrintCommand.h"
#include "QlnTool.h"
#include "platform/QuillaneError.h"
#include "printing/CalibrationSheet.h"

namespace QlnTool {

int calibrateLayout(const QStringList &args)
{
    std::optional<QString> layoutName;
    QString pdf;
    QString queue;
    std::optional<PrinterNudges> nudges;
    readOptions(args, 0,
                {{QStringLiteral("--layout"), [&](const QString &v) { layoutName = v; }},
                 {QStringLiteral("--pdf"), [&](const QString &v) { pdf = v; }},
                 {QStringLiteral("--printer"), [&](const QString &v) { queue = v; }},
                 {QStringLiteral("--nudges"), [&](const QString &v) { nudges = parseNudges(v); }}});
    if (!layoutName)
        throw UsageError(QStringLiteral("calibrate needs --layout NAME"));
    // Refuses both when neither option is given and when both are given.
    if (pdf.isEmpty() == queue.isEmpty())
        throw UsageError(QStringLiteral("calibrate needs exactly one of --pdf OUT.pdf and --printer QUEUE"));

    const LabelLayout layout = namedLayout(*layoutName);
    layout.checkCellLimit();
    // Nudges given on the command line take precedence over the stored nudges.
    const PrinterNudges used = nudges ? *nudges : storedNudges();
    printDocumentTo(CalibrationSheet::document(layout, used), pdf, queue);
    // The destination shown is the queue when one was given, otherwise the PDF path.
    std::printf("printed the calibration sheet of %s with nudges %d,%d,%d,%d to %s\n",
                layout.name.toLocal8Bit().constData(), used.topMarginNudge, used.leftMarginNudge,
                used.verticalSpacing, used.horizontalSpacing, (queue.isEmpty() ? pdf : queue).toLocal8Bit().constData());
    return 0;
}

} // namespace QlnTool
