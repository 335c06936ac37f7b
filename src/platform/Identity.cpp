/*
 * Defines the product's identity constants and the program folder. The folder is the application's
 * own unless a test set another, and the result always ends with a slash.
 */
#include "platform/Identity.h"

#include <QCoreApplication>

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
    // Empty means no override. A function-local static is built on first use, so it is ready
    // whatever order other statics start in.
    static QString directory;
    return directory;
}
} // namespace

QString programDirectory()
{
    QString directory = overriddenDirectory().isEmpty() ? QCoreApplication::applicationDirPath()
                                                        : overriddenDirectory();
    // Callers add file names straight on: "C:/Q" becomes "C:/Q/", and "C:/Q/" is left as it is.
    if (!directory.endsWith(QLatin1Char('/')))
        directory += QLatin1Char('/');
    return directory;
}

void setProgramDirectory(const QString &path)
{
    overriddenDirectory() = path;
}
