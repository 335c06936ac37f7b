// The real program, typing into its labels, killed with SIGKILL at random moments: before
// its first recovery copy, while a copy is being written and between copies. After each
// kill the copy it left is a whole page file holding every key typed more than the
// recovery delay before the kill, and a new start of the window recovers exactly that.
// Some runs have a full disk (a file size limit in the program's process): the program
// says so once and the copy written before, and the saved page, stay as they were.
//
// QUILLANE_KILLS sets the number of kills (50 by default, 15 in the sanitizer build;
// scripts/recovery-kills.sh runs 500).
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

#include "app/MainWindow.h"
#include "app/ScriptedTyping.h"
#include "layoutdialogs/LayoutChooser.h"
#include "common/TestSupport.h"
#include "platform/Identity.h"
#include "richtext/RichText.h"
#include "page/LabelPage.h"
#include "page/LabelPageFile.h"
#include "page/PageRecovery.h"
#include "page/RecoveryFile.h"

namespace {

// The program's recovery delays in these runs (ms): a copy a quiet 60 ms after the last
// key, and at the latest 250 ms after the first key not yet copied, as the keys come
// every 4 ms and are never quiet. Every key older than the longest delay, a grace for the
// timer's lateness, and the longest time the program could not type (a busy machine that
// did not run it, a copy being written when it was killed) must be in the copy.
constexpr int QuietDelay = 60;
constexpr int LongestDelay = 250;
#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizers every start takes several times as long: fewer kills keep the run
// within a minute there, while the normal build makes the 50.
constexpr int Grace = 500;
constexpr int DefaultKills = 15;
#else
constexpr int Grace = 150;
constexpr int DefaultKills = 50;
#endif
constexpr int KeyInterval = 4;
// A full disk in a run: the program's files may not grow beyond the saved page and this.
constexpr qint64 FullDiskRoom = 2500; // the first copy or two fit

enum class Moment { Random, DuringWrite, DiskFull };

struct Typed
{
    qint64 time = 0; // monotonic ms
    qsizetype keys = 0;
};

struct RunLog
{
    std::vector<Typed> keys;
    QStringList messages;
};

RunLog parseLog(const QByteArray &bytes)
{
    RunLog log;
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.startsWith("message "))
            log.messages.append(QString::fromUtf8(line.mid(8)));
        else if (const qsizetype blank = line.indexOf(' '); blank > 0)
            log.keys.push_back(Typed{line.left(blank).toLongLong(), line.mid(blank + 1).toLongLong()});
    }
    return log;
}

QStringList labelsOf(const std::vector<RichText> &cells)
{
    QStringList labels;
    for (const RichText &cell : cells)
        labels.append(cell.plainText());
    while (!labels.isEmpty() && labels.constLast().isEmpty())
        labels.removeLast();
    return labels;
}

QStringList labelsOf(const LabelPage &page)
{
    std::vector<RichText> cells;
    for (int k = 1; k <= page.labelsPerPage(); ++k)
        cells.push_back(*page.cellText(k));
    return labelsOf(cells);
}

// The number of keys of the script a page's labels hold; -1 when they are no prefix of it.
qsizetype keysHeld(const QStringList &labels, qsizetype mostKeys)
{
    for (qsizetype keys = mostKeys; keys >= 0; --keys) {
        if (ScriptedTyping::labelsAfter(keys) == labels)
            return keys;
    }
    return -1;
}

// Whether the process has a file of the recovery folder open other than its lock: a copy
// being written.
bool isWritingCopy(qint64 pid, const QString &folder)
{
    QDirIterator fds(QStringLiteral("/proc/%1/fd").arg(pid), QDir::Files | QDir::System);
    while (fds.hasNext()) {
        const QString target = QFileInfo(fds.next()).symLinkTarget();
        if (target.startsWith(folder) && !target.endsWith(QStringLiteral(".lock")))
            return true;
    }
    return false;
}

