/*
 * Two flat tool buttons that never take focus; the repeating kind keeps clicking while held, first
 * after InitialPause and then every RepeatPause.
 */
#include "accessories/TRptSpeedButton.h"

TRptSpeedButton::TRptSpeedButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setAutoRepeat(true);
    setAutoRepeatDelay(InitialPause);
    setAutoRepeatInterval(RepeatPause);
    setFocusPolicy(Qt::NoFocus);
}

TPSpeedButton::TPSpeedButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}
