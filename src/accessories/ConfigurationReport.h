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
    int lastZoom = 100;
    QString defaultFontName = QStringLiteral("Arial");
    int defaultFontSize = 10;
    bool defaultFontBold = false;
    bool defaultFontItalic = false;
    bool defaultFontUnderline = false;
    int defaultFontColor = 0; // 0x00BBGGRR
    bool showHints = true;
    PrinterNudges nudges;
};

// The date and time patterns of the system locale, taken once when the program starts.
struct DateTimePatterns
{
    QString shortDate;
    QString longDate;
    QString shortTime;
    QString longTime;

    // From a locale: its date patterns (defaults when it has none), the hour written "h"
    // or "hh" as the locale pads hours, ":mm" or ":mm:ss", and " AMPM" for a 12-hour clock.
    static DateTimePatterns fromLocale(const QLocale &locale);
};

// The patterns taken at start-up: the first call (takeStartupDateTimePatterns at
// start-up, else the first report) fixes them for the rest of the run.
void takeStartupDateTimePatterns();
const DateTimePatterns &startupDateTimePatterns();

// The facts about the machine the report lists. Memory figures are 64-bit byte counts.
struct SystemFacts
{
    QString operatingSystem; // "Windows:" line
    QString processor;       // "CPU:" line
    int screenWidth = 0;
    int screenHeight = 0;
    int bitsPerPixel = 0;
    int logicalDpi = 96;
    quint32 memoryLoad = 0; // percent
    quint64 totalPhysical = 0;
    quint64 availablePhysical = 0;
    quint64 totalPageFile = 0;
    quint64 availablePageFile = 0;
    quint64 totalVirtual = 0;
    quint64 availableVirtual = 0;
    QString userLanguage;
    QString systemLanguage;
    QString userCountry;
    QString systemCountry;
};

// The report's lines in order. The labels are padded to 13 characters and followed by a
// tab. Counts use the locale's thousands separator.
QStringList configurationReportLines(const QDate &today, const DateTimePatterns &patterns,
                                     const SystemFacts &facts,
                                     const ConfigurationPreferences &preferences,
                                     const QString &iniFileName, const QLocale &locale);

// A whole number with the locale's thousands separator.
QString formatCount(quint64 value, const QLocale &locale);
// The number of colours of a screen with that many bits per pixel: 16 bits give 65535.
quint64 colourCount(int bitsPerPixel);
// "Small Fonts in use" at 96 pixels per inch, "Large Fonts in use" at 120, otherwise
// "Custom font size in use".
QString fontSizeClass(int logicalDpi);
