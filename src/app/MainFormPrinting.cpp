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
    RunPrintSetup(this, CurrentPrinter());
    PrinterOK = PrinterAvailable();
    UpdateControls();
}

void TMainForm::mnuPrinterFindtuningClick()
{
    if (RunPrinterFineTuning(this))
        SavePreferences();
}
