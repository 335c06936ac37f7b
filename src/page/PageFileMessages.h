#pragma once

#include <QString>

// What the user is told when a label page file cannot be opened. A line break inside a
// message is a single carriage return.
inline QString fileNoLongerExistsMessage(const QString &path)
{
    return QStringLiteral("File ") + path + QStringLiteral(" no longer exists");
}

inline QString unableToOpenMessage(const QString &path)
{
    return QStringLiteral("Unable to open ") + path + QStringLiteral(". Possibly ") + QLatin1Char('\r')
           + QStringLiteral("corrupted, possibly not a File Folder Label file");
}
