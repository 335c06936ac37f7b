#pragma once

#include <QStringList>

// The commands of qlntool. Each throws QuillaneError with one line for the user when its
// input is bad; output goes to standard output.
namespace QlnTool {
int run(const QStringList &arguments);
}
