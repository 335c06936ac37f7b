/*
 * Sends a print job to a CUPS queue only once it is complete. The constructor points a
 * native-format printer at a job file in a scratch directory. The caller paints through the
 * printer and checks isReady. Once the painter has ended, submit passes the file to cupsPrintFile
 * along with options read back from the printer. The destructor clears the output file name again,
 * so the shared QPrinter is left unchanged for later runs.
 */
#include "printing/PrinterJob.h"

#include <QFile>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryDir>

#include <cups/cups.h>

#include <vector>

#include "platform/QuillaneError.h"

namespace {

// The print dialog's CUPS options, name and value in turn, as Qt's CUPS engine keeps them.
const auto CupsOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

QByteArray sidesOption(const QPrinter &printer)
{
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        return "one-sided";
    case QPrinter::DuplexAuto:
        // Auto duplex picks the binding edge from the orientation: landscape sheets turn on the
        // short edge, upright ones on the long edge.
        return landscape ? "two-sided-short-edge" : "two-sided-long-edge";
    case QPrinter::DuplexLongSide:
        return "two-sided-long-edge";
    case QPrinter::DuplexShortSide:
        return "two-sided-short-edge";
    }
    // Reached only for a duplex value that the switch does not list.
    return "one-sided";
}

} // namespace

PrinterJob::PrinterJob(QPrinter &printer)
    : m_printer(printer)
{
    // PDF output, or a printer that already has a file, leaves m_jobFile empty and m_ready true,
    // so submit and the destructor then do nothing.
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
        return;
    m_scratch = std::make_unique<QTemporaryDir>();
    // If the directory cannot be made, the printer is not redirected and m_jobFile stays empty.
    m_ready = m_scratch->isValid();
    if (!m_ready)
        return;
    // Not ".pdf": that name would turn the printer into Qt's plain PDF writer, without the
    // queue's paper and printable area.
    m_jobFile = m_scratch->filePath(QStringLiteral("job.prn"));
    printer.setOutputFileName(m_jobFile);
}

PrinterJob::~PrinterJob()
{
    // Undoes only the redirect the constructor made. When m_scratch is destroyed, QTemporaryDir
    // removes the directory along with the job file.
    if (!m_jobFile.isEmpty())
        m_printer.setOutputFileName(QString());
}

void PrinterJob::submit(const std::function<QuillaneError(const QString &)> &failure)
{
    if (m_jobFile.isEmpty())
        return;
    // options owns the bytes and cupsOptions only points into them, so options must not change or
    // go away until cupsPrintFile returns.
    std::vector<std::pair<QByteArray, QByteArray>> options;
    options.emplace_back("media", m_printer.pageLayout().pageSize().key().toUtf8());
    options.emplace_back("sides", sidesOption(m_printer));
    if (m_printer.pageLayout().orientation() == QPageLayout::Landscape)
        options.emplace_back("landscape", QByteArray());
    const QStringList dialogOptions = m_printer.printEngine()->property(CupsOptionsProperty).toStringList();
    // The dialog's list is read as name and value pairs; a trailing name with no value is dropped.
    for (qsizetype i = 0; i + 1 < dialogOptions.size(); i += 2)
        options.emplace_back(dialogOptions[i].toUtf8(), dialogOptions[i + 1].toUtf8());
    std::vector<cups_option_t> cupsOptions;
    for (auto &[name, value] : options)
        cupsOptions.push_back(cups_option_t{name.data(), value.data()});

    // A queue name may carry an instance ("queue/instance"); CUPS takes the queue.
    const QByteArray queue = m_printer.printerName().section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray file = QFile::encodeName(m_jobFile);
    const QByteArray title = m_printer.docName().toUtf8();
    const int job = cupsPrintFile(queue.constData(), file.constData(), title.constData(), int(cupsOptions.size()),
                                  cupsOptions.data());
    // cupsPrintFile returns job id 0 when the queue refuses the file; the error text comes from
    // CUPS's last error.
    if (job == 0)
        throw failure(QString::fromUtf8(cupsLastErrorString()));
}
