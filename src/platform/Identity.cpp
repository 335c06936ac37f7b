#include "platform/Identity.h"

#include <QCoreApplication>

const QString GlobalApplicationName = QStringLiteral("Quillane for Mailing Labels");
const QString GlobalVersion = QStringLiteral("2.8b");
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

QString iniFileName()
{
    return programDirectory() + GlobalApplicationPrefix + QStringLiteral(".ini");
}

void setProgramDirectory(const QString &path)
{
    overriddenDirectory() = path;
}
