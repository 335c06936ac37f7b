#include "platform/RecoveryFolder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include "platform/Identity.h"

bool isProgramDirectoryWritable()
{
    const QString probe = programDirectory() + QStringLiteral(".quillane-write-probe-")
                          + QString::number(QRandomGenerator::global()->generate64(), 16);
    QFile file(probe);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    file.close();
    file.remove();
    return true;
}

QString recoveryFolder()
{
    if (isProgramDirectoryWritable())
        return programDirectory() + QStringLiteral("recovery/");
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // XDG: a relative path is invalid and is ignored.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state) + QStringLiteral("/quillane/recovery/");
}
