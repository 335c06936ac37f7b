/*
 * Routes every help request to the one HelpViewer installed through Install, passing it the help
 * file in the program folder and a context number. Until a viewer is installed, every request does
 * nothing.
 */
#include "platform/Help.h"

#include <QShortcut>
#include <QWidget>

#include "platform/Identity.h"
#include "platform/StandardKeys.h"

namespace {
HelpViewer *g_viewer = nullptr;

void Show(int context)
{
    if (g_viewer)
        g_viewer->Show(ProgramDirectory() + QStringLiteral("QLN.HLP"), context);
}
} // namespace

void HelpViewer::Install(HelpViewer *viewer)
{
    g_viewer = viewer;
}

void ShowHelpContext(int context)
{
    Show(context);
}

void ShowHelpContents()
{
    Show(0);
}

void ShowHelpSearch()
{
    Show(-1);
}

void ShowHelpOnHelp()
{
    Show(-2);
}

void AddHelpKey(QWidget *window, int context)
{
    auto *shortcut = new QShortcut(window);
    shortcut->setKeys(StandardKeys(QKeySequence::HelpContents, QKeySequence(Qt::Key_F1)));
    // The shortcut is a child of window, so it is deleted with the window; the lambda keeps its
    // own copy of context.
    QObject::connect(shortcut, &QShortcut::activated, window, [context] { ShowHelpContext(context); });
}
