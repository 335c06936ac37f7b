/*
 * Handlers for the print menu commands and the Print button. Print Page and Print Setup refresh
 * PrinterOK from PrinterAvailable and then update the controls; fine tuning gets no printer when
 * none is available.
 */
#include "app/TMainForm.h"

#include "printing/PrintCommands.h"
#include "printing/PrinterAvailability.h"
#include "sheet/TQLNPagePanel.h"

void TMainForm::mnuPrintPageClick()
{
    PrinterOK = PrinterAvailable();
    CloseEditor();
    RunPrintPage(this, *QuillanePanel, CurrentPrinter());
    UpdateControls();
}

void TMainForm::PrintbuttonClick()
{
    mnuPrintPageClick();
}

void TMainForm::mnuPrintSetupClick()
{
    RunPrintSetup(this, CurrentPrinter(), PageShown() ? &QuillanePanel->CurrentLayout() : nullptr);
    PrinterOK = PrinterAvailable();
    UpdateControls();
}

void TMainForm::mnuPrinterFindtuningClick()
{
    // The dialog's test print is for the page shown, on the current printer.
    const TLabelLayoutRecord *page = PageShown() ? &QuillanePanel->CurrentLayout() : nullptr;
    QPrinter *printer = PrinterAvailable() ? &CurrentPrinter() : nullptr;
    // When the dialog returns true, every preference is written at once, the printer nudges among
    // them.
    if (RunPrinterFineTuning(this, page, printer))
        SavePreferences();
}
