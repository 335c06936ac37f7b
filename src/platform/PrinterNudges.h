#pragma once

class ProfileFile;

// The four printer nudges in thousandths of an inch: kept in the preferences, changed by
// the fine-tuning dialog, handed to each print run by whoever owns them (the main window's
// printer settings, qlntool's options).
struct PrinterNudges
{
    int topMarginNudge = 0;
    int leftMarginNudge = 0;
    int verticalSpacing = 0;
    int horizontalSpacing = 0;

    bool operator==(const PrinterNudges &) const = default;
};

// The nudges of the preferences file's [Printer] section, 0 where one is missing.
PrinterNudges readPrinterNudges(const ProfileFile &file);
// Writes them there; throws as ProfileFile does.
void writePrinterNudges(ProfileFile &file, const PrinterNudges &nudges);
