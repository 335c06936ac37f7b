#pragma once

#include <QString>

#include "platform/QuillaneError.h"

// Ends reading a list with a problem on one of its lines, named by its number.
[[noreturn]] inline void failAt(int line, const QString &problem)
{
    throw QuillaneError(QStringLiteral("line %1: ").arg(line) + problem);
}
