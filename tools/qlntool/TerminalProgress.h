#pragma once

#include <QElapsedTimer>
#include <QStringList>

#include "printing/PrintProgress.h"

namespace QlnTool {

// Ctrl+C (SIGINT) and SIGTERM caught for the object's lifetime, so that a run can stop
// after the sheet it is drawing and clean up (a PDF's scratch file removed) instead of
// dying half-way. A second signal ends the program at once, as usual.
class InterruptCatcher
{
public:
    InterruptCatcher();
    ~InterruptCatcher();
    InterruptCatcher(const InterruptCatcher &) = delete;
    InterruptCatcher &operator=(const InterruptCatcher &) = delete;

    static bool interrupted();
    // What a shell expects of a program ended by the signal caught: 128 + its number.
    static int exitCode();
};

// The progress of a run on standard error while it is a terminal: one line, rewritten in
// place ("qlntool: sheet 120 of 3,334 (3%), about 2 min left") a few times a second and
// cleared at the end. Nothing when standard error is not a terminal or when quiet. Its
// report cancels the run once an InterruptCatcher caught a signal.
class TerminalProgress
{
public:
    explicit TerminalProgress(bool quiet);
    // Clears the line.
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress &) = delete;
    TerminalProgress &operator=(const TerminalProgress &) = delete;

    bool report(int done, int total);
    // Clears the line, so that other output starts at the line's beginning; the next
    // report writes it again.
    void clear();
    PrintProgress callback()
    {
        return [this](int done, int total) { return report(done, total); };
    }

private:
    bool m_shown = false;
    bool m_lineOut = false;
    QElapsedTimer m_clock;
    qint64 m_lastShownMs = -1;
};

// Takes an option without a value (such as --quiet) out of args, looking at option
// places from index from on (values of other options are left alone). True when given.
bool takeFlag(QStringList &args, int from, const QString &flag);

} // namespace QlnTool
