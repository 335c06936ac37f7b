#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "widgetbase/CenterWindow.h"
#include "platform/Identity.h"
#include "widgetbase/HintSettings.h"
#include "widgetbase/QuillaneApplication.h"
#include "widgetbase/HintSettings.h"
#include "platform/ProgramMode.h"
#include "widgetbase/QuillaneApplication.h"
#include "platform/QuillaneError.h"
#include "widgetbase/RecentFiles.h"
#include "widgetbase/WindowPlacement.h"
#include "richtexteditor/FormattingToolBar.h"
#include "richtexteditor/RichTextEditor.h"
#include "pageeditor/PagePanel.h"
#include "page/PageRecovery.h"

static void initAppResources()
{
    Q_INIT_RESOURCE(app);
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    initAppResources();
    setObjectName(QStringLiteral("mainWindow"));
    // The preferences file keeps the window's placement under this name.
    setProperty("placementKey", QStringLiteral("TMainForm"));
    setMainWindow(this);
    m_hintSettings = new HintSettings(this);
    m_hintSettings->setHintPause(1200);
    buildControls();
    connectCommands();
    initialize();
}

MainWindow::~MainWindow()
{
    QApplication::instance()->removeEventFilter(this);
    if (mainWindow() == this)
        setMainWindow(nullptr);
}

void MainWindow::initialize()
{
    m_startupPending = true;
    m_editing.inChange = false;
    setWindowIcon(QApplication::windowIcon());
    m_editing.loaded = false;
    m_pagePanel->hide();
    m_pagePanel->move(5, 5);
    m_startupPending = true;
    loadPreferences();
    m_pagePanel->setZoom(m_lastZoom);

    m_recentFiles = new RecentFiles(this);
    m_recentFiles->m_fileMenu = m_fileMenu;
    m_recentFiles->removeOnClick = true;
    m_recentFiles->maximum = 5;
    m_recentFiles->onItemChosen = [this](const QString &path) {
        try {
            openRecentFile(path);
        } catch (const std::exception &error) {
            showDefaultErrorReport(error);
        }
    };
    m_recentFiles->autoSaveName = iniFileName();
    m_recentFiles->autoSaveKey = QStringLiteral("MRU");
    m_recentFiles->autoSave = true;
    m_recentFiles->load();

    applyHintSetting();
    QApplication::instance()->installEventFilter(this); // application-wide keys
    updateCaption();
}

bool MainWindow::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate && m_startupPending)
        runStartUpOnce();
    else if (event->type() == QEvent::Show && m_startupPending)
        // Without a window manager the window may never be activated: start up all the
        // same once the window is on the screen.
        QTimer::singleShot(0, this, &MainWindow::runStartUpOnce);
    return handled;
}

void MainWindow::runStartUpOnce()
{
    if (!m_startupPending || m_activating)
        return;
    m_activating = true;
    try {
        startUp();
    } catch (const std::exception &error) {
        showDefaultErrorReport(error);
    }
    // Once per program start, also when a step failed: a later activation (the window
    // manager's, after every dialog) must never lay the window out or open a page again.
    m_startupPending = false;
    m_activating = false;
}

void MainWindow::loadLayouts()
{
    m_layouts = loadLayoutFile(dataDirectory() + LayoutFileName);
}

void MainWindow::startUp()
{
    if (!m_startupPending)
        return;
    try {
        loadLayouts();
    } catch (const QuillaneError &error) {
        // Reported once; the program runs on with an empty layout table and the start-up
        // steps are not tried again on later activations. A recovered page carries its
        // own layout, so the recovery copies are still offered.
        m_startupPending = false;
        updateControls();
        updateCaption();
        showDefaultErrorReport(error);
        if (offerRecoveredPages()) {
            updateControls();
            updateCaption();
        }
        return;
    }
    loadWindowPlacement(this);
    loadPreferences();
    updateControls();
    findPrinter();
    // Unsaved changes of a program that did not close normally come before the page used
    // last: a recovered page is the one shown.
    const bool recovered = offerRecoveredPages();
    const QStringList &recent = m_recentFiles->items();
    if (!m_startupFile.isEmpty()) {
        // Named on the command line: opened instead of the most recent file (one that is
        // not there is said to be missing); after a recovered page, once "Save changes?"
        // is answered for it.
        if (!recovered || askToSaveChanges())
            openPageFile(m_startupFile);
    } else if (!recovered && !recent.isEmpty() && QFileInfo(recent.constFirst()).isFile()) {
        openPageFile(recent.constFirst());
    }
    QApplication::processEvents();
    m_pagePanel->setVisible(recovered || m_document->isTitled());
    QApplication::processEvents();
    updateControls();
    updateCaption();
    m_startupPending = false;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!mayClose()) {
        event->ignore(); // changes that could not be saved are not thrown away
        return;
    }
    try {
        finishClosing();
    } catch (const std::exception &error) {
        // The preferences could not be written: say so once, and close all the same.
        showDefaultErrorReport(error);
    }
    event->accept();
}

bool MainWindow::mayClose()
{
    try {
        if (!askToSaveChanges())
            return false;
        // Saved, or given up when "Save changes?" was answered No.
        m_recovery->discard();
        return true;
    } catch (const std::exception &error) {
        // The program closes; its recovery copy stays and is offered at the next start.
        showDefaultErrorReport(error);
        return true;
    }
}

void MainWindow::finishClosing()
{
    m_lastZoom = m_pagePanel->zoom();
    savePreferences();
    saveWindowPlacement(this);
    hide();
}

bool MainWindow::isPageShown() const
{
    return m_pagePanel->isVisibleTo(m_scrollContents);
}

