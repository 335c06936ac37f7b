#include "platform/Identity.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include "platform/ProgramMode.h"

const QString ApplicationName = QStringLiteral("Quillane for Mailing Labels");
// The version is the build's (the project version in CMakeLists.txt).
const QString ApplicationVersion = QStringLiteral(QUILLANE_VERSION);
const QString ApplicationPrefix = QStringLiteral("QLNML");
const QString PageFileExtension = QStringLiteral("QLN");
const QString PageFileDescription = QStringLiteral("Label Page File");
const QString LayoutFileName = QStringLiteral("QLNML.LLO");

namespace {
QString &overriddenDirectory()
{
    static QString directory;
    return directory;
}
} // namespace

QString programDirectory()
{
    QString directory = overriddenDirectory().isEmpty() ? QCoreApplication::applicationDirPath()
                                                        : overriddenDirectory();
    if (!directory.endsWith(QLatin1Char('/')))
        directory += QLatin1Char('/');
    return directory;
}

namespace {
QString withSlash(QString directory)
{
    if (!directory.endsWith(QLatin1Char('/')))
        directory += QLatin1Char('/');
    return directory;
}
} // namespace

QString dataDirectory()
{
    if (isPortableInstallation())
        return programDirectory();
    const QString installed = installedDataDirectory();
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
    QDir().mkpath(folder);
    return folder + name;
}

QString documentsDirectory()
{
    if (isPortableInstallation())
        return programDirectory();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return withSlash(!documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath());
}

void setProgramDirectory(const QString &path)
{
    overriddenDirectory() = path;
}
