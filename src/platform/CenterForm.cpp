#include "platform/CenterForm.h"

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

void centerForm(QWidget *form)
{
    if (!form)
        return;
    QWidget *main = mainWindow();
    // A form laid out by a layout and never sized has its default size until it is shown:
    // centre it at the size it will be shown at.
    if (!form->isVisible() && form->layout() && !form->testAttribute(Qt::WA_Resized))
        form->adjustSize();
    const QSize size = form->frameGeometry().size();
    int left = 0;
    int top = 0;
    const bool onScreen = !main || form == main
                          || form->metaObject()->className() == main->metaObject()->className()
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
    form->move(left, top);
    // A form that can be maximised also gets its system menu.
    if (form->windowFlags() & Qt::WindowMaximizeButtonHint)
        form->setWindowFlag(Qt::WindowSystemMenuHint, true);
}

void fitToScreen(QWidget *form, const QSize &wanted)
{
    if (!form || !form->screen())
        return;
    // The frame is known once the window is shown; before, a title bar and thin borders
    // are allowed for.
    QMargins frame;
    if (form->isVisible()) {
        const QRect outer = form->frameGeometry();
        const QRect inner = form->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    } else {
        constexpr int Border = 4;
        frame = QMargins(Border, form->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, form) + Border, Border,
                         Border);
    }
    const QSize room = form->screen()->availableGeometry().size().shrunkBy(frame);
    form->setMinimumSize(form->minimumSize().boundedTo(room));
    form->resize(wanted.boundedTo(room));
}
