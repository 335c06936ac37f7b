/*
 * Builds the recovery folder from the installation mode and XDG_STATE_HOME.
 */
#include "platform/RecoveryFolder.h"

#include <QDir>

#include "platform/Identity.h"
#include "platform/ProgramMode.h"

QString recoveryFolder()
{
    if (isPortableInstallation())
        return programDirectory() + QStringLiteral("recovery/");
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // XDG: a relative path is invalid and is ignored.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    // cleanPath drops a trailing slash ("/s/" becomes "/s"), so the separator is added back.
    return QDir::cleanPath(state) + QStringLiteral("/quillane/recovery/");
}
