/*
 * Supplies the timer behind auto-repeating spin buttons. create() uses the factory given to
 * setFactory when there is one, else a single-shot QTimer wrapper. Each start replaces the pending
 * tick, and stop cancels it.
 */
#include "printdialogs/AutoRepeatClock.h"

#include <QTimer>

namespace {

class TimerClock final : public AutoRepeatClock
{
public:
    TimerClock()
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        // The timer is the connection's context, so the connection ends with the clock.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            if (m_tick)
                m_tick();
        });
    }
    void start(int milliseconds, std::function<void()> tick) override
    {
        m_tick = std::move(tick);
        m_timer.start(milliseconds);
    }
    void stop() override
    {
        m_timer.stop();
        // Clearing the function also releases whatever it captured.
        m_tick = nullptr;
    }

private:
    QTimer m_timer;
    std::function<void()> m_tick;
};

std::function<std::unique_ptr<AutoRepeatClock>()> &clockFactory()
{
    static std::function<std::unique_ptr<AutoRepeatClock>()> factory;
    return factory;
}

} // namespace

std::unique_ptr<AutoRepeatClock> AutoRepeatClock::createDefault()
{
    return std::make_unique<TimerClock>();
}

void AutoRepeatClock::setFactory(std::function<std::unique_ptr<AutoRepeatClock>()> factory)
{
    clockFactory() = std::move(factory);
}

std::unique_ptr<AutoRepeatClock> AutoRepeatClock::create()
{
    // The factory is looked up at each create, so setting one affects only clocks made afterwards.
    return clockFactory() ? clockFactory()() : createDefault();
}
