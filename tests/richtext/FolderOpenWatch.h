#pragma once

#include <QString>
#include <QStringList>

// Watches a folder for files being opened (inotify): proof that reading something did not
// open a file it named.
class FolderOpenWatch
{
public:
    explicit FolderOpenWatch(const QString &folder);
    ~FolderOpenWatch();
    FolderOpenWatch(const FolderOpenWatch &) = delete;
    FolderOpenWatch &operator=(const FolderOpenWatch &) = delete;

    bool isWatching() const { return m_watch >= 0; }
    // The names of the files opened or read since the last call.
    QStringList opened();

private:
    int m_descriptor = -1;
    int m_watch = -1;
};
