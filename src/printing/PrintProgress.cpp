/*
 * Builds the one-line progress text shown during a print run: the count of things done out of the
 * total, in the locale's number format, and an estimate of the time left. The estimate assumes the
 * remaining sheets take as long each as the ones done so far, and it is left out while the run is
 * too young to judge.
 */
#include "printing/PrintProgress.h"

#include <QLocale>

#include <cmath>

namespace {

// The rate of the first sheets (fonts loaded, caches filled) says little about the rest.
constexpr int FewestSheets = 3;
constexpr qint64 ShortestMs = 1000;

} // namespace

QString timeLeftText(int done, int total, qint64 elapsedMs)
{
    if (done < FewestSheets || elapsedMs < ShortestMs || done >= total)
        return QString();
    // Time left is elapsed time per sheet times sheets left: 30000 ms for 10 of 110 sheets gives
    // 30 × 100 / 10 = 300 s, so "about 5 min left".
    const double seconds = double(elapsedMs) / 1000.0 * double(total - done) / double(done);
    if (seconds < 60)
        return QStringLiteral("less than a minute left");
    // Rounded to whole minutes, so 3590 s rounds to 60 and reads "about 1 h 0 min left".
    const qint64 minutes = std::llround(seconds / 60);
    if (minutes < 60)
        return QStringLiteral("about %1 min left").arg(minutes);
    return QStringLiteral("about %1 h %2 min left").arg(minutes / 60).arg(minutes % 60);
}

QString progressText(const QString &thing, int done, int total, qint64 elapsedMs)
{
    const QLocale locale;
    QString text = thing + QLatin1Char(' ') + locale.toString(done) + QStringLiteral(" of ") + locale.toString(total);
    const QString left = timeLeftText(done, total, elapsedMs);
    if (!left.isEmpty())
        text += QStringLiteral(" \u2014 ") + left;
    return text;
}

QString sheetProgressText(int done, int total, qint64 elapsedMs)
{
    return progressText(QStringLiteral("Sheet"), done, total, elapsedMs);
}
