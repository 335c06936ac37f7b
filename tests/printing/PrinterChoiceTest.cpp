/*
 * Tests how the program picks a print queue and reads the scheduler's queues. One table walks
 * queueToPrintOn through default, last used and first queue in turn. Another compares printQueues
 * with the machine's own lpstat output, skipping where lpstat cannot be run. A last test uses a
 * private scheduler with no queues, adds queues and a default, and checks that each call to
 * printQueues sees the change.
 */
#include <QProcess>

#include <optional>

#include <gtest/gtest.h>

#include "PrivateCupsServer.h"
#include "printing/PrinterAvailability.h"

namespace {

// The queue the program prints on when it has none yet, or the one it had is gone.
TEST(PrinterChoice, TheDefaultElseTheQueueLastUsedElseTheFirstQueue)
{
    const QStringList three = {QStringLiteral("Attic"), QStringLiteral("Hallway"), QStringLiteral("Office")};
    const struct
    {
        const char *what;
        QStringList names;
        QString defaultName;
        QString lastUsed;
        QString chosen;
    } cases[] = {
        {"the default, before the one last used", three, QStringLiteral("Office"), QStringLiteral("Hallway"),
         QStringLiteral("Office")},
        {"no default: the one last used", three, QString(), QStringLiteral("Hallway"), QStringLiteral("Hallway")},
        {"no default, the one last used is gone: the first", three, QString(), QStringLiteral("Cellar"),
         QStringLiteral("Attic")},
        {"no default, nothing used yet: the first", three, QString(), QString(), QStringLiteral("Attic")},
        {"a default that is not a queue counts for nothing", three, QStringLiteral("Cellar"), QStringLiteral("Office"),
         QStringLiteral("Office")},
        {"no queue at all", {}, QString(), QStringLiteral("Office"), QString()},
    };
    // Each row builds the queue list and default, and the description is printed when a row fails.
    for (const auto &c : cases)
        EXPECT_EQ(queueToPrintOn(PrintQueues{c.names, c.defaultName}, c.lastUsed), c.chosen) << c.what;
}

// The queues as the machine's scheduler lists them ("lpstat -e") and its default
// ("lpstat -d").
TEST(PrinterChoice, TheQueuesAgreeWithTheMachinesScheduler)
{
    const auto lpstat = [](const QString &option) -> std::optional<QString> {
        QProcess process;
        process.start(QStringLiteral("lpstat"), {option});
        // A timeout or crash yields no value, which makes the test skip rather than fail.
        if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit)
            return std::nullopt;
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    };
    const std::optional<QString> names = lpstat(QStringLiteral("-e"));
    const std::optional<QString> destination = lpstat(QStringLiteral("-d"));
    if (!names || !destination)
        GTEST_SKIP() << "no lpstat";
    const PrintQueues queues = printQueues();
    // SkipEmptyParts drops the empty entry after lpstat's final newline.
    EXPECT_EQ(queues.names, names->split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    const QString prefix = QStringLiteral("system default destination: ");
    // Without a default, lpstat prints no line with this prefix, and printQueues must then report
    // an empty default.
    EXPECT_EQ(queues.defaultName,
              destination->startsWith(prefix) ? destination->mid(prefix.size()).trimmed() : QString());
}

// Against a scheduler of the test's own: every call asks again, so queues and a default
// added while the program runs count at once.
TEST(PrinterChoice, TheSchedulerIsAskedAfreshEveryTime)
{
    PrivateCupsServer cups;
    // The private scheduler needs cupsd and lpadmin; without them the test is skipped with the
    // reason.
    if (!cups.whyNot().isEmpty())
        GTEST_SKIP() << cups.whyNot().toStdString();
    EXPECT_EQ(printQueues().names, QStringList());
    // With no queues, even a remembered queue name gives no choice.
    EXPECT_EQ(queueToPrintOn(printQueues(), QStringLiteral("Office")), QString());

    ASSERT_TRUE(cups.addQueue(QStringLiteral("Office"))) << cups.whyNot().toStdString();
    ASSERT_TRUE(cups.addQueue(QStringLiteral("Hallway"))) << cups.whyNot().toStdString();
    PrintQueues queues = printQueues();
    // Hallway is listed before Office although added after it.
    EXPECT_EQ(queues.names, (QStringList{QStringLiteral("Hallway"), QStringLiteral("Office")}));
    EXPECT_EQ(queues.defaultName, QString()) << "queues without a default, as on a fresh desktop";
    EXPECT_EQ(queueToPrintOn(queues, QString()), QStringLiteral("Hallway"));
    EXPECT_EQ(queueToPrintOn(queues, QStringLiteral("Office")), QStringLiteral("Office"));

    ASSERT_TRUE(cups.setDefault(QStringLiteral("Office"))) << cups.whyNot().toStdString();
    queues = printQueues();
    EXPECT_EQ(queues.defaultName, QStringLiteral("Office"));
    // Once a default exists it wins over the queue last used.
    EXPECT_EQ(queueToPrintOn(queues, QStringLiteral("Hallway")), QStringLiteral("Office"));
}

} // namespace
