/*
 * Keeps an exception thrown from any event handler inside notify, where it is shown to the user,
 * instead of letting it leave Qt's event loop.
 */
#include "platform/QuillaneApplication.h"

#include "platform/Cursors.h"
#include "platform/Prompts.h"
#include "platform/QuillaneError.h"

QuillaneApplication::QuillaneApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool QuillaneApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ShowDefaultErrorReport(error);
    }
    // After a caught exception the event counts as not handled.
    return false;
}

void ShowDefaultErrorReport(const std::exception &error)
{
    // Resets the cursor first, so a command that threw under a busy cursor does not leave it.
    DefaultCursor();
    const auto *own = dynamic_cast<const QuillaneError *>(&error);
    Prompts::Current().Error(nullptr, own ? own->Message() : QString::fromLocal8Bit(error.what()));
}
