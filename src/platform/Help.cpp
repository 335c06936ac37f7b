#include "platform/Help.h"

#include "platform/Identity.h"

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
