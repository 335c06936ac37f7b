/*
 * Implements the print command and the option, number, nudge and output helpers its header
 * exports. printPageFile reads the options through readOptions, reads the label page file, and
 * turns the --labels text into chosen cells of a PrintChoice with copies and nudges.
 * printDocumentTo then sends the page document either to PdfExport or to a QPrinter that
 * outputPrinter makes for a named queue. Bad input fails through fail or UsageError before any
 * printer or PDF is opened.
 */
#include "PrintCommand.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <cstdio>

#include "QlnTool.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramMode.h"
#include "platform/QuillaneError.h"
#include "printing/PdfExport.h"
#include "printing/PrintPage.h"
#include "richtext/RichText.h"
#include "page/FilerReader.h"
#include "page/LabelPageFile.h"

namespace QlnTool {

void readOptions(const QStringList &args, int from, const OptionHandlers &handlers)
{
    // Every option here takes a value. A repeated option calls its handler again, so for a plain
    // setter the last value wins.
    for (int i = from; i < args.size(); ++i) {
        const QString &option = args[i];
        const auto handler = handlers.find(option);
        if (handler == handlers.end())
            throw UsageError(QStringLiteral("unknown option ") + option);
        if (i + 1 >= args.size())
            throw UsageError(QStringLiteral("missing value after ") + option);
        handler->second(args[++i]);
    }
}

int wholeNumber(const QString &text, const QString &what)
{
    bool ok = false;
    // Surrounding spaces are ignored, so " 12 " gives 12; "1.5", an empty text or a value beyond
    // int fails.
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        fail(what + QStringLiteral(" must be a whole number: ") + text);
    return value;
}

PrinterNudges storedNudges()
{
    return readPrinterNudges(ProfileFile(iniFileName()));
}

PrinterNudges parseNudges(const QString &text)
{
    // Exactly four comma-separated parts: "2,-3,0,0" passes, while "2,-3,0" fails before any
    // number is read.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        fail(QStringLiteral("--nudges takes four numbers TOP,LEFT,VERT,HORZ: ") + text);
    PrinterNudges nudges;
    nudges.topMarginNudge = wholeNumber(parts[0], QStringLiteral("a nudge"));
    nudges.leftMarginNudge = wholeNumber(parts[1], QStringLiteral("a nudge"));
    nudges.verticalSpacing = wholeNumber(parts[2], QStringLiteral("a nudge"));
    nudges.horizontalSpacing = wholeNumber(parts[3], QStringLiteral("a nudge"));
    // The range is checked only after all four parse, so "0,0,0,600" fails on 600, with that value
    // in the message.
    for (int v : {nudges.topMarginNudge, nudges.leftMarginNudge, nudges.verticalSpacing, nudges.horizontalSpacing}) {
        if (v < -500 || v > 500)
            fail(QStringLiteral("a nudge must lie within -500 to 500: ") + QString::number(v));
    }
    return nudges;
}

std::unique_ptr<QPrinter> outputPrinter(const QString &pdf, const QString &queue)
{
    std::unique_ptr<QPrinter> printer;
    // A queue name wins over a PDF name, and an unknown queue fails instead of falling back to
    // another printer.
    if (!queue.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
        if (info.isNull())
            fail(QStringLiteral("no printer queue named ") + queue);
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        // Fixed at 600 dpi with zero margins, so the whole page is printable.
        printer->setResolution(600);
        printer->setPageMargins(QMarginsF(), QPageLayout::Inch);
    }
    return printer;
}

PrintOutcome printDocumentTo(const PrintDocument &document, const QString &pdf, const QString &queue,
                             const PrintProgress &progress)
{
    // A PDF name takes the PdfExport path at 600 dpi; otherwise a printer is built for the queue
    // and the document is printed on it directly.
    if (!pdf.isEmpty())
        return PdfExport::write(document, pdf, progress, 600);
    const std::unique_ptr<QPrinter> printer = outputPrinter(QString(), queue);
    return printDocumentOn(*printer, document, progress);
}

QList<int> parseLabels(const QString &text, int labelsPerPage)
{
    QList<int> labels;
    const auto label = [&](const QString &part) {
        const int n = wholeNumber(part, QStringLiteral("a label number"));
        // On a 30-label page, "0" and "31" both fail here.
        if (n < 1 || n > labelsPerPage)
            fail(QStringLiteral("label %1 is outside 1 to %2").arg(n).arg(labelsPerPage));
        return n;
    };
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // The dash is searched from index 1, so a leading minus stays part of the number: "-3" is
        // read as -3 and rejected by the range check, not taken as a range.
        const qsizetype dash = part.indexOf(QLatin1Char('-'), 1);
        if (dash < 0) {
            labels.append(label(part));
            continue;
        }
        const int first = label(part.left(dash));
        const int last = label(part.mid(dash + 1));
        // "5-9" adds 5, 6, 7, 8 and 9, and "9-5" fails. Repeats and overlaps are kept here and
        // dropped by the caller.
        if (first > last)
            fail(QStringLiteral("bad label range ") + part);
        for (int n = first; n <= last; ++n)
            labels.append(n);
    }
    // A text holding only commas, such as ",,", chooses nothing and fails.
    if (labels.isEmpty())
        fail(QStringLiteral("no label chosen"));
    return labels;
}

