/*
 * Runs the printing commands: print, preview, PDF export, print setup and printer fine-tuning.
 * Before a command that needs a printer, findPrinter settles which queue to use. Afterwards,
 * notePrinterChoice takes back the queue the dialogs left on the printer, and stores it only when
 * something was printed or chosen.
 */
#include "app/MainWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

#include "widgetbase/Prompts.h"
#include "printdialogs/PrintCommands.h"
#include "printing/PrinterAvailability.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"

bool MainWindow::findPrinter()
{
    // When m_printQueues is set, the queue list it supplies is used in place of the system's.
    const PrintQueues queues = m_printQueues ? m_printQueues() : printQueues();
    if (!queues.names.contains(m_printer.queue)) {
        // None yet (start-up), or the one printed on was removed.
        m_printer.queue = queueToPrintOn(queues, storedPrinterQueue());
        // An empty result means no queue could be chosen; the printer's name is then left as it
        // was.
        if (!m_printer.queue.isEmpty())
            m_printer.settings.printer().setPrinterName(m_printer.queue);
    }
    return !m_printer.queue.isEmpty();
}

void MainWindow::notePrinterChoice(bool used)
{
    const QPrinter &printer = m_printer.settings.printer();
    // Only a real printer with a name is remembered; output to a file, such as PDF, leaves the
    // choice unchanged.
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        return;
    m_printer.queue = printer.printerName();
    if (used)
        storePrinterQueue(m_printer.queue);
}

void MainWindow::printPage()
{
    if (!isPageShown())
        return;
    if (!findPrinter()) {
        inform(noPrinterMessage());
        return;
    }
    closeEditor();
    const bool printed = runPrintPage(this, m_document->page(), m_printer.settings.printer(), m_printer.settings.nudges());
    notePrinterChoice(printed);
    updateControls();
}

void MainWindow::printPreview()
{
    if (!isPageShown())
        return;
    // Without a printer the preview shows the layout's paper alone, and cannot print.
    closeEditor();
    // Looked up after the editor is closed; when it returns false, the preview still opens but is
    // told that it cannot print.
    const bool printerAvailable = findPrinter();
    const bool printed = runPrintPreview(this, m_document->page(), m_printer.settings.printer(), m_printer.settings.nudges(),
                                         printerAvailable);
    notePrinterChoice(printed);
    updateControls();
}

void MainWindow::exportPdf()
{
    if (!isPageShown())
        return;
    closeEditor();
    // Beside the page file, named after it; an untitled page's PDF is proposed where its
    // file would be.
    const QFileInfo page(m_document->isTitled() ? m_document->fileName() : untitledFileName());
    // A page saved as Shelf.v2.lbl proposes Shelf.v2.pdf in the same folder, since
    // completeBaseName drops only the last suffix.
    const QString proposed = page.absoluteDir().filePath(page.completeBaseName() + QStringLiteral(".pdf"));
    const QString title = m_document->isTitled() ? page.fileName() : QStringLiteral("Untitled label page");
    runExportPdf(this, m_document->page(), m_printer.settings.nudges(), proposed, title);
    updateControls();
}

void MainWindow::onPrintButtonClicked()
{
    printPage();
}

void MainWindow::printSetup()
{
    if (!findPrinter()) {
        inform(noPrinterMessage());
        return;
    }
    // The page's layout is passed only when a page is shown; otherwise the dialog gets null.
    const bool chosen = runPrintSetup(this, m_printer.settings.printer(), isPageShown() ? &m_document->page().layout() : nullptr);
    notePrinterChoice(chosen);
    updateControls();
}

void MainWindow::printerFineTuning()
{
    // The dialog's test print is for the page shown, on the current printer.
    const LabelLayout *page = isPageShown() ? &m_document->page().layout() : nullptr;
    QPrinter *printer = findPrinter() ? &m_printer.settings.printer() : nullptr;
    PrinterNudges nudges = m_printer.settings.nudges();
    // The edited nudges replace the current ones and are written to the preferences only when the
    // dialog is accepted.
    if (runPrinterFineTuning(this, nudges, page, printer)) {
        m_printer.settings.setNudges(nudges);
        savePreferences();
    }
}
