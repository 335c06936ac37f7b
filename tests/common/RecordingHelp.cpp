/*
 * Calls install with itself when built and with nullptr when destroyed; show only records
 * contexts.
 */
#include "common/RecordingHelp.h"

RecordingHelp::RecordingHelp()
{
    install(this);
}

RecordingHelp::~RecordingHelp()
{
    install(nullptr);
}

void RecordingHelp::show(const QString &, int context)
{
    contexts.append(context);
}
