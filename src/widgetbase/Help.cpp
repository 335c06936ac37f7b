/*
 * Sends every help request to the one installed HelpViewer, with the path of QLN.HLP in the data
 * directory and a context number. While no viewer is installed, the requests do nothing.
 */
#include "widgetbase/Help.h"

#include <QShortcut>
#include <QWidget>

#include "platform/ProgramMode.h"
#include "platform/StandardKeys.h"

namespace {
// Not owned here: install stores the pointer as given, and null stops help.
HelpViewer *g_viewer = nullptr;

void show(int context)
{
    if (g_viewer)
        g_viewer->show(dataDirectory() + QStringLiteral("QLN.HLP"), context);
}
} // namespace

void HelpViewer::install(HelpViewer *viewer)
{
    g_viewer = viewer;
}

void showHelpContext(int context)
{
    show(context);
}

void showHelpContents()
{
    show(0);
}

void showHelpSearch()
{
    show(-1);
}

void showHelpOnHelp()
{
    show(-2);
}

void addHelpKey(QWidget *window, int context)
{
    auto *shortcut = new QShortcut(window);
    shortcut->setKeys(standardKeys(QKeySequence::HelpContents, QKeySequence(Qt::Key_F1)));
    QObject::connect(shortcut, &QShortcut::activated, window, [context] { showHelpContext(context); });
}
