/*
 * Builds the configuration report's text lines from the date, the start-up date and time patterns,
 * the machine facts, the program's preferences and the preferences file name. Every value line
 * goes through labelled, which pads the label to 13 characters and adds a tab. The date and time
 * patterns are captured once, on the first request, into a function-local static, so later changes
 * to the system locale do not affect them during the run. Counts go through formatCount, which
 * forces the locale's group separator on.
 */
#include "accessories/ConfigurationReport.h"

#include <optional>

#include "platform/Identity.h"

namespace {

QString labelled(const char *label, const QString &value)
{
    // leftJustified pads but does not truncate. "CPU:" becomes "CPU:" plus nine spaces and a tab,
    // and a label of 13 or more characters keeps its full length before the tab.
    return QString::fromLatin1(label).leftJustified(13, QLatin1Char(' ')) + QLatin1Char('\t') + value;
}

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

std::optional<DateTimePatterns> &startupPatterns()
{
    // Empty until takeStartupDateTimePatterns first runs, which fills it once from the system
    // locale.
    static std::optional<DateTimePatterns> patterns;
    return patterns;
}

} // namespace

DateTimePatterns DateTimePatterns::fromLocale(const QLocale &locale)
{
    DateTimePatterns patterns;
    patterns.shortDate = locale.dateFormat(QLocale::ShortFormat);
    // When the locale has no pattern, US-style defaults are used instead.
    if (patterns.shortDate.isEmpty())
        patterns.shortDate = QStringLiteral("M/d/yy");
    patterns.longDate = locale.dateFormat(QLocale::LongFormat);
    if (patterns.longDate.isEmpty())
        patterns.longDate = QStringLiteral("MMMM d, yyyy");
    const QString time = locale.timeFormat(QLocale::ShortFormat);
    // Only two facts are kept from the locale's short time pattern: whether it holds "hh" in any
    // case, so "HH" counts, and whether it holds an 'a' in any case. "h:mm AP" gives "h:mm AMPM"
    // and "h:mm:ss AMPM"; "HH:mm" gives "hh:mm" and "hh:mm:ss".
    const bool leadingZero = time.contains(QStringLiteral("hh"), Qt::CaseInsensitive);
    const bool twelveHour = time.contains(QLatin1Char('a'), Qt::CaseInsensitive);
    const QString hour = leadingZero ? QStringLiteral("hh") : QStringLiteral("h");
    const QString suffix = twelveHour ? QStringLiteral(" AMPM") : QString();
    patterns.shortTime = hour + QStringLiteral(":mm") + suffix;
    patterns.longTime = hour + QStringLiteral(":mm:ss") + suffix;
    return patterns;
}

void takeStartupDateTimePatterns()
{
    // The patterns are filled only while empty, so the first call fixes them.
    if (!startupPatterns())
        startupPatterns() = DateTimePatterns::fromLocale(QLocale::system());
}

const DateTimePatterns &startupDateTimePatterns()
{
    takeStartupDateTimePatterns();
    return *startupPatterns();
}

QString formatCount(quint64 value, const QLocale &locale)
{
    QLocale grouped = locale;
    // Clearing OmitGroupSeparator shows the separator even where the locale's options turn it off.
    // In an English locale, 16777216 becomes 16,777,216.
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(value);
}

quint64 colourCount(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    case 15: return 32768;
    case 16: return 65535;
    case 24:
    case 32: return 16777216;
    // A depth that is not listed comes back as the depth itself, with negatives as 0: 2 gives 2
    // and -1 gives 0.
    default: return quint64(std::max(bitsPerPixel, 0));
    }
}

QString fontSizeClass(int logicalDpi)
{
    if (logicalDpi == 96)
        return QStringLiteral("Small Fonts in use");
    if (logicalDpi == 120)
        return QStringLiteral("Large Fonts in use");
    return QStringLiteral("Custom font size in use");
}

