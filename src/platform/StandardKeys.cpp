/*
 * Lists a command's keys, usual key first, then the platform's bindings without duplicates.
 */
#include "platform/StandardKeys.h"

QList<QKeySequence> standardKeys(QKeySequence::StandardKey command, const QKeySequence &usual)
{
    QList<QKeySequence> keys{usual};
    for (const QKeySequence &key : QKeySequence::keyBindings(command)) {
        if (!keys.contains(key))
            keys.append(key);
    }
    return keys;
}
