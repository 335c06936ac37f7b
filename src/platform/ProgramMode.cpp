#include "platform/ProgramMode.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "platform/Identity.h"

namespace {

struct ModeCache
{
    QString directory;
    bool portable = true;
};

ModeCache &cache()
{
    static ModeCache c;
    return c;
}

bool acceptsNewFiles(const QString &directory)
{
    QTemporaryFile probe(directory + QStringLiteral(".quillane-write-check-XXXXXX"));
    return probe.open(); // removed again when the probe goes
}

} // namespace

QString installedDataDirectory()
{
    const QString data = QDir::cleanPath(programDirectory() + QStringLiteral("../share/quillane")) + QLatin1Char('/');
    return QFileInfo::exists(data + LayoutFileName) ? data : QString();
}

bool isPortableInstallation()
{
    const QString directory = programDirectory();
    ModeCache &c = cache();
    if (c.directory != directory) {
        c.portable = installedDataDirectory().isEmpty() && acceptsNewFiles(directory);
        c.directory = directory;
    }
    return c.portable;
}
