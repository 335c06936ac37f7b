#pragma once

#include <array>

#include "platform/PrinterNudges.h"

// What one print run of a page puts on paper: which labels, how many copies and the
// nudges that move them. Made by whoever asks (the label selection dialog, qlntool's
// options) and handed to the run; the page keeps none of it, so one run's choice never
// reaches the next.
struct PrintChoice
{
    static constexpr int FlagCount = 501;

    std::array<bool, FlagCount> labels{}; // entry n for cell n; entry 0 unused
    int copies = 1;
    PrinterNudges nudges;

    bool operator==(const PrintChoice &) const = default;
};
