#pragma once

#include <QString>
#include <QStringList>

// The print system's queues as it lists them, and its default destination (CUPS: lpadmin
// -d, the user's lpoptions, $LPDEST or $PRINTER; empty when none is set).
struct PrintQueues
{
    QStringList names;
    QString defaultName;
};

// The queues as the print system has them now, asked afresh on every call (CUPS through
// Qt's print support), so that a queue added or removed while the program runs counts at
// once.
PrintQueues printQueues();

// The queue the program prints on when it has none yet, or the one it had is gone: the
// print system's default, else lastUsed while it is still a queue, else the first queue
// listed. Empty when there is no queue at all.
QString queueToPrintOn(const PrintQueues &queues, const QString &lastUsed);

// What a print command says when the print system has no queue at all.
QString noPrinterMessage();
