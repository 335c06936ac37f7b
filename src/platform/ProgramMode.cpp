/*
 * Decides whether the program runs portable or installed, and derives the data, preferences and
 * documents folders from that answer. isPortableInstallation works the answer out once per program
 * folder and keeps it in a function-local static, so the write probe runs again only if
 * programDirectory() changes. Every other function asks it first. When portable, they return
 * programDirectory() itself.
 */
#include "platform/ProgramMode.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "platform/Identity.h"

namespace {

// The program folder the cached answer belongs to; while it equals programDirectory(), portable is
// returned without probing again.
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
    // The XXXXXX becomes a unique suffix, and directory is expected to end with "/", so the probe
    // is a hidden file inside the folder; open() succeeds only if the file could really be
    // created.
    QTemporaryFile probe(directory + QStringLiteral(".quillane-write-check-XXXXXX"));
    return probe.open(); // removed again when the probe goes
}

QString withSlash(QString directory)
{
    if (!directory.endsWith(QLatin1Char('/')))
        directory += QLatin1Char('/');
    return directory;
}

} // namespace

QString installedDataDirectory()
{
    // cleanPath folds the "bin/../share" step, e.g. "/opt/x/bin/" gives "/opt/x/share/..."; the
    // layout file's presence decides, not the folder's.
    const QString data = QDir::cleanPath(programDirectory() + QStringLiteral("../share/quillane")) + QLatin1Char('/');
    return QFileInfo::exists(data + LayoutFileName) ? data : QString();
}

bool isPortableInstallation()
{
    const QString directory = programDirectory();
    ModeCache &c = cache();
    if (c.directory != directory) {
        // The prefix test comes first, so an installed tree is never probed for writing.
        c.portable = installedDataDirectory().isEmpty() && acceptsNewFiles(directory);
        c.directory = directory;
    }
    return c.portable;
}

QString dataDirectory()
{
    if (isPortableInstallation())
        return programDirectory();
    const QString installed = installedDataDirectory();
    // Installed only because the folder refuses new files: there is no data folder, so the program
    // folder still serves.
    return installed.isEmpty() ? programDirectory() : installed;
}

QString iniFileName()
{
    const QString name = ApplicationPrefix + QStringLiteral(".ini");
    if (isPortableInstallation())
        return programDirectory() + name;
    // The folder is made when the program first needs it; the file when it is written.
    const QString folder = withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                           + QStringLiteral("quillane/");
    // Runs on every installed call; mkpath does nothing when the folder is already there.
    QDir().mkpath(folder);
    return folder + name;
}

QString documentsDirectory()
{
    if (isPortableInstallation())
        return programDirectory();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back on the home folder when Qt names no documents location or it does not exist; both
    // get the trailing "/".
    return withSlash(!documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath());
}
