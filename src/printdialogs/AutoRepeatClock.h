#pragma once

#include <functional>
#include <memory>

// The timer behind a held arrow button. The real one is a QTimer; tests put in their
// own clock and move time forward themselves.
class AutoRepeatClock
{
public:
    virtual ~AutoRepeatClock() = default;
    // Calls tick once after the interval, replacing any pending call.
    virtual void start(int milliseconds, std::function<void()> tick) = 0;
    virtual void stop() = 0;

    static std::unique_ptr<AutoRepeatClock> createDefault();
    // The clock every new spin button gets; null returns to the default.
    static void setFactory(std::function<std::unique_ptr<AutoRepeatClock>()> factory);
    static std::unique_ptr<AutoRepeatClock> create();
};
