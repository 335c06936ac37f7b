#include "platform/Identity.h"

#include <QCoreApplication>

const QString GlobalApplicationName = QStringLiteral("Quillane for Mailing Labels");
// The version is the build's (the project version in CMakeLists.txt).
const QString GlobalVersion = QStringLiteral(QUILLANE_VERSION);
const QString GlobalApplicationPrefix = QStringLiteral("QLNML");
const QString GlobalFileExtension = QStringLiteral("QLN");
const QString GlobalFileDescription = QStringLiteral("Label Page File");
const QString GlobalLayoutFileName = QStringLiteral("QLNML.LLO");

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

void setProgramDirectory(const QString &path)
{
    overriddenDirectory() = path;
}
