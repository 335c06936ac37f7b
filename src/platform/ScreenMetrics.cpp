/*
 * Reports the primary screen's rounded logical DPI unless a positive override is set.
 */
#include "platform/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {
int g_overridden = 0;
}

int screenPpi()
{
    if (g_overridden > 0)
        return g_overridden;
    const QScreen *screen = QGuiApplication::primaryScreen();
    // 96 when there is no screen.
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 96;
}

void setScreenPPI(int ppi)
{
    g_overridden = ppi;
}
