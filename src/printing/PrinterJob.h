#pragma once

#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QTemporaryDir;
class QuillaneError;

// A print job that reaches the printer queue whole or not at all. Qt's engine for a CUPS
// queue writes the job to a file of its own and hands that file to the queue when the
// painter ends, whether the run was aborted or not (its abort does nothing), so a print
// that failed or was cancelled half-way would print its first sheets. Here the engine
// writes to a scratch file of ours instead, and only a finished job is handed to the
// queue, with the options the engine itself would give (paper, sides, orientation and
// the print dialog's options).
//
// For a printer that writes a PDF file, or one already given an output file, nothing
// changes: the job is that file.
class PrinterJob
{
public:
    // Points a queue's printer at the scratch file until the job ends.
    explicit PrinterJob(QPrinter &printer);
    ~PrinterJob();
    PrinterJob(const PrinterJob &) = delete;
    PrinterJob &operator=(const PrinterJob &) = delete;

    // False when the scratch file could not be had.
    bool isReady() const { return m_ready; }
    // Hands the finished job to the queue (nothing to do for a file). Throws
    // failure(CUPS's words) when the queue refuses it.
    void submit(const std::function<QuillaneError(const QString &)> &failure);

private:
    QPrinter &m_printer;
    std::unique_ptr<QTemporaryDir> m_scratch;
    QString m_jobFile;
    bool m_ready = true;
};
