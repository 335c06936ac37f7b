#pragma once

// True when the print system names a default printer.
bool defaultPrinterSet();
// True when at least one printer is installed and a default is set. Shows no message.
bool printerAvailable(bool verbose = false);
