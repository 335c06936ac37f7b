#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

// One running copy per program file name. The first copy holds a lock file in the
// user's runtime folder and listens on a local socket; a later copy finds the lock
// taken, asks the first copy through the socket to bring its window forward (and to open
// the file it was started with, if any) and ends. A lock left behind by a crashed copy is
// recognised as stale and taken over.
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

    // True when this copy holds the lock (the first copy). Otherwise the running copy
    // has been asked to come forward.
    bool isFirst() const { return m_first; }

    // Called in the first copy when another copy asked it to come forward, with the
    // absolute path of the file that copy was started with (empty when none).
    void setActivationHandler(std::function<void(const QString &fileToOpen)> handler);

    static QString lockPath(const QString &name);
    static QString serverName(const QString &name);

private:
    void acceptConnection();
    void handleMessage(const QByteArray &line);
    static bool sendToFirstCopy(const QString &serverName, const QByteArray &message);

    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_first = false;
    std::function<void(const QString &)> m_handler;
};
