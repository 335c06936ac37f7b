#include "accessories/ProgramHelpViewer.h"

#include <QApplication>
#include <QEvent>

#include "accessories/HelpWindow.h"

ProgramHelpViewer::ProgramHelpViewer()
{
    HelpViewer::install(this);
}

ProgramHelpViewer::~ProgramHelpViewer()
{
    HelpViewer::install(nullptr);
    if (m_attachedTo)
        m_attachedTo->removeEventFilter(this);
    delete m_window.data();
}

void ProgramHelpViewer::show(const QString &helpFile, int context)
{
    if (!m_window)
        m_window = new HelpWindow;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_window && m_window->parentWidget() != modal)
        attachTo(modal);
    else if (!modal && m_window->parentWidget())
        detach();
    m_window->showFile(helpFile, context);
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// A window belonging to the modal dialog is not blocked by it.
void ProgramHelpViewer::attachTo(QWidget *dialog)
{
    if (m_attachedTo)
        m_attachedTo->removeEventFilter(this);
    const QRect geometry = m_window->geometry();
    const bool visible = m_window->isVisible();
    m_window->setParent(dialog, Qt::Window);
    if (visible)
        m_window->setGeometry(geometry);
    m_attachedTo = dialog;
    dialog->installEventFilter(this);
}

void ProgramHelpViewer::detach()
{
    if (m_attachedTo)
        m_attachedTo->removeEventFilter(this);
    m_attachedTo = nullptr;
    if (!m_window || !m_window->parentWidget())
        return;
    const QRect geometry = m_window->geometry();
    const bool visible = m_window->isVisible();
    m_window->setParent(nullptr, Qt::Window);
    m_window->setGeometry(geometry);
    if (visible)
        m_window->show();
}

bool ProgramHelpViewer::eventFilter(QObject *watched, QEvent *event)
{
    // The dialog closes: keep the help window, now on its own. Destroying a dialog
    // without closing it takes the window along; the next help request makes a new one.
    if (watched == m_attachedTo && event->type() == QEvent::Hide)
        detach();
    return QObject::eventFilter(watched, event);
}
