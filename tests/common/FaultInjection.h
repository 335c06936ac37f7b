#pragma once

#include <QString>

#include <functional>

// Ways to make a save fail part-way, for tests that prove the previous file survives.
// Each works for root as well, whom file permissions do not stop.

// Lowers this process's file size limit (RLIMIT_FSIZE), the way a full disk stops a
// write: with SIGXFSZ ignored, a write past the limit fails with EFBIG. The limit and
// the signal's handling come back on destruction.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(qint64 bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit &) = delete;
    ScopedFileSizeLimit &operator=(const ScopedFileSizeLimit &) = delete;
    bool active() const { return m_active; }

private:
    bool m_active = false;
    unsigned long long m_softLimit = 0;
    void (*m_previousHandler)(int) = nullptr;
};

// Makes a folder refuse new files: read-only permissions for an ordinary user, the
// immutable attribute for root. Files already in it stay writable. Active() is false
// when neither could be had (the caller then skips). Undone on destruction.
class ScopedReadOnlyFolder
{
public:
    explicit ScopedReadOnlyFolder(QString path);
    ~ScopedReadOnlyFolder();
    ScopedReadOnlyFolder(const ScopedReadOnlyFolder &) = delete;
    ScopedReadOnlyFolder &operator=(const ScopedReadOnlyFolder &) = delete;
    bool active() const { return m_active; }

private:
    bool setImmutable(bool on);
    QString m_path;
    bool m_immutable = false;
    bool m_chmodded = false;
    bool m_active = false;
};

// Runs work in a child process that is killed (SIGKILL) the moment it writes byte
// number killAtByte + 1 of any file: a program killed in the middle of writing. True
// when the child died that way; false when work finished or failed first.
bool runKilledDuringWrite(qint64 killAtByte, const std::function<void()> &work);

// Names of the files in a folder, hidden ones included.
QStringList filesIn(const QString &folder);
