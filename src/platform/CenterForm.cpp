#include "platform/CenterForm.h"

#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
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
