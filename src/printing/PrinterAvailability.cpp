#include "printing/PrinterAvailability.h"

#include <QPrinterInfo>

bool DefaultPrinterSet()
{
    return !QPrinterInfo::defaultPrinterName().isEmpty();
}

bool PrinterAvailable(bool)
{
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return false;
    return DefaultPrinterSet();
}
