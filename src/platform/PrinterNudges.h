#pragma once

// The four printer nudges in thousandths of an inch, shared by the whole program: read
// from and written to the preferences, changed by the fine-tuning dialog, copied into the
// page panel by each print command.
struct PrinterNudges
{
    int TopMarginNudge = 0;
    int LeftMarginNudge = 0;
    int VerticalSpacing = 0;
    int HorizontalSpacing = 0;

    bool operator==(const PrinterNudges &) const = default;
};

PrinterNudges &Nudges();
