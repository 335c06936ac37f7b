#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

#include "platform/PrinterNudges.h"

// What the configuration report shows of the program's own settings; the main window
// fills it from its fields as they are held at that moment.
struct ConfigurationPreferences
{
    int LastZoom = 100;
    QString DefaultFontName = QStringLiteral("Arial");
    int DefaultFontSize = 10;
    bool DefaultFontBold = false;
    bool DefaultFontItalic = false;
    bool DefaultFontUnderline = false;
    int DefaultFontColor = 0; // 0x00BBGGRR
    bool ShowHints = true;
    PrinterNudges Nudges;
};

// The date and time patterns of the system locale, taken once when the program starts.
struct DateTimePatterns
{
    QString ShortDate;
    QString LongDate;
    QString ShortTime;
    QString LongTime;

    // From a locale: its date patterns (defaults when it has none), the hour written "h"
    // or "hh" as the locale pads hours, ":mm" or ":mm:ss", and " AMPM" for a 12-hour clock.
    static DateTimePatterns FromLocale(const QLocale &locale);
};

// The patterns taken at start-up: the first call (TakeStartupDateTimePatterns at
// start-up, else the first report) fixes them for the rest of the run.
void TakeStartupDateTimePatterns();
const DateTimePatterns &StartupDateTimePatterns();

// The facts about the machine the report lists. Memory figures are 64-bit byte counts.
struct SystemFacts
{
    QString OperatingSystem; // "Windows:" line
    QString Processor;       // "CPU:" line
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    int BitsPerPixel = 0;
    int LogicalDpi = 96;
    quint32 MemoryLoad = 0; // percent
    quint64 TotalPhysical = 0;
    quint64 AvailablePhysical = 0;
    quint64 TotalPageFile = 0;
    quint64 AvailablePageFile = 0;
    quint64 TotalVirtual = 0;
    quint64 AvailableVirtual = 0;
    QString UserLanguage;
    QString SystemLanguage;
    QString UserCountry;
    QString SystemCountry;
};

// The report's lines in order. The labels are padded to 13 characters and followed by a
// tab. Counts use the locale's thousands separator.
QStringList ConfigurationReportLines(const QDate &today, const DateTimePatterns &patterns,
                                     const SystemFacts &facts,
                                     const ConfigurationPreferences &preferences,
                                     const QString &iniFileName, const QLocale &locale);

// A whole number with the locale's thousands separator.
QString FormatCount(quint64 value, const QLocale &locale);
// The number of colours of a screen with that many bits per pixel: 16 bits give 65535.
quint64 ColourCount(int bitsPerPixel);
// "Small Fonts in use" at 96 pixels per inch, "Large Fonts in use" at 120, otherwise
// "Custom font size in use".
QString FontSizeClass(int logicalDpi);
