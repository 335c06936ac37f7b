#include "page/PageRecovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <algorithm>

#include "platform/QuillaneError.h"
#include "page/FilerReader.h"
#include "page/LabelPage.h"
#include "page/LabelPageFile.h"

namespace {

const QString CopySuffix = QStringLiteral(".QLN");

QString newSessionName()
{
    return QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, QLatin1Char('0'));
}

// The start of a copy's file name: the page file's name, so that the folder reads well.
QString nameStem(const QString &owner)
{
    if (owner.isEmpty())
        return QStringLiteral("untitled");
    QString stem;
    for (const QChar c : QFileInfo(owner).completeBaseName()) {
        if (stem.size() >= 40)
            break;
        stem += c.isLetterOrNumber() && c.unicode() < 128 ? c : QChar(u'_');
    }
    return stem.isEmpty() ? QStringLiteral("page") : stem;
}

} // namespace

PageRecovery::PageRecovery(const LabelPage &page, QString folder, QObject *parent)
    : QObject(parent)
    , m_page(page)
    , m_folder(std::move(folder))
    , m_session(newSessionName())
{
    if (!m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
    m_clock.start();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PageRecovery::onTimeout);
}

// A copy stays when the program ends without discarding it (a crash ends it the same way):
// the lock goes, so the next start offers the copy.
PageRecovery::~PageRecovery() = default;

void PageRecovery::setDocument(std::function<bool()> isModified, std::function<QString()> fileName)
{
    m_isModified = std::move(isModified);
    m_fileName = std::move(fileName);
}

void PageRecovery::setDelays(int quietMs, int longestMs)
{
    m_quietDelay = std::max(0, quietMs);
    m_longestDelay = std::max(m_quietDelay, longestMs);
}

void PageRecovery::startPending()
{
    m_pending = true;
    m_firstPending = m_lastChange;
    m_timer.start(m_quietDelay);
}

void PageRecovery::onTimeout()
{
    // Changes since the timer started only moved m_lastChange: the copy waits for a quiet
    // moment, but no longer than the longest delay.
    const qint64 now = m_clock.elapsed();
    const qint64 due = std::min(m_lastChange + m_quietDelay, m_firstPending + m_longestDelay);
    if (now < due) {
        m_timer.start(int(due - now));
        return;
    }
    m_pending = false;
    update();
}

QString PageRecovery::copyPathFor(const QString &owner) const
{
    return m_folder + nameStem(owner) + QLatin1Char('-') + m_session + CopySuffix;
}

bool PageRecovery::takeSessionLock()
{
    if (m_lock)
        return true;
    if (!QDir().mkpath(m_folder))
        return false;
    auto lock = std::make_unique<QLockFile>(m_folder + m_session + QStringLiteral(".lock"));
    lock->setStaleLockTime(0); // stale only when its process is gone
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    return true;
}

bool PageRecovery::update()
{
    if (!m_isModified || !m_isModified()) {
        removeCopy();
        return true;
    }
    const QString owner = m_fileName ? m_fileName() : QString();
    const QString path = copyPathFor(owner);
    try {
        if (!takeSessionLock())
            throw QuillaneError(QStringLiteral("Cannot create file ") + path);
        const RecoveryInfo info{owner, QDateTime::currentDateTimeUtc(), m_session};
        LabelPageFile::saveBytes(path, RecoveryFile::write(m_page.writeBytes(), info));
    } catch (const QuillaneError &) {
        const bool firstFailure = !m_failing;
        m_failing = true;
        if (firstFailure)
            Q_EMIT writeFailed(QStringLiteral("The recovery copy of the page could not be written in ") + m_folder
                               + QStringLiteral(".\rUntil it can, save the page to keep its changes."));
        return false;
    }
    m_failing = false;
    if (!m_copyPath.isEmpty() && m_copyPath != path)
        QFile::remove(m_copyPath); // the page's file changed (Save As failed part-way, a recovery)
    m_copyPath = path;
    return true;
}

void PageRecovery::discard()
{
    m_timer.stop();
    m_pending = false;
    removeCopy();
}

