#include "platform/Cursors.h"

#include <QApplication>
#include <QCursor>

// The application cursor is set, not stacked: DefaultCursor always returns to the
// normal cursor however many HourglassCursor calls came before.
void HourglassCursor()
{
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void DefaultCursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}
