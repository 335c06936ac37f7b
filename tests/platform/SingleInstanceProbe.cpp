// A stand-in program for the single-instance tests: takes the lock under the given name,
// prints "first" or "second", and as the first copy prints "activated" each time a later
// copy asks it to come forward, or "opened PATH" when that copy was started with a file
// (a line break in PATH printed as \n).
// Arguments: NAME [crash | FILE]. Exits when its standard input closes or after 20 s.
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

#include "platform/SingleInstance.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("probe");
    const bool crash = argc > 2 && qstrcmp(argv[2], "crash") == 0;
    const QString file = argc > 2 && !crash ? QString::fromLocal8Bit(argv[2]) : QString();
    SingleInstance instance(name, file);
    std::printf("%s\n", instance.isFirst() ? "first" : "second");
    std::fflush(stdout);
    if (!instance.isFirst())
        return 0;
    if (crash)
        _exit(3); // leaves its lock file behind
    instance.setActivationHandler([](const QString &fileToOpen) {
        if (fileToOpen.isEmpty())
            std::printf("activated\n");
        else
            // A line break in the name is shown as \n, so that one file is one line.
            std::printf("opened %s\n", QString(fileToOpen).replace(QLatin1Char('\n'), QStringLiteral("\\n")).toUtf8().constData());
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&app] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    return app.exec();
}
