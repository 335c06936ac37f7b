/*
 * Catches any std::exception that escapes event dispatch and hands it to showDefaultErrorReport,
 * which calls defaultCursor and then prompts with the error's text.
 */
#include "widgetbase/QuillaneApplication.h"

#include "widgetbase/Cursors.h"
#include "widgetbase/Prompts.h"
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
        showDefaultErrorReport(error);
    }
    // Reached only after an exception was caught, so the event counts as not handled.
    return false;
}

void showDefaultErrorReport(const std::exception &error)
{
    defaultCursor();
    const auto *own = dynamic_cast<const QuillaneError *>(&error);
    Prompts::current().error(nullptr, own ? own->message() : QString::fromLocal8Bit(error.what()));
}
