#include "widgetbase/Cursors.h"

#include <QApplication>
#include <QCursor>

// The application cursor is set, not stacked: defaultCursor always returns to the
// normal cursor however many hourglassCursor calls came before.
void hourglassCursor()
{
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void defaultCursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}