class RecoveryKills : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_program = m_dir.filePath(QStringLiteral("quillane"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLANE_PATH), m_program));
        QFile::setPermissions(m_program, QFile::permissions(m_program) | QFileDevice::ExeOwner);
        ASSERT_TRUE(QFile::copy(QStringLiteral(LAYOUT_FILE), m_dir.filePath(LayoutFileName)));
        for (const char *name : {"runtime", "state", "config"})
            ASSERT_TRUE(QDir(m_dir.path()).mkdir(QString::fromLatin1(name)));
        QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner
                                                                            | QFileDevice::WriteOwner
                                                                            | QFileDevice::ExeOwner);
        setProgramDirectory(m_dir.path());
        m_prompts.reset();
        // The page the program reopens at each start: 30 empty labels, saved, and the
        // program's recent page.
        {
            MainWindow form;
            form.show();
            QApplication::processEvents();
            QApplication::processEvents();
            m_prompts.dialogAnswers.push_back([](QDialog &dialog) {
                auto *chooser = qobject_cast<LayoutChooser *>(&dialog);
                if (!chooser)
                    return int(QDialog::Rejected);
                chooser->setCurrentRow(0);
                return int(QDialog::Accepted);
            });
            form.newPage();
            m_prompts.saveAnswers = {pageFile()};
            form.savePageAs();
            ASSERT_FALSE(form.isModified());
            form.close();
        }
        m_savedPage = readFileBytes(pageFile());
        ASSERT_FALSE(m_savedPage.isEmpty());
        m_prompts.reset();
    }
    void TearDown() override
    {
        setProgramDirectory(QString());
        m_prompts.reset();
    }

    QString pageFile() const { return m_dir.filePath(QStringLiteral("ADDRESS.QLN")); }
    QString recoveryFolder() const { return m_dir.filePath(QStringLiteral("recovery")) + QLatin1Char('/'); }
    QStringList copies() const { return QDir(recoveryFolder()).entryList({QStringLiteral("*.QLN")}, QDir::Files); }

    void startProgram(QProcess &process, bool diskFull)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), m_dir.filePath(QStringLiteral("state")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QUILLANE_RECOVERY_DELAYS"),
                           QStringLiteral("%1,%2").arg(QuietDelay).arg(LongestDelay));
        environment.insert(QStringLiteral("QUILLANE_TYPING_LOG"), QStringLiteral("-"));
        environment.insert(QStringLiteral("QUILLANE_TYPING_INTERVAL"), QString::number(KeyInterval));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardErrorFile(QProcess::nullDevice());
        const rlim_t limit = rlim_t(m_savedPage.size() + FullDiskRoom);
        if (diskFull) {
            process.setChildProcessModifier([limit] {
                // A write past the limit fails with EFBIG instead of ending the process.
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit size{limit, limit};
                setrlimit(RLIMIT_FSIZE, &size);
            });
        }
        process.start(m_program, {});
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    struct Kill
    {
        qint64 time = 0;      // monotonic ms
        bool writing = false; // a copy was being written
    };

    // Runs the program until the moment comes and kills it. During a write: the write
    // after `writesBefore` others; otherwise `randomDelay` ms after the first key.
    Kill killAtMoment(QProcess &process, Moment moment, int randomDelay, int writesBefore)
    {
        QElapsedTimer waited;
        waited.start();
        bool writing = false;
        if (moment == Moment::DuringWrite) {
            int writes = 0;
            bool wasWriting = false;
            while (waited.elapsed() < 20 * LongestDelay + 5000 && process.state() == QProcess::Running) {
                writing = isWritingCopy(process.processId(), recoveryFolder());
                if (writing && !wasWriting && writes++ == writesBefore)
                    break;
                wasWriting = writing;
                writing = false;
            }
        } else if (moment == Moment::DiskFull) {
            // Killed a while after the program said a copy failed, however slowly it runs
            // (a sanitizer build may take longer than the delay to write at all); the
            // output is only looked at here, the log reads it whole afterwards.
            while (waited.elapsed() < 20000 && process.state() == QProcess::Running
                   && !process.peek(process.bytesAvailable()).contains("message "))
                process.waitForReadyRead(10);
            QTest::qSleep(randomDelay);
        } else {
            while (waited.elapsed() < 10000 && process.state() == QProcess::Running && !process.bytesAvailable())
                process.waitForReadyRead(5);
            QTest::qSleep(randomDelay);
        }
        const qint64 killedAt = ScriptedTyping::monotonicMilliseconds();
        ::kill(pid_t(process.processId()), SIGKILL);
        process.waitForFinished(10000);
        return Kill{killedAt, writing};
    }

    QTemporaryDir m_dir;
    QString m_program;
    QByteArray m_savedPage;
    ScriptedPrompts &m_prompts = ScriptedPrompts::instance();
};

