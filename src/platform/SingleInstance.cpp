#include "platform/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace {
const QByteArray kActivate = "activate\n";
}

QString SingleInstance::lockPath(const QString &name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1Char('/') + name + QStringLiteral(".lock");
}

QString SingleInstance::serverName(const QString &name)
{
    return name + QLatin1Char('-') + QString::number(getuid());
}

SingleInstance::SingleInstance(QString name, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_lock(std::make_unique<QLockFile>(lockPath(m_name)))
{
    // No age limit: a lock is stale only when its owner is gone (QLockFile checks the pid).
    m_lock->setStaleLockTime(0);
    m_first = m_lock->tryLock(0);
    if (!m_first) {
        // The other copy may still be starting up and not yet listening: give it a moment.
        askFirstCopyToActivate(serverName(m_name));
        return;
    }
    m_server = new QLocalServer(this);
    QLocalServer::removeServer(serverName(m_name));
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server->listen(serverName(m_name)))
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    if (m_first)
        m_lock->unlock();
}

void SingleInstance::setActivationHandler(std::function<void()> handler)
{
    m_handler = std::move(handler);
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains("activate") && m_handler)
                m_handler();
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstance::askFirstCopyToActivate(const QString &serverName)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 3000) {
        QLocalSocket socket;
        socket.connectToServer(serverName);
        if (socket.waitForConnected(500)) {
            socket.write(kActivate);
            const bool sent = socket.waitForBytesWritten(1000);
            socket.waitForDisconnected(1000);
            return sent;
        }
        QThread::msleep(100);
    }
    return false;
}
