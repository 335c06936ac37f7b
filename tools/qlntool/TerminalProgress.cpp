/*
 * Lets a run stop cleanly on a signal and shows its progress on standard error. InterruptCatcher
 * installs a handler for SIGINT and SIGTERM that only records the signal number, and restores the
 * earlier actions when it is destroyed. TerminalProgress::report reads that record and returns
 * false to cancel the run; otherwise it rewrites one throttled line, which clear or the destructor
 * erases. takeFlag removes a valueless option from an argument list.
 */
#include "TerminalProgress.h"

#include <QLocale>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace QlnTool {

namespace {

// The number of the signal caught, 0 while none has been; interrupted and exitCode read it.
volatile std::sig_atomic_t interruptCaught = 0;
struct sigaction previousInt;
struct sigaction previousTerm;

void catchInterrupt(int signal)
{
    interruptCaught = signal;
}

// The line is rewritten at most this often; the first and the last sheet always show.
constexpr qint64 RedrawMs = 200;

} // namespace

InterruptCatcher::InterruptCatcher()
{
    // Reset, so that a signal caught by an earlier catcher does not cancel this run.
    interruptCaught = 0;
    struct sigaction action = {};
    action.sa_handler = catchInterrupt;
    sigemptyset(&action.sa_mask);
    // The second signal finds the usual action back and ends the program.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

InterruptCatcher::~InterruptCatcher()
{
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}

bool InterruptCatcher::interrupted()
{
    return interruptCaught != 0;
}

int InterruptCatcher::exitCode()
{
    // SIGINT, 2, gives 130.
    return 128 + int(interruptCaught);
}

TerminalProgress::TerminalProgress(bool quiet)
    : m_shown(!quiet && ::isatty(STDERR_FILENO) == 1)
{
    m_clock.start();
}

TerminalProgress::~TerminalProgress()
{
    clear();
}

void TerminalProgress::clear()
{
    if (m_lineOut) {
        // Back to the start of the line and cleared to its end.
        std::fputs("\r\x1b[K", stderr);
        std::fflush(stderr);
        m_lineOut = false;
    }
}

bool TerminalProgress::report(int done, int total)
{
    if (InterruptCatcher::interrupted())
        return false;
    if (!m_shown)
        return true;
    const qint64 now = m_clock.elapsed();
    // Skipped when the line was drawn less than 200 ms ago, unless this is the last sheet; on the
    // first call m_lastShownMs is -1, so the line always shows.
    if (m_lastShownMs >= 0 && now - m_lastShownMs < RedrawMs && done < total)
        return true;
    m_lastShownMs = now;
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QString line = QStringLiteral("qlntool: sheet %1 of %2 (%3%)")
                       .arg(english.toString(done), english.toString(total))
                       .arg(total > 0 ? qint64(done) * 100 / total : 100);
    const QString left = timeLeftText(done, total, now);
    if (!left.isEmpty())
        line += QStringLiteral(", ") + left;
    const QByteArray bytes = QByteArray("\r") + line.toLocal8Bit() + "\x1b[K";
    std::fputs(bytes.constData(), stderr);
    std::fflush(stderr);
    m_lineOut = true;
    return true;
}

bool takeFlag(QStringList &args, int from, const QString &flag)
{
    bool given = false;
    // From index from on, items are taken as option-and-value pairs; after a removal i stays put,
    // because the next item has moved into place.
    for (int i = from; i < args.size();) {
        if (args[i] == flag) {
            args.removeAt(i);
            given = true;
        } else {
            i += 2; // an option and its value
        }
    }
    return given;
}

} // namespace QlnTool