TEST_F(RecoveryKills, EveryKillLeavesAWholeCopyWithTheKeysOlderThanTheDelay)
{
    const int kills = qEnvironmentVariableIsSet("QUILLANE_KILLS") ? qEnvironmentVariableIntValue("QUILLANE_KILLS")
                                                                    : DefaultKills;
    QRandomGenerator random(20261213);
    int duringWrite = 0, beforeFirstCopy = 0, fullDiskMessages = 0, fullDiskRuns = 0, restarts = 0;
    for (int run = 0; run < kills; ++run) {
        const Moment moment = run % 5 == 4 ? Moment::DiskFull : run % 3 == 1 ? Moment::DuringWrite : Moment::Random;
        // With the disk full, counted from the message of the failed copy.
        const int randomDelay = int(random.bounded(2 * LongestDelay));
        SCOPED_TRACE(QStringLiteral("run %1, %2, %3 ms")
                         .arg(run)
                         .arg(moment == Moment::DiskFull ? QStringLiteral("disk full")
                              : moment == Moment::DuringWrite ? QStringLiteral("during a write")
                                                              : QStringLiteral("random"))
                         .arg(randomDelay)
                         .toStdString());
        QProcess process;
        startProgram(process, moment == Moment::DiskFull);
        if (::testing::Test::HasFatalFailure())
            return;
        const Kill kill = killAtMoment(process, moment, randomDelay, run % 2);
        const qint64 killedAt = kill.time;
        duringWrite += kill.writing ? 1 : 0;
        const RunLog log = parseLog(process.readAllStandardOutput());
        const qsizetype typed = log.keys.empty() ? 0 : log.keys.back().keys;
        qint64 stalled = log.keys.empty() ? 0 : killedAt - log.keys.back().time;
        for (std::size_t i = 1; i < log.keys.size(); ++i)
            stalled = std::max(stalled, log.keys[i].time - log.keys[i - 1].time);
        qsizetype required = 0;
        for (const Typed &key : log.keys) {
            if (key.time + LongestDelay + Grace + stalled <= killedAt)
                required = key.keys;
        }

        // The copy on disk: none before the first one was due, otherwise one whole copy.
        const QStringList found = copies();
        ASSERT_LE(found.size(), 1) << found.join(QLatin1Char(' ')).toStdString();
        qsizetype held = 0;
        if (found.isEmpty()) {
            ++beforeFirstCopy;
            if (moment != Moment::DiskFull) {
                EXPECT_EQ(required, 0) << "keys typed long before the kill are in no copy; the program "
                                          "stalled for at most " << stalled << " ms";
            }
        } else {
            const std::optional<RecoveryFile::Parts> parts =
                RecoveryFile::read(readFileBytes(recoveryFolder() + found.at(0)));
            ASSERT_TRUE(parts.has_value()) << "a damaged copy";
            EXPECT_EQ(parts->info.owner, pageFile());
            const PageContents page = LabelPageFile::read(parts->page);
            held = keysHeld(labelsOf(page.cells), typed);
            ASSERT_GE(held, 0) << "the copy is no state the page was in: "
                               << labelsOf(page.cells).join(QLatin1Char('|')).toStdString();
            if (moment != Moment::DiskFull) {
                EXPECT_GE(held, required) << typed << " keys typed; the program stalled for at most "
                                          << stalled << " ms";
            }
        }
        EXPECT_EQ(readFileBytes(pageFile()), m_savedPage) << "the saved page is never touched";
        const QStringList diskMessages = log.messages.filter(QStringLiteral("recovery copy"));
        EXPECT_LE(diskMessages.size(), 1) << log.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(log.messages.size(), diskMessages.size()) << log.messages.join(QLatin1Char('|')).toStdString();
        if (moment == Moment::DiskFull) {
            ++fullDiskRuns;
            fullDiskMessages += int(diskMessages.size());
        } else {
            EXPECT_TRUE(diskMessages.isEmpty());
        }

        // The next start: the window asks, and Recover shows exactly what the copy holds.
        // A window takes as long as the program's run, so every fifth run restarts
        // through it; the others clear the folder for the next run.
        if (run % 5 == 0 || run == kills - 1) {
            m_prompts.reset();
            m_prompts.choiceAnswers = {0};
            MainWindow form;
            form.show();
            QApplication::processEvents();
            QApplication::processEvents();
            EXPECT_EQ(m_prompts.log.size(), found.size()) << m_prompts.log.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(form.isModified(), !found.isEmpty());
            EXPECT_EQ(form.currentFileName(), pageFile());
            EXPECT_EQ(labelsOf(form.page()), ScriptedTyping::labelsAfter(held));
            m_prompts.yesNoCancelAnswers = {0}; // "Save changes?" No: the copy goes
            form.close();
            ++restarts;
        } else {
            for (const QString &name : QDir(recoveryFolder()).entryList(QDir::Files | QDir::Hidden))
                QFile::remove(recoveryFolder() + name);
        }
        EXPECT_TRUE(copies().isEmpty());
        if (::testing::Test::HasFatalFailure())
            return;
    }
    std::printf("%d kills: %d before the first copy, %d while a copy was written, %d with the disk full "
                "(%d said so); %d restarts through the window\n",
                kills, beforeFirstCopy, duringWrite, fullDiskRuns, fullDiskMessages, restarts);
    EXPECT_GT(fullDiskMessages, 0) << "no run with the disk full got far enough to fail a copy";
}

} // namespace