QStringList configurationReportLines(const QDate &today, const DateTimePatterns &patterns,
                                     const SystemFacts &facts,
                                     const ConfigurationPreferences &preferences,
                                     const QString &iniFileName, const QLocale &locale)
{
    const auto count = [&locale](quint64 value) -> QString { return formatCount(value, locale); };
    const auto totalAndAvailable = [&count](quint64 total, quint64 available) -> QString {
        return QStringLiteral("Total: ") + count(total) + QStringLiteral(";    Available: ") +
               count(available);
    };
    const auto userAndSystem = [](const QString &user, const QString &system) -> QString {
        return QStringLiteral("User: ") + user + QStringLiteral(";    System: ") + system;
    };
    const auto shortAndLong = [](const QString &shortPattern, const QString &longPattern) -> QString {
        return QStringLiteral("Short: ") + shortPattern + QStringLiteral(";    Long: ") + longPattern;
    };

    // Only what follows the last folder separator names the preferences file.
    QString iniName = iniFileName;
    // lastIndexOf gives -1 for an absent separator, so when none of the three is present the cut
    // is -1 and mid(0) keeps the whole name. For C:\data\labels.ini the last backslash wins, which
    // leaves labels.ini.
    const qsizetype cut = std::max({iniName.lastIndexOf(QLatin1Char('/')),
                                    iniName.lastIndexOf(QLatin1Char('\\')),
                                    iniName.lastIndexOf(QLatin1Char(':'))});
    iniName = iniName.mid(cut + 1);

    QStringList lines;
    // The first line is today's date in the start-up long date pattern, with month and day names
    // from the given locale.
    lines << locale.toString(today, patterns.longDate) << QString() << QStringLiteral("[Product]")
          << labelled("Program:", ApplicationName) << labelled("Version:", ApplicationVersion)
          << QString() << QStringLiteral("[Environment]");
    lines << labelled("Windows:", facts.operatingSystem) << labelled("CPU:", facts.processor)
          << labelled("Video:", QString::number(facts.screenWidth) + QStringLiteral(" x ") +
                                    QString::number(facts.screenHeight) + QStringLiteral(" x ") +
                                    count(colourCount(facts.bitsPerPixel)) +
                                    QStringLiteral(" colors"))
          << labelled("Font:", fontSizeClass(facts.logicalDpi))
          << labelled("Memory Load:", QString::number(facts.memoryLoad))
          << labelled("Phys Memory:", totalAndAvailable(facts.totalPhysical, facts.availablePhysical))
          << labelled("Page File:", totalAndAvailable(facts.totalPageFile, facts.availablePageFile))
          << labelled("Virt Memory:", totalAndAvailable(facts.totalVirtual, facts.availableVirtual))
          << labelled("Language:", userAndSystem(facts.userLanguage, facts.systemLanguage))
          << labelled("Country:", userAndSystem(facts.userCountry, facts.systemCountry))
          << labelled("Date Format:", shortAndLong(patterns.shortDate, patterns.longDate))
          << labelled("Time Format:", shortAndLong(patterns.shortTime, patterns.longTime));
    const ConfigurationPreferences &p = preferences;
    // The section header is the bare preferences file name in brackets, with a blank line before
    // and after it.
    lines << QString() << QLatin1Char('[') + iniName + QLatin1Char(']') << QString()
          << labelled("LastZoom:", QString::number(p.lastZoom))
          << labelled("DeFFont", p.defaultFontName + QLatin1Char(',') +
                                     QString::number(p.defaultFontSize) + QLatin1Char(',') +
                                     flag(p.defaultFontBold) + QLatin1Char(',') +
                                     flag(p.defaultFontItalic) + QLatin1Char(',') +
                                     flag(p.defaultFontUnderline) + QLatin1Char(',') +
                                     QString::number(p.defaultFontColor))
          << labelled("ShowHint:   :", flag(p.showHints))
          << labelled("Nudges:", QStringLiteral("Top:") + QString::number(p.nudges.topMarginNudge) +
                                     QStringLiteral(",Left:") + QString::number(p.nudges.leftMarginNudge) +
                                     QStringLiteral(",Vert:") + QString::number(p.nudges.verticalSpacing) +
                                     QStringLiteral(",Horz:") + QString::number(p.nudges.horizontalSpacing) +
                                     QStringLiteral("   {1/1000ths}"));
    return lines;
}
