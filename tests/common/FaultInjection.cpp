/*
 * Test helpers that make file operations fail on Linux. They provide a scoped cap on file size, a
 * scoped read-only folder, a forked run that dies at a chosen byte of writing, and a name-sorted
 * listing of a folder's files. The two scoped types change process or folder state in their
 * constructors and put it back in their destructors, so they must outlive the code under test.
 */
#include "common/FaultInjection.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Tries to create a file to see whether the folder really refuses writes. A probe that does get
// created is removed again.
bool canCreateFileIn(const QString &folder)
{
    QFile probe(folder + QStringLiteral("/.probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

void killSelf(int)
{
    ::kill(::getpid(), SIGKILL);
}

} // namespace

ScopedFileSizeLimit::ScopedFileSizeLimit(qint64 bytes)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_softLimit = limit.rlim_cur;
    // Ignoring SIGXFSZ makes a write past the cap fail with an error instead of ending the
    // process.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes. If bytes exceeds the hard limit, setrlimit fails and the
    // previous handler is restored.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    m_active = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    if (!m_active)
        std::signal(SIGXFSZ, m_previousHandler);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    if (!m_active)
        return;
    rlimit limit{};
    // The current limit is read again so that the hard limit is kept while the soft limit is
    // restored.
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = static_cast<rlim_t>(m_softLimit);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::signal(SIGXFSZ, m_previousHandler);
}

ScopedReadOnlyFolder::ScopedReadOnlyFolder(QString path)
    : m_path(std::move(path))
{
    // Root ignores permission bits, so as root the immutable flag is used instead. Other users
    // drop write permission.
    if (::geteuid() == 0) {
        m_immutable = setImmutable(true);
    } else {
        m_chmodded = QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    // The helper counts as active only if a write probe actually fails.
    m_active = (m_immutable || m_chmodded) && !canCreateFileIn(m_path);
}

ScopedReadOnlyFolder::~ScopedReadOnlyFolder()
{
    if (m_immutable)
        setImmutable(false);
    if (m_chmodded)
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool ScopedReadOnlyFolder::setImmutable(bool on)
{
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

bool runKilledDuringWrite(qint64 killAtByte, const std::function<void()> &work)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    // The child caps its file size and turns SIGXFSZ into SIGKILL, so reaching killAtByte ends it
    // at once, like a crash. Exceptions are swallowed, and _exit skips cleanup so the child never
    // returns into the test.
    if (child == 0) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(killAtByte);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        struct sigaction action{};
        action.sa_handler = killSelf;
        ::sigaction(SIGXFSZ, &action, nullptr);
        try {
            work();
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    // waitpid is retried whenever a signal interrupts it.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The result is true only if the child died by SIGKILL. It is false when the fork fails or
    // when the work finished below the limit.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

QStringList filesIn(const QString &folder)
{
    // Hidden and system entries are listed too, sorted by name, so leftover dot files show up.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}
