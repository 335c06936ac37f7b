#include "app/MainWindow.h"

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