void PageRecovery::removeCopy()
{
    if (m_copyPath.isEmpty())
        return;
    QFile::remove(m_copyPath);
    m_copyPath.clear();
}

bool PageRecovery::isSessionRunning(const QString &session) const
{
    if (session == m_session)
        return true;
    if (!RecoveryFile::isSessionName(session))
        return false;
    QLockFile lock(m_folder + session + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (lock.tryLock(0)) {
        lock.unlock(); // its program is gone: so is the lock
        return false;
    }
    // Held, or it cannot be told: the copies are left alone.
    return true;
}

std::vector<RecoveryCopy> PageRecovery::findOrphans(QStringList *damaged)
{
    std::vector<RecoveryCopy> found;
    const QDir folder(m_folder);
    const QStringList names = folder.entryList({QString(QLatin1Char('*') + CopySuffix)}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const QString path = m_folder + name;
        // The session is the file name's last part: a running program's copies are not
        // even read (they may be replaced while we look).
        const QString stem = name.chopped(CopySuffix.size());
        const QString session = stem.mid(stem.lastIndexOf(QLatin1Char('-')) + 1);
        if (RecoveryFile::isSessionName(session) && isSessionRunning(session))
            continue;
        std::optional<RecoveryFile::Parts> parts;
        try {
            parts = RecoveryFile::read(FilerReader::readFileBytes(path));
            if (parts)
                LabelPageFile::read(parts->page);
        } catch (const QuillaneError &) {
            parts.reset();
        }
        if (parts && parts->info.session != session && isSessionRunning(parts->info.session))
            continue; // taken over by a running program that could not yet write it anew
        if (!parts) {
            const QString aside = path + QStringLiteral(".damaged");
            QFile::remove(aside);
            if (QFile::rename(path, aside) && damaged)
                damaged->append(aside);
            continue;
        }
        const QFileInfo ownerFile(parts->info.owner);
        if (!parts->info.owner.isEmpty() && ownerFile.exists()
            && ownerFile.lastModified().toUTC() >= parts->info.written) {
            QFile::remove(path); // saved after the copy was made
            continue;
        }
        found.push_back(RecoveryCopy{path, parts->info});
    }
    // What a write cut short by the end of its program left: the safe writer's temporary
    // files ("<copy>.QLN.<random>"), never put in place.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
        const qsizetype end = name.lastIndexOf(CopySuffix + QLatin1Char('.'));
        if (end < 0 || name.endsWith(QStringLiteral(".damaged")))
            continue;
        const QString stem = name.left(end);
        const QString session = stem.mid(stem.lastIndexOf(QLatin1Char('-')) + 1);
        if (RecoveryFile::isSessionName(session) && !isSessionRunning(session))
            QFile::remove(m_folder + name);
    }
    // Locks of programs that ended before they wrote a copy.
    for (const QString &name : folder.entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden)) {
        const QString session = name.chopped(5);
        if (RecoveryFile::isSessionName(session))
            isSessionRunning(session); // takes a stale lock away
    }
    std::stable_sort(found.begin(), found.end(), [](const RecoveryCopy &a, const RecoveryCopy &b) {
        return a.info.written > b.info.written;
    });
    return found;
}

QByteArray PageRecovery::readPage(const RecoveryCopy &copy)
{
    const std::optional<RecoveryFile::Parts> parts = RecoveryFile::read(FilerReader::readFileBytes(copy.path));
    if (!parts)
        throw QuillaneError(QStringLiteral("Unable to open ") + copy.path);
    return parts->page;
}

void PageRecovery::adopt(const RecoveryCopy &copy)
{
    const QString path = copyPathFor(m_fileName ? m_fileName() : QString());
    if (path != copy.path) {
        if (!m_copyPath.isEmpty() && m_copyPath != path)
            QFile::remove(m_copyPath);
        QFile::remove(path);
        // A rename needs no room on the disk: the copy is this session's even when the
        // new copy below cannot be written.
        if (QFile::rename(copy.path, path))
            m_copyPath = path;
    }
    takeSessionLock();
    update();
}
