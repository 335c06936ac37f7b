#include "widgetbase/CenterWindow.h"

#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {
QPointer<QWidget> &registeredMainWindow()
{
    static QPointer<QWidget> window;
    return window;
}
} // namespace

void setMainWindow(QWidget *mainWindow)
{
    registeredMainWindow() = mainWindow;
}

QWidget *mainWindow()
{
    return registeredMainWindow();
}

void centerWindow(QWidget *window)
{
    if (!window)
        return;
    QWidget *main = mainWindow();
    // A window laid out by a layout and never sized has its default size until it is shown:
    // centre it at the size it will be shown at.
    if (!window->isVisible() && window->layout() && !window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    const QSize size = window->frameGeometry().size();
    int left = 0;
    int top = 0;
    const bool onScreen = !main || window == main
                          || window->metaObject()->className() == main->metaObject()->className()
                          || main->isMaximized();
    if (onScreen) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        left = (screen.width() - size.width()) / 2;
        top = (screen.height() - size.height()) / 2;
    } else {
        const QRect owner = main->frameGeometry();
        left = owner.left() + (owner.width() - size.width()) / 2;
        top = owner.top() + (owner.height() - size.height()) / 2;
    }
    window->move(left, top);
    // A window that can be maximised also gets its system menu.
    if (window->windowFlags() & Qt::WindowMaximizeButtonHint)
        window->setWindowFlag(Qt::WindowSystemMenuHint, true);
}

void fitToScreen(QWidget *window, const QSize &wanted)
{
    if (!window || !window->screen())
        return;
    // The frame is known once the window is shown; before, a title bar and thin borders
    // are allowed for.
    QMargins frame;
    if (window->isVisible()) {
        const QRect outer = window->frameGeometry();
        const QRect inner = window->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    } else {
        constexpr int Border = 4;
        frame = QMargins(Border, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) + Border, Border,
                         Border);
    }
    const QSize room = window->screen()->availableGeometry().size().shrunkBy(frame);
    window->setMinimumSize(window->minimumSize().boundedTo(room));
    window->resize(wanted.boundedTo(room));
}