int printPageFile(const QStringList &args)
{
    // The file must come before the options, and a first argument starting with "--" is never
    // taken as a file name.
    if (args.isEmpty() || args[0].startsWith(QStringLiteral("--")))
        throw UsageError(QStringLiteral("print needs a label page file first"));
    const QString file = args[0];
    QString pdf;
    QString queue;
    QString labelsText;
    int copies = 1;
    std::optional<PrinterNudges> nudges;
    readOptions(args, 1,
                {{QStringLiteral("--pdf"), [&](const QString &v) { pdf = v; }},
                 {QStringLiteral("--printer"), [&](const QString &v) { queue = v; }},
                 {QStringLiteral("--labels"), [&](const QString &v) { labelsText = v; }},
                 {QStringLiteral("--copies"), [&](const QString &v) { copies = wholeNumber(v, QStringLiteral("--copies")); }},
                 {QStringLiteral("--nudges"), [&](const QString &v) { nudges = parseNudges(v); }}});
    // Giving both --pdf and --printer, or neither, is a usage error.
    if (pdf.isEmpty() == queue.isEmpty())
        throw UsageError(QStringLiteral("print needs exactly one of --pdf OUT.pdf and --printer QUEUE"));
    if (copies < 1 || copies > 999)
        fail(QStringLiteral("--copies must lie within 1 to 999"));

    PageContents page;
    try {
        page = LabelPageFile::read(FilerReader::readFileBytes(file));
    } catch (const QuillaneError &error) {
        fail(file + QStringLiteral(": ") + error.message());
    }
    // The label count comes from the cells that were read, and an empty page fails before any
    // label is parsed.
    const int labelsPerPage = int(page.cells.size());
    if (labelsPerPage == 0)
        fail(file + QStringLiteral(": the page has no labels"));

    PrintChoice choice;
    choice.copies = copies;
    choice.nudges = nudges ? *nudges : storedNudges();
    // Without --labels every label is chosen, e.g. "1-30" on a 30-label page.
    const QList<int> labels = labelsText.isEmpty() ? parseLabels(QStringLiteral("1-%1").arg(labelsPerPage), labelsPerPage)
                                                   : parseLabels(labelsText, labelsPerPage);
    // Empty labels are chosen but never printed: the count is of those with text.
    int printedLabels = 0;
    for (int n : labels) {
        // choice.labels is indexed by the label number itself while page.cells starts at 0, hence
        // n - 1 below.
        if (choice.labels[std::size_t(n)])
            continue; // named twice ("1-3,2")
        choice.labels[std::size_t(n)] = true;
        if (!page.cells[std::size_t(n - 1)].isEmpty())
            ++printedLabels;
    }
    // Fails before any printer or PDF file is opened.
    if (printedLabels == 0)
        fail(QStringLiteral("nothing to print: the chosen labels are empty"));

    printDocumentTo(pageDocument(PrintSource::fromContents(page, choice), copies), pdf, queue);
    // The summary says "copy" for one and "copies" otherwise, and names the queue when printing,
    // else the PDF path.
    std::printf("printed %d label(s), %d cop%s, to %s\n", printedLabels, copies, copies == 1 ? "y" : "ies",
                (queue.isEmpty() ? pdf : queue).toLocal8Bit().constData());
    return 0;
}

} // namespace QlnTool
