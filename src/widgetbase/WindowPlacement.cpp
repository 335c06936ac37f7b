#include "widgetbase/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include "widgetbase/CenterWindow.h"
#include "platform/Identity.h"
#include "widgetbase/CenterWindow.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramMode.h"
#include "platform/ScreenMetrics.h"

QString placementSectionName(const QWidget *form)
{
    // A window may name its section itself (the property "placementKey"), so that the
    // placements stored by earlier versions stay valid whatever the class is called.
    const QVariant key = form->property("placementKey");
    QString name = (key.isValid() ? key.toString() : QString::fromLatin1(form->metaObject()->className()))
                   + QStringLiteral("_Placement");
    const int ppi = screenPpi();
    if (ppi > 96)
        name += QString::number(ppi);
    return name;
}

void loadWindowPlacement(QWidget *form)
{
    const QString section = placementSectionName(form);
    {
        const ProfileFile file(iniFileName());
        // 64-bit: a stored rectangle may span the whole integer range.
        qint64 left = file.readInteger(section, QStringLiteral("Left"), 0);
        qint64 top = file.readInteger(section, QStringLiteral("Top"), 0);
        qint64 right = file.readInteger(section, QStringLiteral("Right"), 0);
        qint64 bottom = file.readInteger(section, QStringLiteral("Bottom"), 0);
        bool maximized = file.readBool(section, QStringLiteral("Maximized"), form->isMaximized());
        if (bottom == 0) {
            centerWindow(form);
            const QWidget *main = mainWindow();
            if (main && qstrcmp(main->metaObject()->className(), form->metaObject()->className()) == 0)
                maximized = true;
        } else {
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            if (right > screen.width()) {
                left -= right - screen.width();
                right = screen.width();
            }
            if (bottom > screen.height()) {
                top -= bottom - screen.height();
                bottom = screen.height();
            }
            // A rectangle no window can have (inside out, or beyond any screen) leaves
            // the window where it is.
            constexpr qint64 Far = QWIDGETSIZE_MAX;
            if (right > left && bottom > top && left > -Far && top > -Far && right - left <= Far
                && bottom - top <= Far)
                form->setGeometry(int(left), int(top), int(right - left), int(bottom - top));
        }
        if (maximized)
            form->setWindowState(form->windowState() | Qt::WindowMaximized);
    }
    saveWindowPlacement(form);
}

void saveWindowPlacement(QWidget *form)
{
    const QString section = placementSectionName(form);
    // The normal bounds, also while the window is maximised or minimised.
    const QRect bounds = form->isVisible() && (form->isMaximized() || form->isMinimized())
                             ? form->normalGeometry()
                             : form->geometry();
    ProfileFile file(iniFileName());
    file.writeInteger(section, QStringLiteral("Left"), bounds.left());
    file.writeInteger(section, QStringLiteral("Top"), bounds.top());
    file.writeInteger(section, QStringLiteral("Right"), bounds.left() + bounds.width());
    file.writeInteger(section, QStringLiteral("Bottom"), bounds.top() + bounds.height());
    file.writeBool(section, QStringLiteral("Maximized"), form->isMaximized());
}
