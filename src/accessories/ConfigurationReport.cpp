#include "accessories/ConfigurationReport.h"

#include <optional>

#include "platform/Identity.h"

namespace {

QString Labelled(const char *label, const QString &value)
{
    return QString::fromLatin1(label).leftJustified(13, QLatin1Char(' ')) + QLatin1Char('\t') + value;
}

QString Flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

std::optional<DateTimePatterns> &Startup()
{
    static std::optional<DateTimePatterns> patterns;
    return patterns;
}

} // namespace

DateTimePatterns DateTimePatterns::FromLocale(const QLocale &locale)
{
    DateTimePatterns patterns;
    patterns.ShortDate = locale.dateFormat(QLocale::ShortFormat);
    if (patterns.ShortDate.isEmpty())
        patterns.ShortDate = QStringLiteral("M/d/yy");
    patterns.LongDate = locale.dateFormat(QLocale::LongFormat);
    if (patterns.LongDate.isEmpty())
        patterns.LongDate = QStringLiteral("MMMM d, yyyy");
    const QString time = locale.timeFormat(QLocale::ShortFormat);
    const bool leadingZero = time.contains(QStringLiteral("hh"), Qt::CaseInsensitive);
    const bool twelveHour = time.contains(QLatin1Char('a'), Qt::CaseInsensitive);
    const QString hour = leadingZero ? QStringLiteral("hh") : QStringLiteral("h");
    const QString suffix = twelveHour ? QStringLiteral(" AMPM") : QString();
    patterns.ShortTime = hour + QStringLiteral(":mm") + suffix;
    patterns.LongTime = hour + QStringLiteral(":mm:ss") + suffix;
    return patterns;
}

void TakeStartupDateTimePatterns()
{
    if (!Startup())
        Startup() = DateTimePatterns::FromLocale(QLocale::system());
}

const DateTimePatterns &StartupDateTimePatterns()
{
    TakeStartupDateTimePatterns();
    return *Startup();
}

QString FormatCount(quint64 value, const QLocale &locale)
{
    QLocale grouped = locale;
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(value);
}

quint64 ColourCount(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    case 15: return 32768;
    case 16: return 65535;
    case 24:
    case 32: return 16777216;
    default: return quint64(std::max(bitsPerPixel, 0));
    }
}

QString FontSizeClass(int logicalDpi)
{
    if (logicalDpi == 96)
        return QStringLiteral("Small Fonts in use");
    if (logicalDpi == 120)
        return QStringLiteral("Large Fonts in use");
    return QStringLiteral("Custom font size in use");
}

QStringList ConfigurationReportLines(const QDate &today, const DateTimePatterns &patterns,
                                     const SystemFacts &facts,
                                     const ConfigurationPreferences &preferences,
                                     const QString &iniFileName, const QLocale &locale)
{
    const auto count = [&locale](quint64 value) -> QString { return FormatCount(value, locale); };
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
    const qsizetype cut = std::max({iniName.lastIndexOf(QLatin1Char('/')),
                                    iniName.lastIndexOf(QLatin1Char('\\')),
                                    iniName.lastIndexOf(QLatin1Char(':'))});
    iniName = iniName.mid(cut + 1);

    QStringList lines;
    lines << locale.toString(today, patterns.LongDate) << QString() << QStringLiteral("[Product]")
          << Labelled("Program:", GlobalApplicationName) << Labelled("Version:", GlobalVersion)
          << QString() << QStringLiteral("[Environment]");
    lines << Labelled("Windows:", facts.OperatingSystem) << Labelled("CPU:", facts.Processor)
          << Labelled("Video:", QString::number(facts.ScreenWidth) + QStringLiteral(" x ") +
                                    QString::number(facts.ScreenHeight) + QStringLiteral(" x ") +
                                    count(ColourCount(facts.BitsPerPixel)) +
                                    QStringLiteral(" colors"))
          << Labelled("Font:", FontSizeClass(facts.LogicalDpi))
          << Labelled("Memory Load:", QString::number(facts.MemoryLoad))
          << Labelled("Phys Memory:", totalAndAvailable(facts.TotalPhysical, facts.AvailablePhysical))
          << Labelled("Page File:", totalAndAvailable(facts.TotalPageFile, facts.AvailablePageFile))
          << Labelled("Virt Memory:", totalAndAvailable(facts.TotalVirtual, facts.AvailableVirtual))
          << Labelled("Language:", userAndSystem(facts.UserLanguage, facts.SystemLanguage))
          << Labelled("Country:", userAndSystem(facts.UserCountry, facts.SystemCountry))
          << Labelled("Date Format:", shortAndLong(patterns.ShortDate, patterns.LongDate))
          << Labelled("Time Format:", shortAndLong(patterns.ShortTime, patterns.LongTime));
    const ConfigurationPreferences &p = preferences;
    lines << QString() << QLatin1Char('[') + iniName + QLatin1Char(']') << QString()
          << Labelled("LastZoom:", QString::number(p.LastZoom))
          << Labelled("DeFFont", p.DefaultFontName + QLatin1Char(',') +
                                     QString::number(p.DefaultFontSize) + QLatin1Char(',') +
                                     Flag(p.DefaultFontBold) + QLatin1Char(',') +
                                     Flag(p.DefaultFontItalic) + QLatin1Char(',') +
                                     Flag(p.DefaultFontUnderline) + QLatin1Char(',') +
                                     QString::number(p.DefaultFontColor))
          << Labelled("ShowHint:   :", Flag(p.ShowHints))
          << Labelled("Nudges:", QStringLiteral("Top:") + QString::number(p.Nudges.TopMarginNudge) +
                                     QStringLiteral(",Left:") + QString::number(p.Nudges.LeftMarginNudge) +
                                     QStringLiteral(",Vert:") + QString::number(p.Nudges.VerticalSpacing) +
                                     QStringLiteral(",Horz:") + QString::number(p.Nudges.HorizontalSpacing) +
                                     QStringLiteral("   {1/1000ths}"));
    return lines;
}
