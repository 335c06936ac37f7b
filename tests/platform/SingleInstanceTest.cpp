#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include "platform/SingleInstance.h"

namespace {

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// A user's sessions under a scratch folder: the runtime folders "run" and "run2" (mode
// 0700) and the temporary folder "tmp" that all of them share. The probes (two real
// processes or more) are started with no display unless a test gives one.
class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *folder : {"run", "run2", "tmp"})
            ASSERT_TRUE(QDir().mkpath(path(QLatin1String(folder))));
        for (const char *folder : {"run", "run2"})
            ASSERT_TRUE(QFile::setPermissions(path(QLatin1String(folder)), OwnerOnly));
    }

    QString path(const QString &relative) const { return m_root.path() + QLatin1Char('/') + relative; }

    // runtime: the runtime folder relative to the scratch folder, none when empty.
    // display: "WAYLAND_DISPLAY=..." or "DISPLAY=...", none when empty.
    QProcessEnvironment session(const QString &runtime, const QString &display = QString()) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QLatin1String(name));
        if (!runtime.isEmpty())
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(runtime));
        if (!display.isEmpty())
            environment.insert(display.section(QLatin1Char('='), 0, 0), display.section(QLatin1Char('='), 1));
        environment.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
        return environment;
    }

    static void start(QProcess &process, const QProcessEnvironment &environment, const QStringList &arguments)
    {
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(PROBE_PATH), arguments);
        ASSERT_TRUE(process.waitForStarted(5000));
    }

    // Starts a later copy and waits for it to end as a later copy does: with 0, after
    // saying "second".
    static void handOver(const QProcessEnvironment &environment, const QStringList &arguments)
    {
        QProcess later;
        start(later, environment, arguments);
        ASSERT_TRUE(later.waitForFinished(10000));
        EXPECT_EQ(later.readAllStandardOutput().trimmed().toStdString(), "second");
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(later.exitCode(), 0);
    }

    // The next line a copy printed, or "" when none came within 5 s.
    static std::string readLine(QProcess &process)
    {
        while (!process.canReadLine() && process.waitForReadyRead(5000)) {
        }
        return process.readLine().trimmed().toStdString();
    }

    // The names in a folder, blank-separated.
    static std::string entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).join(u' ').toStdString();
    }

    static void finish(QProcess &process)
    {
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(5000));
    }

    QTemporaryDir m_root;
    const QString m_name = QStringLiteral("quillane-test");
};

TEST_F(SingleInstanceTest, SecondCopyActivatesFirstAndExitsWithZero)
{
    const QProcessEnvironment environment = session(QStringLiteral("run"));
    QProcess first;
    start(first, environment, {m_name});
    ASSERT_EQ(readLine(first), "first");

    for (int attempt = 0; attempt < 2; ++attempt) {
        handOver(environment, {m_name});
        EXPECT_EQ(readLine(first), "activated");
    }
    finish(first);
}

// The file a second copy was started with reaches the first as an absolute path, whatever
// it holds: blanks, a line break, a percent sign, letters beyond ASCII.
TEST_F(SingleInstanceTest, SecondCopyHandsItsFileToTheFirst)
{
    const QProcessEnvironment environment = session(QStringLiteral("run"));
    QProcess first;
    start(first, environment, {m_name});
    ASSERT_EQ(readLine(first), "first");

    const QStringList files = {QStringLiteral("/tmp/labels/Christmas cards.QLN"),
                               QStringLiteral("/tmp/100% Gr\u00fc\u00dfe.QLN"), QStringLiteral("/tmp/two\nlines.QLN")};
    for (const QString &file : files) {
        handOver(environment, {m_name, file});
        EXPECT_EQ(readLine(first), "opened " + QString(file).replace(QLatin1Char('\n'), QStringLiteral("\\n")).toStdString());
    }

    // A relative name is taken from the second copy's working folder.
    QProcess second;
    second.setWorkingDirectory(QStringLiteral("/tmp"));
    start(second, environment, {m_name, QStringLiteral("page.QLN")});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(readLine(first), "opened /tmp/page.QLN");
    finish(first);
}

// A crashed copy leaves its lock and its socket behind; the next copy takes both over
// and later copies reach it.
TEST_F(SingleInstanceTest, StaleLockOfACrashedCopyDoesNotBlockTheNextStart)
{
    const QProcessEnvironment environment = session(QStringLiteral("run"));
    QProcess crashed;
    start(crashed, environment, {m_name, QStringLiteral("crash")});
    ASSERT_TRUE(crashed.waitForFinished(5000));
    ASSERT_EQ(crashed.readAllStandardOutput().trimmed().toStdString(), "first");
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("run/quillane-test.lock"))));
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("run/quillane-test.socket"))));

    QProcess next;
    start(next, environment, {m_name});
    EXPECT_EQ(readLine(next), "first");
    handOver(environment, {m_name});
    EXPECT_EQ(readLine(next), "activated");
    finish(next);
}

