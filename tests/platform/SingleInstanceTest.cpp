#include <QFile>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

#include "platform/SingleInstance.h"

namespace {

QString uniqueName()
{
    return QStringLiteral("quillane-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

void start(QProcess &process, const QStringList &arguments)
{
    process.start(QStringLiteral(PROBE_PATH), arguments);
    ASSERT_TRUE(process.waitForStarted(5000));
}

QByteArray readLine(QProcess &process)
{
    while (!process.canReadLine() && process.waitForReadyRead(5000)) {
    }
    return process.readLine().trimmed();
}

TEST(SingleInstance, SecondCopyActivatesFirstAndExitsWithZero)
{
    const QString name = uniqueName();
    QProcess first;
    start(first, {name});
    ASSERT_EQ(readLine(first), QByteArray("first"));

    for (int attempt = 0; attempt < 2; ++attempt) {
        QProcess second;
        start(second, {name});
        ASSERT_TRUE(second.waitForFinished(10000));
        EXPECT_EQ(second.readAllStandardOutput().trimmed(), QByteArray("second"));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(readLine(first), QByteArray("activated"));
    }
    first.closeWriteChannel();
    EXPECT_TRUE(first.waitForFinished(5000));
}

// The file a second copy was started with reaches the first as an absolute path, whatever
// it holds: blanks, a line break, a percent sign, letters beyond ASCII.
TEST(SingleInstance, SecondCopyHandsItsFileToTheFirst)
{
    const QString name = uniqueName();
    QProcess first;
    start(first, {name});
    ASSERT_EQ(readLine(first), QByteArray("first"));

    const QStringList files = {QStringLiteral("/tmp/labels/Christmas cards.QLN"),
                               QStringLiteral("/tmp/100% Gr\u00fc\u00dfe.QLN"), QStringLiteral("/tmp/two\nlines.QLN")};
    for (const QString &file : files) {
        QProcess second;
        start(second, {name, file});
        ASSERT_TRUE(second.waitForFinished(10000));
        EXPECT_EQ(second.readAllStandardOutput().trimmed(), QByteArray("second"));
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(readLine(first), "opened " + QString(file).replace(QLatin1Char('\n'), QStringLiteral("\\n")).toUtf8());
    }

    // A relative name is taken from the second copy's working folder.
    QProcess second;
    second.setWorkingDirectory(QStringLiteral("/tmp"));
    start(second, {name, QStringLiteral("page.QLN")});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(readLine(first), QByteArray("opened /tmp/page.QLN"));
    first.closeWriteChannel();
    EXPECT_TRUE(first.waitForFinished(5000));
}

TEST(SingleInstance, StaleLockOfACrashedCopyDoesNotBlockTheNextStart)
{
    const QString name = uniqueName();
    QProcess crashed;
    start(crashed, {name, QStringLiteral("crash")});
    ASSERT_TRUE(crashed.waitForFinished(5000));
    ASSERT_EQ(crashed.readAllStandardOutput().trimmed(), QByteArray("first"));
    ASSERT_TRUE(QFile::exists(SingleInstance::lockPath(name)));

    QProcess next;
    start(next, {name});
    EXPECT_EQ(readLine(next), QByteArray("first"));
    next.closeWriteChannel();
    EXPECT_TRUE(next.waitForFinished(5000));
}

TEST(SingleInstance, DifferentProgramNamesDoNotShareALock)
{
    QProcess a;
    QProcess b;
    start(a, {uniqueName()});
    start(b, {uniqueName()});
    EXPECT_EQ(readLine(a), QByteArray("first"));
    EXPECT_EQ(readLine(b), QByteArray("first"));
    a.closeWriteChannel();
    b.closeWriteChannel();
    a.waitForFinished(5000);
    b.waitForFinished(5000);
}

} // namespace
