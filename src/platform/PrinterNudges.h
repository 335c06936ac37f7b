#pragma once

// The four printer nudges in thousandths of an inch, shared by the whole program: read
// from and written to the preferences, changed by the fine-tuning dialog, copied into the
// label page by each print command.
struct PrinterNudges
{
    int topMarginNudge = 0;
    int leftMarginNudge = 0;
    int verticalSpacing = 0;
    int horizontalSpacing = 0;

    bool operator==(const PrinterNudges &) const = default;
};

PrinterNudges &programNudges();
