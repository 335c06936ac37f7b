/*
 * Collects the machine description for the configuration report by reading small text files
 * (os-release, /proc/cpuinfo, /proc/meminfo, /proc/self/status, the locale files) and calling
 * uname and getrlimit. Each parser takes the raw text, so the public pieces can be fed test text,
 * and all of them go through fieldValue, which returns the first matching line's value.
 * gatherSystemFacts reads the sources in turn and fills one SystemFacts value. Anything missing
 * leaves an empty string or zero.
 */
#include "accessories/SystemFacts.h"

#include <QFile>
#include <QLocale>
#include <QScreen>
#include <QWidget>

#include <sys/resource.h>
#include <sys/utsname.h>

#include "platform/ScreenMetrics.h"

namespace {

QByteArray readSmallFile(const char *path)
{
    // A missing or unreadable file gives an empty array, which every parser below treats as "no
    // such key".
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // /proc files report no size; read what there is, within reason.
    return file.read(256 * 1024);
}

// The value of "key=value" or "key: value" lines; quotes around the value are dropped.
QString fieldValue(const QByteArray &text, const QByteArray &key, char separator)
{
    for (const QByteArray &rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        const qsizetype at = line.indexOf(separator);
        // at <= 0 skips lines with no separator and lines that start with it. The key is trimmed,
        // so "model name\t: X" still matches "model name". The first matching line wins, so with
        // several CPUs only the first block counts.
        if (at <= 0 || line.left(at).trimmed() != key)
            continue;
        QByteArray value = line.mid(at + 1).trimmed();
        // Quotes are dropped only when both ends carry the same quote: "\"12 (x)\"" gives "12
        // (x)", while "\"12" stays as it is.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return QString::fromUtf8(value);
    }
    return {};
}

quint64 kilobytes(const QByteArray &meminfo, const QByteArray &key)
{
    const QString value = fieldValue(meminfo, key, ':');
    bool ok = false;
    // "MemTotal:  16384 kB" gives "16384 kB", whose first word becomes 16384 × 1024 = 16777216
    // bytes. A missing key gives an empty value, so ok is false and the result is 0.
    const quint64 kb = value.section(QLatin1Char(' '), 0, 0).toULongLong(&ok);
    return ok ? kb * 1024 : 0;
}

QString languageName(const QLocale &locale)
{
    return QLocale::languageToString(locale.language());
}

QString countryCode(const QLocale &locale)
{
    if (locale.territory() == QLocale::AnyTerritory)
        return {};
    return QLocale::territoryToCode(locale.territory());
}

} // namespace

QString operatingSystemDescription(const QByteArray &osRelease, const QString &kernelName,
                                   const QString &kernelRelease, const QString &machine)
{
    QString name = fieldValue(osRelease, "PRETTY_NAME", '=');
    // Without PRETTY_NAME the name is built from NAME and VERSION. The trim removes the joining
    // space when both are missing.
    if (name.isEmpty())
        name = QString(fieldValue(osRelease, "NAME", '=') + QLatin1Char(' ') + fieldValue(osRelease, "VERSION", '=')).trimmed();
    const QString kernel =
        QString(kernelName + QLatin1Char(' ') + kernelRelease + QLatin1Char(' ') + machine).simplified();
    if (name.isEmpty())
        return kernel;
    // For example "Example 12" and "Linux 6.1 x86_64" give "Example 12, Linux 6.1 x86_64".
    return kernel.isEmpty() ? name : name + QStringLiteral(", ") + kernel;
}

QString processorDescription(const QString &machine, const QByteArray &cpuinfo)
{
    QString model = fieldValue(cpuinfo, "model name", ':');
    // x86 kernels report "model name", while other kernels may report "Model" or "Hardware". These
    // are tried in that order.
    if (model.isEmpty())
        model = fieldValue(cpuinfo, "Model", ':');
    if (model.isEmpty())
        model = fieldValue(cpuinfo, "Hardware", ':');
    return QStringLiteral("Processor:  ") + machine + QLatin1Char(' ') + model.simplified();
}

