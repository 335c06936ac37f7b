#pragma once

#include <QObject>
#include <QPointer>

#include "accessories/HelpWindow.h"
#include "widgetbase/Help.h"


// Shows the program's help in its own help window. Create one at start-up and keep it as
// long as the main window: it installs itself as the help viewer and uninstalls itself
// when it goes.
//
// The help window is a separate top-level window. While a modal dialog is up (a dialog's
// Help button), the window is attached to that dialog so that both stay usable; when the
// dialog closes the window is detached again and stays open.
class ProgramHelpViewer final : public QObject, public HelpViewer
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgramHelpViewer)

public:
    ProgramHelpViewer();
    ~ProgramHelpViewer() override;

    void show(const QString &helpFile, int context) override;

    // The window, once help was first shown (null before).
    HelpWindow *window() const { return m_window.data(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attachTo(QWidget *dialog);
    void detach();

    QPointer<HelpWindow> m_window;
    QPointer<QWidget> m_attachedTo;
};