bool MainWindow::isEditorShown() const
{
    return m_editor->isVisibleTo(m_scrollContents);
}

int MainWindow::currentCell() const
{
    return m_pagePanel->selectedCell();
}

void MainWindow::updateControls()
{
    if (!m_pagePanel)
        return; // still being built
    const bool page = isPageShown();
    const bool titled = m_document->isTitled();
    m_saveAction->setEnabled(titled);
    m_formattingToolBar->setEnabled(page && isEditorShown());
    m_copyToNextButton->setEnabled(m_formattingToolBar->isEnabled());
    m_copyToAllButton->setEnabled(m_formattingToolBar->isEnabled());
    m_symbolButton->setEnabled(m_formattingToolBar->isEnabled());
    for (QAction *labelCommand : {m_clearContentsAction, m_copyToNextLabelAction, m_copyToAllLabelsAction,
                                  m_insertSymbolAction})
        labelCommand->setEnabled(m_formattingToolBar->isEnabled());
    m_saveAsAction->setEnabled(page);
    m_layoutInfoAction->setEnabled(page);
    m_printSetupAction->setEnabled(page);
    // Print Page looks for a printer when chosen, and says so when there is none.
    m_printPageAction->setEnabled(page);
    m_printPreviewAction->setEnabled(page);
    m_exportPdfAction->setEnabled(page);
    m_fillFromListAction->setEnabled(page);
    m_changeLayoutAction->setEnabled(page);
    m_clearAllAction->setEnabled(page);
    m_printButton->setEnabled(m_printPageAction->isEnabled());
    m_cancelChangesAction->setEnabled(page && titled);
    m_zoomOutButton->setEnabled(page && m_pagePanel->zoom() > SmallestZoom);
    m_zoomInButton->setEnabled(page && m_pagePanel->zoom() < LargestZoom);
    m_emptyPageHint->setVisible(!page);
    m_saveButton->setVisible(m_document->isModified());
    m_cancelButton->setVisible(m_document->isModified() && titled);
    updateUndoActions();
}

void MainWindow::updateCaption()
{
    QString caption = ApplicationName + QLatin1Char(' ');
    if (m_document->isTitled())
        caption += QStringLiteral("  [") + QFileInfo(m_document->fileName()).fileName() + QLatin1Char(']');
    caption += QStringLiteral("    [") + QString::number(m_pagePanel->zoom()) + QStringLiteral("%]");
    setWindowTitle(caption);
    QApplication::processEvents();
}

void MainWindow::bringToFront()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_buttonBar && event->type() == QEvent::Resize) {
        m_buttonPanel->move(m_buttonBar->width() - m_buttonPanel->width(), 0);
        return false;
    }
    if (m_emptyPageHint && watched == m_scrollArea->viewport() && event->type() == QEvent::Resize) {
        m_emptyPageHint->setGeometry(m_scrollArea->viewport()->rect());
        return false;
    }
    if (watched == m_pagePanel && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        m_scrollContents->resize(m_pagePanel->x() + m_pagePanel->width() + 5,
                               m_pagePanel->y() + m_pagePanel->height() + 5);
        return false;
    }
    if (event->type() == QEvent::Wheel)
        return wheelZoom(watched, event) || QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && isEditorShown()
        && (watched == m_editor || watched == m_editor->viewport())) {
        // A key the editor is about to take: the label it goes into comes into view first.
        ensureEditorVisible();
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        // Only while the main window is the active window.
        if (QApplication::activeWindow() == this && event->type() == QEvent::KeyPress) {
            bool consumed = false;
            try {
                consumed = handleApplicationKey(static_cast<QKeyEvent *>(event));
            } catch (const std::exception &error) {
                showDefaultErrorReport(error);
                consumed = true;
            }
            if (consumed)
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::wheelZoom(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    const auto *wheel = static_cast<QWheelEvent *>(event);
    if (widget == nullptr || !(widget == m_scrollArea || m_scrollArea->isAncestorOf(widget)))
        return false;
    const int delta = wheel->angleDelta().y();
    // One step for each notch of a wheel; the small turns of a touchpad add up to one, as
    // long as they go one way with Ctrl held.
    if (!(wheel->modifiers() & Qt::ControlModifier) || (delta > 0) != (m_wheelZoomDelta > 0))
        m_wheelZoomDelta = 0;
    if (!(wheel->modifiers() & Qt::ControlModifier))
        return false;
    constexpr int notch = 120;
    m_wheelZoomDelta += delta;
    try {
        while (m_wheelZoomDelta >= notch) {
            m_wheelZoomDelta -= notch;
            zoomIn();
        }
        while (m_wheelZoomDelta <= -notch) {
            m_wheelZoomDelta += notch;
            zoomOut();
        }
    } catch (const std::exception &error) {
        m_wheelZoomDelta = 0;
        showDefaultErrorReport(error);
    }
    return true; // the page does not scroll under a zoom
}

bool MainWindow::handleApplicationKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        zoomIn();
        return true;
    case Qt::Key_PageUp:
        zoomOut();
        return true;
    case Qt::Key_S:
        // Save's key on a page without a file name, where Save is disabled: Save As.
        if (!m_saveAction->isEnabled() && m_saveAsAction->isEnabled()
            && m_saveAction->shortcuts().contains(QKeySequence(event->keyCombination()))) {
            savePageAs();
            return true;
        }
        return false;
    case Qt::Key_Backtab:
    case Qt::Key_Tab:
        if (!(isEditorShown() && m_editor->hasFocus()))
            return false;
        if (event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier))
            m_pagePanel->activatePreviousCell(currentCell());
        else
            m_pagePanel->activateNextCell(currentCell());
        return true;
    default:
        return false;
    }
}
