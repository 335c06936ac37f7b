#include "printing/PrinterAvailability.h"

#include <QPrinterInfo>

PrintQueues printQueues()
{
    return PrintQueues{QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
}

QString queueToPrintOn(const PrintQueues &queues, const QString &lastUsed)
{
    // A fresh desktop often has queues but no default: any queue is better than none.
    if (!queues.defaultName.isEmpty() && queues.names.contains(queues.defaultName))
        return queues.defaultName;
    if (!lastUsed.isEmpty() && queues.names.contains(lastUsed))
        return lastUsed;
    return queues.names.value(0);
}

QString noPrinterMessage()
{
    return QStringLiteral("No printer is set up on this computer.\r"
                          "Add one in the system's printer settings, then print again.");
}
