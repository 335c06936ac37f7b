/*
 * Two stacked arrow buttons whose presses are taken by an event filter instead of the buttons' own
 * click handling. Press marks the held arrow and starts the clock for the first repeat. Repeat
 * re-arms the clock at the shorter interval and emits one click per tick. Release stops the clock
 * and emits a final click only if the mouse comes up over the arrow it went down on.
 */
#include "printing/TSpinButton.h"

#include <QMouseEvent>
#include <QToolButton>

TSpinButton::TSpinButton(QWidget *parent)
    : QWidget(parent)
    , m_clock(AutoRepeatClock::Create())
{
    m_up = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("UpButton"));
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setObjectName(QStringLiteral("DownButton"));
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *button : {m_up, m_down}) {
        // No focus, so a press on an arrow leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        // The presses are handled here, so the timing is ours and not the style's.
        button->installEventFilter(this);
    }
    resize(23, 39);
}

TSpinButton::~TSpinButton()
{
    // The clock's pending callback captures this, so the clock is stopped before the widget goes.
    m_clock->Stop();
}

void TSpinButton::SetClock(std::unique_ptr<AutoRepeatClock> clock)
{
    m_clock->Stop();
    m_clock = std::move(clock);
}

void TSpinButton::resizeEvent(QResizeEvent *)
{
    // An odd height gives the spare pixel to the down arrow: 39 gives 19 above and 20 below.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

bool TSpinButton::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QToolButton *>(watched);
    if (!button || (button != m_up && button != m_down))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && button->isEnabled())
            Press(button);
        // The press is swallowed even on a disabled arrow or for another mouse button, so the tool
        // button never reacts by itself.
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_held == button)
            Release(button->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()));
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void TSpinButton::Press(QToolButton *button)
{
    m_held = button;
    button->setDown(true);
    m_clock->Start(FirstRepeatDelay, [this] { Repeat(); });
}

void TSpinButton::Repeat()
{
    // A tick that arrives after Release has cleared m_held does nothing and does not re-arm the
    // clock.
    if (!m_held)
        return;
    m_clock->Start(RepeatInterval, [this] { Repeat(); });
    Fire(m_held);
}

void TSpinButton::Release(bool inside)
{
    QToolButton *button = m_held;
    m_held = nullptr;
    m_clock->Stop();
    button->setDown(false);
    if (inside)
        Fire(button);
}

void TSpinButton::Fire(QToolButton *button)
{
    if (button == m_up)
        Q_EMIT OnUpClick();
    else
        Q_EMIT OnDownClick();
}
