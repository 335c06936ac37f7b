/*
 * Sets up the two flat tool buttons: RepeatButton with its 400 ms and 100 ms auto-repeat, and a
 * plain PopupButton. Neither takes keyboard focus.
 */
#include "accessories/RepeatButton.h"

RepeatButton::RepeatButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setAutoRepeat(true);
    setAutoRepeatDelay(InitialPause);
    setAutoRepeatInterval(RepeatPause);
    setFocusPolicy(Qt::NoFocus);
}

PopupButton::PopupButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}
