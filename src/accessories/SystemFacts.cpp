#include "accessories/SystemFacts.h"

#include <QFile>
#include <QLocale>
#include <QScreen>
#include <QWidget>

#include <sys/resource.h>
#include <sys/utsname.h>

#include "platform/ScreenMetrics.h"

namespace {

QByteArray ReadSmallFile(const char *path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // /proc files report no size; read what there is, within reason.
    return file.read(256 * 1024);
}

// The value of "key=value" or "key: value" lines; quotes around the value are dropped.
QString Field(const QByteArray &text, const QByteArray &key, char separator)
{
    for (const QByteArray &rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        const qsizetype at = line.indexOf(separator);
        if (at <= 0 || line.left(at).trimmed() != key)
            continue;
        QByteArray value = line.mid(at + 1).trimmed();
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return QString::fromUtf8(value);
    }
    return {};
}

quint64 Kilobytes(const QByteArray &meminfo, const QByteArray &key)
{
    const QString value = Field(meminfo, key, ':');
    bool ok = false;
    const quint64 kb = value.section(QLatin1Char(' '), 0, 0).toULongLong(&ok);
    return ok ? kb * 1024 : 0;
}

QString LanguageName(const QLocale &locale)
{
    return QLocale::languageToString(locale.language());
}

QString CountryCode(const QLocale &locale)
{
    if (locale.territory() == QLocale::AnyTerritory)
        return {};
    return QLocale::territoryToCode(locale.territory());
}

} // namespace

QString OperatingSystemDescription(const QByteArray &osRelease, const QString &kernelName,
                                   const QString &kernelRelease, const QString &machine)
{
    QString name = Field(osRelease, "PRETTY_NAME", '=');
    if (name.isEmpty())
        name = QString(Field(osRelease, "NAME", '=') + QLatin1Char(' ') + Field(osRelease, "VERSION", '=')).trimmed();
    const QString kernel =
        QString(kernelName + QLatin1Char(' ') + kernelRelease + QLatin1Char(' ') + machine).simplified();
    if (name.isEmpty())
        return kernel;
    return kernel.isEmpty() ? name : name + QStringLiteral(", ") + kernel;
}

QString ProcessorDescription(const QString &machine, const QByteArray &cpuinfo)
{
    QString model = Field(cpuinfo, "model name", ':');
    if (model.isEmpty())
        model = Field(cpuinfo, "Model", ':');
    if (model.isEmpty())
        model = Field(cpuinfo, "Hardware", ':');
    return QStringLiteral("Processor:  ") + machine + QLatin1Char(' ') + model.simplified();
}

void ReadMemoryFigures(const QByteArray &meminfo, SystemFacts &facts)
{
    facts.TotalPhysical = Kilobytes(meminfo, "MemTotal");
    facts.AvailablePhysical = Kilobytes(meminfo, "MemAvailable");
    if (facts.AvailablePhysical == 0)
        facts.AvailablePhysical = Kilobytes(meminfo, "MemFree");
    facts.AvailablePhysical = std::min(facts.AvailablePhysical, facts.TotalPhysical);
    facts.TotalPageFile = Kilobytes(meminfo, "SwapTotal");
    facts.AvailablePageFile = std::min(Kilobytes(meminfo, "SwapFree"), facts.TotalPageFile);
    facts.MemoryLoad =
        facts.TotalPhysical == 0
            ? 0
            : quint32(((facts.TotalPhysical - facts.AvailablePhysical) * 100 + facts.TotalPhysical / 2) /
                      facts.TotalPhysical);
}

QString SystemLocaleName(const QByteArray &localeFile)
{
    return Field(localeFile, "LANG", '=');
}

SystemFacts GatherSystemFacts(const QWidget *onScreen)
{
    SystemFacts facts;
    utsname names{};
    QString kernelName, kernelRelease, machine;
    if (uname(&names) == 0) {
        kernelName = QString::fromLocal8Bit(names.sysname);
        kernelRelease = QString::fromLocal8Bit(names.release);
        machine = QString::fromLocal8Bit(names.machine);
    }
    QByteArray osRelease = ReadSmallFile("/etc/os-release");
    if (osRelease.isEmpty())
        osRelease = ReadSmallFile("/usr/lib/os-release");
    facts.OperatingSystem = OperatingSystemDescription(osRelease, kernelName, kernelRelease, machine);
    facts.Processor = ProcessorDescription(machine, ReadSmallFile("/proc/cpuinfo"));

    if (const QScreen *screen = onScreen ? onScreen->screen() : nullptr) {
        const QSize size = screen->size() * screen->devicePixelRatio();
        facts.ScreenWidth = size.width();
        facts.ScreenHeight = size.height();
        facts.BitsPerPixel = screen->depth();
    }
    facts.LogicalDpi = ScreenPPI();

    ReadMemoryFigures(ReadSmallFile("/proc/meminfo"), facts);
    // The address space this process may use, and what it does not use yet.
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        facts.TotalVirtual = limit.rlim_cur;
    else
        facts.TotalVirtual = sizeof(void *) == 8 ? (quint64(1) << 47) : (quint64(3) << 30);
    const QString vmSize = Field(ReadSmallFile("/proc/self/status"), "VmSize", ':');
    const quint64 used = vmSize.section(QLatin1Char(' '), 0, 0).toULongLong() * 1024;
    facts.AvailableVirtual = used < facts.TotalVirtual ? facts.TotalVirtual - used : 0;

    const QLocale user = QLocale::system();
    QString systemName = SystemLocaleName(ReadSmallFile("/etc/default/locale"));
    if (systemName.isEmpty())
        systemName = SystemLocaleName(ReadSmallFile("/etc/locale.conf"));
    const QLocale system = systemName.isEmpty() ? user : QLocale(systemName.section(QLatin1Char('.'), 0, 0));
    facts.UserLanguage = LanguageName(user);
    facts.SystemLanguage = LanguageName(system);
    facts.UserCountry = CountryCode(user);
    facts.SystemCountry = CountryCode(system);
    return facts;
}
