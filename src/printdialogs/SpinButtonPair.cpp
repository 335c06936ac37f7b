/*
 * Turns presses on two arrow buttons into upClicked and downClicked signals with its own
 * auto-repeat. An event filter takes the buttons' left presses and releases. press holds a button
 * down and arms the clock, repeat fires and re-arms it while the button is held, and release stops
 * it and fires once more if the pointer is still inside.
 */
#include "printdialogs/SpinButtonPair.h"

#include <QMouseEvent>
#include <QToolButton>

SpinButtonPair::SpinButtonPair(QWidget *parent)
    : QWidget(parent)
    , m_clock(AutoRepeatClock::create())
{
    m_up = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("upButton"));
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setObjectName(QStringLiteral("downButton"));
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *button : {m_up, m_down}) {
        button->setFocusPolicy(Qt::NoFocus);
        // The presses are handled here, so the timing is ours and not the style's.
        button->installEventFilter(this);
    }
    resize(23, 39);
}

SpinButtonPair::~SpinButtonPair()
{
    m_clock->stop();
}

void SpinButtonPair::setClock(std::unique_ptr<AutoRepeatClock> clock)
{
    m_clock->stop();
    m_clock = std::move(clock);
}

void SpinButtonPair::resizeEvent(QResizeEvent *)
{
    // Up gets the upper half and down the rest: at 39 pixels, 19 and 20.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

bool SpinButtonPair::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QToolButton *>(watched);
    if (!button || (button != m_up && button != m_down))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && button->isEnabled())
            press(button);
        // Eaten, so the button's own click handling never runs.
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_held == button)
            release(button->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()));
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void SpinButtonPair::press(QToolButton *button)
{
    m_held = button;
    button->setDown(true);
    m_clock->start(FirstRepeatDelay, [this] { repeat(); });
}

void SpinButtonPair::repeat()
{
    if (!m_held)
        return;
    // Re-armed first, so clicks keep coming every RepeatInterval for as long as the button is
    // held.
    m_clock->start(RepeatInterval, [this] { repeat(); });
    fire(m_held);
}

void SpinButtonPair::release(bool inside)
{
    QToolButton *button = m_held;
    // Cleared before the clock stops, so a repeat already due returns without firing.
    m_held = nullptr;
    m_clock->stop();
    button->setDown(false);
    if (inside)
        fire(button);
}

void SpinButtonPair::fire(QToolButton *button)
{
    if (button == m_up)
        Q_EMIT upClicked();
    else
        Q_EMIT downClicked();
}
