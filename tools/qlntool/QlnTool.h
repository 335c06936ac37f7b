#pragma once

#include <QStringList>

#include "platform/QuillaneError.h"

// The commands of qlntool. Each throws QuillaneError with one line for the user when its
// input is bad; output goes to standard output.
namespace QlnTool {

// Exit codes, as --help and the manual page give them.
enum ExitCode : int {
    Success = 0,
    Failure = 1, // bad input, a file that cannot be read or written, a failed print
    UsageFailure = 2, // the command line itself: unknown command or option, missing value or operand
};

// A command line qlntool cannot take; the message names the offending part.
class UsageError final : public QuillaneError
{
public:
    using QuillaneError::QuillaneError;
};

int run(const QStringList &arguments);

// True for the name of one of the commands.
bool isCommand(const QString &name);
// The usage of one command ("print", ...), or of all when the name is empty or unknown.
QString usage(const QString &command = QString());

} // namespace QlnTool
