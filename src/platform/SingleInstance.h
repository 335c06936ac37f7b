#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

// One running copy per program file name and desktop session. The first copy holds a lock
// file in the user's runtime folder and listens on a local socket beside it; a later copy
// of the same session finds the lock taken, asks the first copy through the socket to
// bring its window forward (and to open the file it was started with, if any) and ends.
// A lock left behind by a crashed copy is recognised as stale and taken over, with its
// socket.
//
// The runtime folder is $XDG_RUNTIME_DIR, or without it Qt's private stand-in in the
// temporary folder; either is used only when it is a folder of this user that no one else
// may enter (mode 0700), so that no other user can take the socket's name or hear the
// paths sent through it. Without such a folder every copy runs on its own. A session is
// the display the copy shows its windows on: two desktops of one user (a remote session
// beside a local one) share the runtime folder, and each has its own first copy.
//
// What a later copy sends is one line: "activate", or "open " and the file's absolute
// path percent-encoded (so that no path can break the line).
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    // name: the program file's name as started (no folder). fileToOpen: a file this copy
    // was started with, handed to the first copy when there is one (a relative path is
    // taken from this copy's working folder).
    explicit SingleInstance(QString name, const QString &fileToOpen = QString(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this copy holds the lock (the first copy), or runs on its own for want
    // of a private runtime folder. Otherwise the running copy has been asked to come
    // forward.
    bool isFirst() const { return m_first; }

    // Called in the first copy when another copy asked it to come forward, with the
    // absolute path of the file that copy was started with (empty when none).
    void setActivationHandler(std::function<void(const QString &fileToOpen)> handler);

    // The user's private runtime folder, or empty when there is none.
    static QString runtimeFolder();
    // The lock's and the socket's name in it: the program's name, then the session's
    // display ($WAYLAND_DISPLAY, else $DISPLAY without its screen number) when there is
    // one, made safe for a file name. Empty without a runtime folder.
    static QString lockPath(const QString &name);
    static QString socketPath(const QString &name);

private:
    static QString pathInRuntimeFolder(const QString &name, const QString &suffix);
    void listen(const QString &socketPath);
    void acceptConnection();
    void handleMessage(const QByteArray &line);
    static bool sendToFirstCopy(const QString &socketPath, const QByteArray &message);

    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_first = false;
    std::function<void(const QString &)> m_handler;
};
