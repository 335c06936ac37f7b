#include "platform/Identity.h"

#include <QCoreApplication>

const QString GlobalApplicationName = QStringLiteral("Quillane for Mailing Labels");
const QString GlobalVersion = QStringLiteral("2.8b");
const QString GlobalApplicationPrefix = QStringLiteral("QLNML");
const QString GlobalFileExtension = QStringLiteral("QLN");
const QString GlobalFileDescription = QStringLiteral("Label Page File");
const QString GlobalLayoutFileName = QStringLiteral("QLNML.LLO");

namespace {
QString &OverriddenDirectory()
{
    static QString directory;
    return directory;
}
} // namespace

QString ProgramDirectory()
{
    QString directory = OverriddenDirectory().isEmpty() ? QCoreApplication::applicationDirPath()
                                                        : OverriddenDirectory();
    if (!directory.endsWith(QLatin1Char('/')))
        directory += QLatin1Char('/');
    return directory;
}

QString IniFileName()
{
    return ProgramDirectory() + GlobalApplicationPrefix + QStringLiteral(".ini");
}

void SetProgramDirectory(const QString &path)
{
    OverriddenDirectory() = path;
}
