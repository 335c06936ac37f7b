#pragma once

#include <QKeySequence>
#include <QList>

// The keys of a command: the usual key first (the one menus show), then the other keys
// the desktop's keyboard scheme binds to the same standard command. Keyboard schemes
// differ (one has no key for Quit, another redoes only with Ctrl+Y): the usual key works
// on all of them.
QList<QKeySequence> standardKeys(QKeySequence::StandardKey command, const QKeySequence &usual);
