#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "page/RecoveryFile.h"

class LabelPage;
class QLockFile;

// A recovery copy left behind by a copy of the program that is no longer running.
struct RecoveryCopy
{
    QString path; // the copy's file
    RecoveryInfo info;
};

// Keeps a recovery copy of a page with unsaved changes in the recovery folder, so that a
// crash, a kill or a power cut loses at most the last few seconds of work.
//
// Every change of the page is noted (noteChange: a clock reading, nothing more, so typing
// costs what it did); a timer writes the copy QuietDelay after the last change, and at the
// latest LongestDelay after the first change not yet in a copy while changes go on. The copy
// is written through the same safe writer as Save (a temporary file put in place whole), so
// it is always the previous copy or the new one, never a part of either. A page without
// unsaved changes has no copy: discard removes it.
//
// Each running copy of the program is a session with a name of its own; its copies carry
// the name in the file name and the trailer, and while it runs it holds a lock file
// "<session>.lock" in the folder (QLockFile, like the single-instance lock: stale once its
// process is gone). Copies whose session still holds its lock belong to a running program
// and are left alone, so that two programs never take or remove each other's copies.
class PageRecovery final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageRecovery)

public:
    static constexpr int QuietDelay = 5000;    // ms after the last change
    static constexpr int LongestDelay = 30000; // ms at most from a change to its copy

    // folder: where the copies go, ending with "/" (made when the first copy is written).
    PageRecovery(const LabelPage &page, QString folder, QObject *parent = nullptr);
    ~PageRecovery() override;

    // What the copies belong to: whether the page has unsaved changes, and its page file
    // (empty for an untitled page). Asked when a copy is due.
    void setDocument(std::function<bool()> isModified, std::function<QString()> fileName);
    void setDelays(int quietMs, int longestMs);
    int quietDelay() const { return m_quietDelay; }
    int longestDelay() const { return m_longestDelay; }

    // The page changed. Cheap enough for every keystroke: it reads the clock and, for the
    // first change after a copy, starts the timer.
    void noteChange()
    {
        m_lastChange = m_clock.elapsed();
        if (!m_pending)
            startPending();
    }
    // A copy is due (its timer runs).
    bool isPending() const { return m_pending; }
    // Writes the copy now when the page has unsaved changes, removes it otherwise. False
    // when the copy could not be written (writeFailed is raised for the first failure
    // after a success).
    bool update();
    // The changes were saved or given up: the copy goes and no copy is due.
    void discard();

    const QString &folder() const { return m_folder; }
    const QString &session() const { return m_session; }
    // The copy this session wrote last; empty while there is none.
    const QString &copyPath() const { return m_copyPath; }
    // The name this session's copy of a page of that file gets.
    QString copyPathFor(const QString &owner) const;

    // The copies in the folder that no running program owns and that are newer than the
    // file they belong to, newest first. Copies older than their file (the file was saved
    // after them) are removed; damaged ones are renamed to "<name>.damaged", kept for the
    // user, and their new names added to damaged.
    std::vector<RecoveryCopy> findOrphans(QStringList *damaged = nullptr);
    // The page file part of a copy; throws QuillaneError when it cannot be read.
    static QByteArray readPage(const RecoveryCopy &copy);
    // The page shown now comes from that copy: it becomes this session's copy (renamed,
    // then written anew), and the copy this session had goes.
    void adopt(const RecoveryCopy &copy);
    // Whether the program that wrote copies under that session name still runs.
    bool isSessionRunning(const QString &session) const;

Q_SIGNALS:
    // A copy could not be written; the previous copy, if any, is unchanged.
    void writeFailed(const QString &message);

private:
    void startPending();
    void onTimeout();
    bool takeSessionLock();
    void removeCopy();

    const LabelPage &m_page;
    QString m_folder;
    QString m_session;
    std::unique_ptr<QLockFile> m_lock;
    std::function<bool()> m_isModified;
    std::function<QString()> m_fileName;
    QString m_copyPath;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastChange = 0;
    qint64 m_firstPending = 0;
    bool m_pending = false;
    bool m_failing = false; // the last write failed (and was reported)
    int m_quietDelay = QuietDelay;
    int m_longestDelay = LongestDelay;
};
