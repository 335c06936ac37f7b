#include "app/MainWindow.h"

#include <QDir>
#include <QFileInfo>

#include "printing/PrintCommands.h"
#include "printing/PrinterAvailability.h"
#include "sheet/LabelPage.h"
#include "sheet/PagePanel.h"

void MainWindow::printPage()
{
    m_printer.available = printerAvailable();
    closeEditor();
    runPrintPage(this, *m_page, currentPrinter());
    updateControls();
}

void MainWindow::printPreview()
{
    if (!isPageShown())
        return;
    // Without a printer (as the last check found) the preview shows the layout's paper
    // alone, and cannot print.
    closeEditor();
    runPrintPreview(this, *m_page, currentPrinter(), m_printer.available);
    updateControls();
}

void MainWindow::exportPdf()
{
    if (!isPageShown())
        return;
    closeEditor();
    // Beside the page file, named after it; an untitled page's PDF is proposed where its
    // file would be.
    const QFileInfo page(m_document.isTitled() ? m_document.fileName() : untitledFileName());
    const QString proposed = page.absoluteDir().filePath(page.completeBaseName() + QStringLiteral(".pdf"));
    const QString title = m_document.isTitled() ? page.fileName() : QStringLiteral("Untitled label page");
    runExportPdf(this, *m_page, proposed, title);
    updateControls();
}

void MainWindow::onPrintButtonClicked()
{
    printPage();
}

void MainWindow::printSetup()
{
    runPrintSetup(this, currentPrinter(), isPageShown() ? &m_page->layout() : nullptr);
    m_printer.available = printerAvailable();
    updateControls();
}

void MainWindow::printerFineTuning()
{
    // The dialog's test print is for the page shown, on the current printer.
    const LabelLayout *page = isPageShown() ? &m_page->layout() : nullptr;
    QPrinter *printer = printerAvailable() ? &currentPrinter() : nullptr;
    if (runPrinterFineTuning(this, page, printer))
        savePreferences();
}

void MainWindow::setPrinterAvailable(bool available)
{
    m_printer.available = available;
    updateControls();
}
