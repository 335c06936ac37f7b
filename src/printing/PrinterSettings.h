#pragma once

#include <memory>

#include "platform/PrinterNudges.h"

class QPrinter;

// The printer the window's print commands print on and the nudges that move the labels on
// it: owned by the main window, handed to each command that prints. The printer is the
// queue the window's check points it at until Print Setup or the label selection dialog's
// Setup picks another; the nudges are read from and written to the preferences.
class PrinterSettings
{
public:
    PrinterSettings();
    ~PrinterSettings();
    PrinterSettings(const PrinterSettings &) = delete;
    PrinterSettings &operator=(const PrinterSettings &) = delete;

    // Made at high resolution on first use: making a printer asks the print system.
    QPrinter &printer();

    const PrinterNudges &nudges() const { return m_nudges; }
    void setNudges(const PrinterNudges &nudges) { m_nudges = nudges; }

private:
    std::unique_ptr<QPrinter> m_printer;
    PrinterNudges m_nudges;
};
