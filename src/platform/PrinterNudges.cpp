/*
 * Moves the four printer nudges between PrinterNudges and integer keys of the [Printer] section of
 * a ProfileFile. The read and write sides must use the same key names.
 */
#include "platform/PrinterNudges.h"

#include <QString>

#include "platform/ProfileFile.h"

namespace {
QString printerSection()
{
    return QStringLiteral("Printer");
}
} // namespace

PrinterNudges readPrinterNudges(const ProfileFile &file)
{
    const QString section = printerSection();
    PrinterNudges nudges;
    // A key that is missing or does not parse as an integer gives 0, because 0 is readInteger's
    // default.
    nudges.topMarginNudge = file.readInteger(section, QStringLiteral("TopMarginNudge"), 0);
    nudges.leftMarginNudge = file.readInteger(section, QStringLiteral("LeftMarginNudge"), 0);
    nudges.verticalSpacing = file.readInteger(section, QStringLiteral("VerticalSpacing"), 0);
    nudges.horizontalSpacing = file.readInteger(section, QStringLiteral("HorizontalSpacing"), 0);
    return nudges;
}

void writePrinterNudges(ProfileFile &file, const PrinterNudges &nudges)
{
    const QString section = printerSection();
    // Each writeInteger re-reads and saves the file, so this makes four saves. A throw partway
    // leaves the keys written before it in place.
    file.writeInteger(section, QStringLiteral("TopMarginNudge"), nudges.topMarginNudge);
    file.writeInteger(section, QStringLiteral("LeftMarginNudge"), nudges.leftMarginNudge);
    file.writeInteger(section, QStringLiteral("VerticalSpacing"), nudges.verticalSpacing);
    file.writeInteger(section, QStringLiteral("HorizontalSpacing"), nudges.horizontalSpacing);
}
