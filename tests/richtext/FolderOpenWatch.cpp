/*
 * Opens a non-blocking inotify instance on construction and watches the folder for open and access
 * events. opened drains every event queued since the last call into a list of names, and the
 * destructor closes the instance, which also drops the watch.
 */
#include "FolderOpenWatch.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

FolderOpenWatch::FolderOpenWatch(const QString &folder)
    : m_descriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    // If inotify_init1 failed, m_watch stays -1 and isWatching reports false.
    if (m_descriptor >= 0)
        m_watch = inotify_add_watch(m_descriptor, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS);
}

FolderOpenWatch::~FolderOpenWatch()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

QStringList FolderOpenWatch::opened()
{
    QStringList names;
    if (m_descriptor < 0)
        return names;
    // Aligned so the buffer can be read as inotify_event records.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        // With IN_NONBLOCK, read returns -1 once no events are queued, which ends the loop.
        const ssize_t length = read(m_descriptor, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // len is 0 for events on the watched folder itself, which are recorded as an empty
            // name.
            names.append(event->len > 0 ? QFile::decodeName(event->name) : QString());
            // Each record is the header followed by len bytes of null-padded name.
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
    return names;
}
