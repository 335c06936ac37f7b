#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

// One running copy per program file name. The first copy holds a lock file in the
// user's runtime folder and listens on a local socket; a later copy finds the lock
// taken, asks the first copy through the socket to bring its window forward and ends.
// A lock left behind by a crashed copy is recognised as stale and taken over.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    // name: the program file's name as started (no folder).
    explicit SingleInstance(QString name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this copy holds the lock (the first copy). Otherwise the running copy
    // has been asked to come forward.
    bool isFirst() const { return m_first; }

    // Called in the first copy when another copy asked it to come forward.
    void setActivationHandler(std::function<void()> handler);

    static QString lockPath(const QString &name);
    static QString serverName(const QString &name);

private:
    void acceptConnection();
    static bool askFirstCopyToActivate(const QString &serverName);

    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_first = false;
    std::function<void()> m_handler;
};
