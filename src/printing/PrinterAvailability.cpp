#include "printing/PrinterAvailability.h"

#include <QPrinterInfo>

#include <cstdio>

// The print system's default destination (CUPS: lpadmin -d, or the user's lpoptions
// default) and its list of queues, as Qt's print support reads them.
bool defaultPrinterSet()
{
    return !QPrinterInfo::defaultPrinterName().isEmpty();
}

bool printerAvailable(bool verbose)
{
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        if (verbose)
            std::fprintf(stderr, "no printer is installed\n");
        return false;
    }
    const bool available = defaultPrinterSet();
    if (verbose && !available)
        std::fprintf(stderr, "no default printer is set\n");
    return available;
}
