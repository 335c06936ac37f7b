#include <QFile>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

#include "platform/SingleInstance.h"

namespace {

QString UniqueName()
{
    return QStringLiteral("quillane-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

void Start(QProcess &process, const QStringList &arguments)
{
    process.start(QStringLiteral(PROBE_PATH), arguments);
    ASSERT_TRUE(process.waitForStarted(5000));
}

QByteArray ReadLine(QProcess &process)
{
    while (!process.canReadLine() && process.waitForReadyRead(5000)) {
    }
    return process.readLine().trimmed();
}

TEST(SingleInstance, SecondCopyActivatesFirstAndExitsWithZero)
{
    const QString name = UniqueName();
    QProcess first;
    Start(first, {name});
    ASSERT_EQ(ReadLine(first), QByteArray("first"));

    for (int attempt = 0; attempt < 2; ++attempt) {
        QProcess second;
        Start(second, {name});
        ASSERT_TRUE(second.waitForFinished(10000));
        EXPECT_EQ(second.readAllStandardOutput().trimmed(), QByteArray("second"));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(ReadLine(first), QByteArray("activated"));
    }
    first.closeWriteChannel();
    EXPECT_TRUE(first.waitForFinished(5000));
}

TEST(SingleInstance, StaleLockOfACrashedCopyDoesNotBlockTheNextStart)
{
    const QString name = UniqueName();
    QProcess crashed;
    Start(crashed, {name, QStringLiteral("crash")});
    ASSERT_TRUE(crashed.waitForFinished(5000));
    ASSERT_EQ(crashed.readAllStandardOutput().trimmed(), QByteArray("first"));
    ASSERT_TRUE(QFile::exists(SingleInstance::LockPath(name)));

    QProcess next;
    Start(next, {name});
    EXPECT_EQ(ReadLine(next), QByteArray("first"));
    next.closeWriteChannel();
    EXPECT_TRUE(next.waitForFinished(5000));
}

TEST(SingleInstance, DifferentProgramNamesDoNotShareALock)
{
    QProcess a;
    QProcess b;
    Start(a, {UniqueName()});
    Start(b, {UniqueName()});
    EXPECT_EQ(ReadLine(a), QByteArray("first"));
    EXPECT_EQ(ReadLine(b), QByteArray("first"));
    a.closeWriteChannel();
    b.closeWriteChannel();
    a.waitForFinished(5000);
    b.waitForFinished(5000);
}

} // namespace
