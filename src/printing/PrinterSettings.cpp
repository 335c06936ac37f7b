/*
 * Owns the QPrinter and creates it lazily: the first call to printer() makes it, and every later
 * call returns that same one.
 */
#include "printing/PrinterSettings.h"

#include <QPrinter>

PrinterSettings::PrinterSettings() = default;

PrinterSettings::~PrinterSettings() = default;

QPrinter &PrinterSettings::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}
