#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray ActivateMessage = "activate";
const QByteArray OpenMessage = "open ";
// A line longer than this is no message of ours.
constexpr qsizetype LongestMessage = 64 * 1024;
// A display name longer than this is replaced by a digest of it, so that the socket's
// path stays within the 108 bytes a local socket's address holds.
constexpr qsizetype LongestDisplayName = 40;

// The display this copy's windows go to, as a part of a file name: "wayland-0", ":0"
// (":0.1" is the same display), "localhost:10". Empty without a display.
QString sessionDisplay()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) {
        display = qEnvironmentVariable("DISPLAY");
        static const QRegularExpression screen(QStringLiteral("(:\\d+)\\.\\d+$"));
        display.replace(screen, QStringLiteral("\\1"));
    }
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._:-]"));
    display.replace(unsafe, QStringLiteral("_"));
    if (display.size() > LongestDisplayName)
        display = QString::fromLatin1(QCryptographicHash::hash(display.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    return display;
}
} // namespace

QString SingleInstance::runtimeFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return {};
    // Checked here as well as by Qt: the folder itself, not where a link points, must be
    // this user's and closed to everyone else.
    struct stat info = {};
    if (lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || info.st_uid != geteuid() || (info.st_mode & 077) != 0)
        return {};
    return folder;
}

QString SingleInstance::pathInRuntimeFolder(const QString &name, const QString &suffix)
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return {};
    QString path = folder + QLatin1Char('/') + name;
    const QString display = sessionDisplay();
    if (!display.isEmpty())
        path += QLatin1Char('@') + display;
    return path + suffix;
}

QString SingleInstance::lockPath(const QString &name)
{
    return pathInRuntimeFolder(name, QStringLiteral(".lock"));
}

QString SingleInstance::socketPath(const QString &name)
{
    return pathInRuntimeFolder(name, QStringLiteral(".socket"));
}

SingleInstance::SingleInstance(QString name, const QString &fileToOpen, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
{
    const QString lock = lockPath(m_name);
    if (lock.isEmpty()) {
        qWarning("%s: no private runtime folder (XDG_RUNTIME_DIR): this copy runs on its own", qPrintable(m_name));
        m_first = true;
        return;
    }
    m_lock = std::make_unique<QLockFile>(lock);
    // No age limit: a lock is stale only when its owner is gone (QLockFile checks the pid).
    m_lock->setStaleLockTime(0);
    m_first = m_lock->tryLock(0);
    if (!m_first) {
        // The other copy may still be starting up and not yet listening: give it a moment.
        const QByteArray message = fileToOpen.isEmpty()
                                       ? ActivateMessage
                                       : OpenMessage + QFileInfo(fileToOpen).absoluteFilePath().toUtf8().toPercentEncoding();
        sendToFirstCopy(socketPath(m_name), message + '\n');
        return;
    }
    listen(socketPath(m_name));
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    if (m_lock && m_first)
        m_lock->unlock();
}

void SingleInstance::setActivationHandler(std::function<void(const QString &)> handler)
{
    m_handler = std::move(handler);
}

void SingleInstance::listen(const QString &socketPath)
{
    m_server = new QLocalServer(this);
    // Only the copy holding the lock listens here, so a socket found in its place was
    // left by a copy that has gone.
    QLocalServer::removeServer(socketPath);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath)) {
        qWarning("%s: later copies cannot reach this one: %s: %s", qPrintable(m_name), qPrintable(socketPath),
                 qPrintable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // The line may come in pieces: it is gathered until its end.
            QByteArray received = socket->property("received").toByteArray() + socket->readAll();
            const qsizetype end = received.indexOf('\n');
            if (end < 0 && received.size() <= LongestMessage) {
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
    if (line.startsWith(OpenMessage))
        file = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(OpenMessage.size())));
    else if (line != ActivateMessage)
        return; // not ours
    if (m_handler)
        m_handler(file);
}

bool SingleInstance::sendToFirstCopy(const QString &socketPath, const QByteArray &message)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 3000) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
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