TEST_F(SingleInstanceTest, DifferentProgramNamesDoNotShareALock)
{
    const QProcessEnvironment environment = session(QStringLiteral("run"));
    QProcess a;
    QProcess b;
    start(a, environment, {QStringLiteral("quillane-a")});
    start(b, environment, {QStringLiteral("quillane-b")});
    EXPECT_EQ(readLine(a), "first");
    EXPECT_EQ(readLine(b), "first");
    finish(a);
    finish(b);
}

// Two sessions of one user, each with its runtime folder, sharing the temporary folder:
// each has its first copy, neither takes the other's socket, and a hand-over reaches the
// copy of its own session only.
TEST_F(SingleInstanceTest, EachRuntimeFolderHasItsFirstCopyAndItsOwnHandOvers)
{
    const QProcessEnvironment one = session(QStringLiteral("run"));
    const QProcessEnvironment two = session(QStringLiteral("run2"));
    QProcess first;
    QProcess other;
    start(first, one, {m_name});
    ASSERT_EQ(readLine(first), "first");
    start(other, two, {m_name});
    ASSERT_EQ(readLine(other), "first");

    handOver(one, {m_name, QStringLiteral("/tmp/one.QLN")});
    EXPECT_EQ(readLine(first), "opened /tmp/one.QLN");
    handOver(two, {m_name, QStringLiteral("/tmp/two.QLN")});
    EXPECT_EQ(readLine(other), "opened /tmp/two.QLN");
    // Had the second file gone to the first session, this would not be its next line.
    handOver(one, {m_name});
    EXPECT_EQ(readLine(first), "activated");

    EXPECT_EQ(entries(path(QStringLiteral("run"))), "quillane-test.lock quillane-test.socket");
    EXPECT_EQ(entries(path(QStringLiteral("tmp"))), "");
    finish(first);
    finish(other);
}

// Two desktops of one user share the runtime folder ($XDG_RUNTIME_DIR is the user's, not
// the session's): the display tells their copies apart. Another screen of the same X
// display is the same session.
TEST_F(SingleInstanceTest, EachDisplayHasItsFirstCopy)
{
    const struct
    {
        const char *display;
        const char *laterDisplay;
        const char *file;
    } sessions[] = {
        {"DISPLAY=:1", "DISPLAY=:1.0", "/tmp/x-one.QLN"},
        {"DISPLAY=:2", "DISPLAY=:2", "/tmp/x-two.QLN"},
        {"DISPLAY=localhost:10.0", "DISPLAY=localhost:10", "/tmp/remote.QLN"},
        {"WAYLAND_DISPLAY=wayland-1", "WAYLAND_DISPLAY=wayland-1", "/tmp/wayland.QLN"},
    };
    std::vector<std::unique_ptr<QProcess>> copies;
    for (const auto &s : sessions) {
        copies.push_back(std::make_unique<QProcess>());
        start(*copies.back(), session(QStringLiteral("run"), QLatin1String(s.display)), {m_name});
        EXPECT_EQ(readLine(*copies.back()), "first") << s.display;
    }
    for (std::size_t i = 0; i < std::size(sessions); ++i) {
        const auto &s = sessions[i];
        handOver(session(QStringLiteral("run"), QLatin1String(s.laterDisplay)), {m_name, QLatin1String(s.file)});
        EXPECT_EQ(readLine(*copies[i]), std::string("opened ") + s.file) << s.laterDisplay;
    }
    for (const auto &copy : copies)
        finish(*copy);
}

// The lock and the socket lie in a folder of the user's that no one else may enter: the
// runtime folder, or without one Qt's stand-in for it in the temporary folder; never
// loose in the shared temporary folder, never in a runtime folder open to others.
TEST_F(SingleInstanceTest, LockAndSocketLieInAPrivateFolder)
{
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("open"))));
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("open")), OwnerOnly | QFileDevice::ReadOther
                                                                        | QFileDevice::ExeOther));
    const QString standIn = QStringLiteral("tmp/runtime-") + QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
    const struct
    {
        const char *runtime;
        QString folder; // where lock and socket must lie
    } cases[] = {
        {"run", QStringLiteral("run")},
        {"", standIn},
        {"open", standIn},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.runtime);
        const QProcessEnvironment environment = session(QLatin1String(c.runtime));
        QProcess first;
        start(first, environment, {m_name});
        ASSERT_EQ(readLine(first), "first");
        handOver(environment, {m_name});
        EXPECT_EQ(readLine(first), "activated");

        const QFileInfo folder(path(c.folder));
        EXPECT_TRUE(folder.isDir());
        EXPECT_EQ(folder.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                  OwnerOnly);
        EXPECT_EQ(entries(folder.filePath()), "quillane-test.lock quillane-test.socket");
        // Nothing loose in the shared temporary folder: at most the private stand-in.
        const std::string inTemporary = entries(path(QStringLiteral("tmp")));
        EXPECT_TRUE(inTemporary.empty() || inTemporary == standIn.mid(4).toStdString()) << inTemporary;
        EXPECT_EQ(entries(path(QStringLiteral("open"))), "");
        finish(first);
    }
}

} // namespace
