#include "platform/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace {
const QByteArray kActivate = "activate";
const QByteArray kOpen = "open ";
// A line longer than this is no message of ours.
constexpr qsizetype kLongestMessage = 64 * 1024;
} // namespace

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

SingleInstance::SingleInstance(QString name, const QString &fileToOpen, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_lock(std::make_unique<QLockFile>(lockPath(m_name)))
{
    // No age limit: a lock is stale only when its owner is gone (QLockFile checks the pid).
    m_lock->setStaleLockTime(0);
    m_first = m_lock->tryLock(0);
    if (!m_first) {
        // The other copy may still be starting up and not yet listening: give it a moment.
        const QByteArray message = fileToOpen.isEmpty()
                                       ? kActivate
                                       : kOpen + QFileInfo(fileToOpen).absoluteFilePath().toUtf8().toPercentEncoding();
        sendToFirstCopy(serverName(m_name), message + '\n');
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

void SingleInstance::setActivationHandler(std::function<void(const QString &)> handler)
{
    m_handler = std::move(handler);
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // The line may come in pieces: it is gathered until its end.
            QByteArray received = socket->property("received").toByteArray() + socket->readAll();
            const qsizetype end = received.indexOf('\n');
            if (end < 0 && received.size() <= kLongestMessage) {
                socket->setProperty("received", received);
                return;
            }
            if (end >= 0)
                handleMessage(received.left(end));
            socket->disconnectFromServer();
        });
    }
}

void SingleInstance::handleMessage(const QByteArray &line)
{
    QString file;
    if (line.startsWith(kOpen))
        file = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(kOpen.size())));
    else if (line != kActivate)
        return; // not ours
    if (m_handler)
        m_handler(file);
}

bool SingleInstance::sendToFirstCopy(const QString &serverName, const QByteArray &message)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 3000) {
        QLocalSocket socket;
        socket.connectToServer(serverName);
        if (socket.waitForConnected(500)) {
            socket.write(message);
            const bool sent = socket.waitForBytesWritten(1000);
            socket.waitForDisconnected(1000);
            return sent;
        }
        QThread::msleep(100);
    }
    return false;
}