void readMemoryFigures(const QByteArray &meminfo, SystemFacts &facts)
{
    facts.totalPhysical = kilobytes(meminfo, "MemTotal");
    facts.availablePhysical = kilobytes(meminfo, "MemAvailable");
    // MemFree is the fallback for kernels without MemAvailable. Clamping to the total keeps the
    // subtraction below from wrapping around.
    if (facts.availablePhysical == 0)
        facts.availablePhysical = kilobytes(meminfo, "MemFree");
    facts.availablePhysical = std::min(facts.availablePhysical, facts.totalPhysical);
    facts.totalPageFile = kilobytes(meminfo, "SwapTotal");
    facts.availablePageFile = std::min(kilobytes(meminfo, "SwapFree"), facts.totalPageFile);
    facts.memoryLoad =
        facts.totalPhysical == 0
            ? 0
            : quint32(((facts.totalPhysical - facts.availablePhysical) * 100 + facts.totalPhysical / 2) /
                      facts.totalPhysical);
}

QString systemLocaleName(const QByteArray &localeFile)
{
    return fieldValue(localeFile, "LANG", '=');
}

SystemFacts gatherSystemFacts(const QWidget *onScreen)
{
    SystemFacts facts;
    utsname names{};
    QString kernelName, kernelRelease, machine;
    if (uname(&names) == 0) {
        kernelName = QString::fromLocal8Bit(names.sysname);
        kernelRelease = QString::fromLocal8Bit(names.release);
        machine = QString::fromLocal8Bit(names.machine);
    }
    QByteArray osRelease = readSmallFile("/etc/os-release");
    if (osRelease.isEmpty())
        osRelease = readSmallFile("/usr/lib/os-release");
    facts.operatingSystem = operatingSystemDescription(osRelease, kernelName, kernelRelease, machine);
    facts.processor = processorDescription(machine, readSmallFile("/proc/cpuinfo"));

    if (const QScreen *screen = onScreen ? onScreen->screen() : nullptr) {
        // Logical size times the pixel ratio gives device pixels: 1280×720 at a ratio of 1.5 gives
        // 1920×1080.
        const QSize size = screen->size() * screen->devicePixelRatio();
        facts.screenWidth = size.width();
        facts.screenHeight = size.height();
        facts.bitsPerPixel = screen->depth();
    }
    facts.logicalDpi = screenPpi();

    readMemoryFigures(readSmallFile("/proc/meminfo"), facts);
    // The address space this process may use, and what it does not use yet.
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        facts.totalVirtual = limit.rlim_cur;
    else
        facts.totalVirtual = sizeof(void *) == 8 ? (quint64(1) << 47) : (quint64(3) << 30);
    const QString vmSize = fieldValue(readSmallFile("/proc/self/status"), "VmSize", ':');
    // VmSize is in kB. If it is missing, the process counts as using nothing, and availableVirtual
    // never drops below 0.
    const quint64 used = vmSize.section(QLatin1Char(' '), 0, 0).toULongLong() * 1024;
    facts.availableVirtual = used < facts.totalVirtual ? facts.totalVirtual - used : 0;

    const QLocale user = QLocale::system();
    QString systemName = systemLocaleName(readSmallFile("/etc/default/locale"));
    if (systemName.isEmpty())
        systemName = systemLocaleName(readSmallFile("/etc/locale.conf"));
    // The codeset is cut off before the locale is built, so "de_DE.UTF-8" becomes "de_DE". With no
    // LANG in either file, the system figures repeat the user's.
    const QLocale system = systemName.isEmpty() ? user : QLocale(systemName.section(QLatin1Char('.'), 0, 0));
    facts.userLanguage = languageName(user);
    facts.systemLanguage = languageName(system);
    facts.userCountry = countryCode(user);
    facts.systemCountry = countryCode(system);
    return facts;
}
