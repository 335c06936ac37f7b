/*
 * Runs the main window's start-up, closing, modified state, caption and command enabling. The
 * constructor builds the controls and calls FormCreate, which loads preferences and the
 * recent-files list and installs the window as an application-wide event filter. The rest of
 * start-up is deferred to the first activation or show, which loads layouts, placement and the
 * most recent page exactly once, guarded by StartupPending and m_activating. Every change to
 * Modified, the current file or the visible page should be followed by UpdateControls and, where
 * the title changes, UpdateCaption. The event filter handles layout resizes, Ctrl+wheel zoom and
 * the program's own keys.
 */
#include "app/TMainForm.h"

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

#include "platform/CenterForm.h"
#include "platform/Identity.h"
#include "platform/HintSettings.h"
#include "platform/QuillaneApplication.h"
#include "platform/QuillaneError.h"
#include "platform/TMRUFileList.h"
#include "platform/WindowPlacement.h"
#include "printing/PrinterAvailability.h"
#include "richtext/FormattingToolBar.h"
#include "richtext/RichTextEditor.h"
#include "sheet/TQLNPagePanel.h"

static void InitAppResources()
{
    Q_INIT_RESOURCE(app);
}

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    InitAppResources();
    setObjectName(QStringLiteral("MainForm"));
    // The preferences file keeps the window's placement under this name.
    setProperty("placementKey", QStringLiteral("TMainForm"));
    SetMainWindow(this);
    BuildControls();
    ConnectCommands();
    FormCreate();
}

TMainForm::~TMainForm()
{
    QApplication::instance()->removeEventFilter(this);
    if (MainWindow() == this)
        SetMainWindow(nullptr);
}

void TMainForm::FormCreate()
{
    StartupPending = true;
    SetModified(false);
    InChange = false;
    setWindowIcon(QApplication::windowIcon());
    CurrentFileName.clear();
    EditorLoaded = false;
    QuillanePanel->hide();
    QuillanePanel->move(5, 5);
    StartupPending = true;
    CurrentCell = 0;
    LoadPreferences();
    SetModified(false);
    QuillanePanel->SetMagnification(LastZoom);

    MRUList = new TMRUFileList(this);
    MRUList->FileMenu = FileMenu;
    MRUList->RemoveOnClick = true;
    MRUList->Maximum = 5;
    // The handler catches exceptions so that none escapes from the menu's click into Qt's event
    // loop.
    MRUList->OnMRUItemClick = [this](const QString &path) {
        try {
            MRUItemClick(path);
        } catch (const std::exception &error) {
            ShowDefaultErrorReport(error);
        }
    };
    MRUList->AutoSaveName = IniFileName();
    MRUList->AutoSaveKey = QStringLiteral("MRU");
    MRUList->AutoSave = true;
    MRUList->Load();

    mnuShowHint->setChecked(ShowHints);
    HintSettings::Instance().SetHintPause(1200);
    HintSettings::Instance().SetShowHints(ShowHints);
    QApplication::instance()->installEventFilter(this); // application-wide keys
    UpdateCaption();
}

bool TMainForm::event(QEvent *event)
{
    // The base class handles the event first; start-up then runs after the activation or show has
    // taken effect.
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate && StartupPending)
        RunFirstActivation();
    else if (event->type() == QEvent::Show && StartupPending)
        // Without a window manager the window may never be activated: start up all the
        // same once the window is on the screen.
        QTimer::singleShot(0, this, &TMainForm::RunFirstActivation);
    return handled;
}

void TMainForm::RunFirstActivation()
{
    if (!StartupPending || m_activating)
        return;
    // FormActivate calls processEvents, which can deliver another activation or the queued call
    // from the Show handler; this flag stops those from starting up a second time.
    m_activating = true;
    try {
        FormActivate();
    } catch (const std::exception &error) {
        ShowDefaultErrorReport(error);
    }
    // Once per program start, also when a step failed: a later activation (the window
    // manager's, after every dialog) must never lay the window out or open a page again.
    StartupPending = false;
    m_activating = false;
}

void TMainForm::LoadLayouts()
{
    QuillanePanel->LoadLLOFile(ProgramDirectory() + GlobalLayoutFileName);
}

void TMainForm::FormActivate()
{
    if (!StartupPending)
        return;
    try {
        LoadLayouts();
    } catch (const QuillaneError &) {
        // Reported once; the program runs on with an empty layout table and the start-up
        // steps are not tried again on later activations.
        StartupPending = false;
        UpdateControls();
        UpdateCaption();
        throw;
    }
    // Layouts are loaded before the page file is opened; a layout failure stops start-up here
    // without restoring placement or opening a page.
    LoadWindowPlacement(this);
    LoadPreferences();
    UpdateControls();
    PrinterOK = PrinterAvailable(false);
    const QStringList &recent = MRUList->Items();
    // Only the most recent entry is tried, and only when it still names an existing regular file.
    if (!recent.isEmpty() && QFileInfo(recent.constFirst()).isFile())
        OpenQuillaneFile(recent.constFirst());
    QApplication::processEvents();
    // The page panel is shown only when a file name is current after the open.
    QuillanePanel->setVisible(!CurrentFileName.isEmpty());
    QApplication::processEvents();
    SetModified(false);
    UpdateControls();
    UpdateCaption();
    StartupPending = false;
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore(); // changes that could not be saved are not thrown away
        return;
    }
    try {
        FormClose();
    } catch (const std::exception &error) {
        // The preferences could not be written: say so once, and close all the same.
        ShowDefaultErrorReport(error);
    }
    event->accept();
}

bool TMainForm::FormCloseQuery()
{
    try {
        return CheckSaveNeeded();
    } catch (const std::exception &error) {
        ShowDefaultErrorReport(error);
        // If checking for unsaved changes fails, the window may still close, so a failing check
        // never leaves the program impossible to quit.
        return true;
    }
}

void TMainForm::FormClose()
{
    // The zoom is copied before SavePreferences so that the stored value is the current one.
    LastZoom = QuillanePanel->Magnification();
    SavePreferences();
    SaveWindowPlacement(this);
    hide();
}

bool TMainForm::PageShown() const
{
    // Visibility is measured against the scroll contents, so the answer does not depend on whether
    // the main window itself is shown or minimized.
    return QuillanePanel->isVisibleTo(ScrollContents);
}

bool TMainForm::EditorShown() const
{
    return WPRichText1->isVisibleTo(ScrollContents);
}

void TMainForm::SetModified(bool value)
{
    // An unchanged value skips the refresh of every command state.
    if (value == Modified)
        return;
    Modified = value;
    UpdateControls();
}

void TMainForm::UpdateControls()
{
    if (!QuillanePanel)
        return; // still being built
    const bool page = PageShown();
    const bool titled = !CurrentFileName.isEmpty();
    mnuSave->setEnabled(titled);
    WPToolBar1->setEnabled(page && EditorShown());
    // These buttons copy the toolbar's state, and Print copies Print Page, so they must come after
    // the controls they copy. Example: a shown page without a file name disables Save and Cancel
    // Changes but enables Save As.
    ReplicateOnebutton->setEnabled(WPToolBar1->isEnabled());
    ReplicateAllbutton->setEnabled(WPToolBar1->isEnabled());
    GetSymbolbutton->setEnabled(WPToolBar1->isEnabled());
    mnuSaveAs->setEnabled(page);
    mnuLayoutInfo->setEnabled(page);
    mnuPrintSetup->setEnabled(page);
    mnuPrintPage->setEnabled(page && PrinterOK);
    mnuFillFromList->setEnabled(page);
    mnuChangeLayout->setEnabled(page);
    mnuClearAllCellContents->setEnabled(page);
    Printbutton->setEnabled(mnuPrintPage->isEnabled());
    mnuCancelChanges->setEnabled(page && titled);
    ZoomMinusButton->setEnabled(page);
    ZoomPlusButton->setEnabled(page);
    EmptyPageHint->setVisible(!page);
    Savebutton->setVisible(Modified);
    CancelButton->setVisible(Modified && titled);
}

void TMainForm::UpdateCaption()
{
    QString caption = GlobalApplicationName + QLatin1Char(' ');
    if (!CurrentFileName.isEmpty())
        caption += QStringLiteral("  [") + QFileInfo(CurrentFileName).fileName() + QLatin1Char(']');
    caption += QStringLiteral("    [") + QString::number(QuillanePanel->Magnification()) + QStringLiteral("%]");
    setWindowTitle(caption);
    // Events are processed so that the new title is applied at once, even during long operations.
    QApplication::processEvents();
}

void TMainForm::BringToFront()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel3 && event->type() == QEvent::Resize) {
        // Keeps Panel1 against the right edge of Panel3 whenever Panel3 changes width.
        Panel1->move(Panel3->width() - Panel1->width(), 0);
        return false;
    }
    if (EmptyPageHint && watched == ScrollBox2->viewport() && event->type() == QEvent::Resize) {
        EmptyPageHint->setGeometry(ScrollBox2->viewport()->rect());
        return false;
    }
    if (watched == QuillanePanel && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        // The scroll area's contents follow the page panel with a 5-pixel margin. Example: a panel
        // at (5,5) that is 800×600 gives contents of 810×610.
        ScrollContents->resize(QuillanePanel->x() + QuillanePanel->width() + 5,
                               QuillanePanel->y() + QuillanePanel->height() + 5);
        return false;
    }
    if (event->type() == QEvent::Wheel)
        return WheelZoom(watched, event) || QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && EditorShown()
        && (watched == WPRichText1 || watched == WPRichText1->viewport())) {
        // A key the editor is about to take: the label it goes into comes into view first.
        EnsureEditorVisible();
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        // Only while the main window is the active window.
        if (QApplication::activeWindow() == this && event->type() == QEvent::KeyPress) {
            bool consumed = false;
            try {
                consumed = AppMessage(static_cast<QKeyEvent *>(event));
            } catch (const std::exception &error) {
                ShowDefaultErrorReport(error);
                consumed = true;
            }
            if (consumed)
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::WheelZoom(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    const auto *wheel = static_cast<QWheelEvent *>(event);
    if (widget == nullptr || !(widget == ScrollBox2 || ScrollBox2->isAncestorOf(widget)))
        return false;
    const int delta = wheel->angleDelta().y();
    // One step for each notch of a wheel; the small turns of a touchpad add up to one, as
    // long as they go one way with Ctrl held.
    if (!(wheel->modifiers() & Qt::ControlModifier) || (delta > 0) != (m_wheelZoomDelta > 0))
        m_wheelZoomDelta = 0;
    if (!(wheel->modifiers() & Qt::ControlModifier))
        return false;
    constexpr int notch = 120;
    // Example: three touchpad turns of 40 add up to 120 on the third turn, which gives one zoom
    // step and leaves 0.
    m_wheelZoomDelta += delta;
    try {
        while (m_wheelZoomDelta >= notch) {
            m_wheelZoomDelta -= notch;
            ZoomPlusButtonClick();
        }
        while (m_wheelZoomDelta <= -notch) {
            m_wheelZoomDelta += notch;
            ZoomMinusButtonClick();
        }
    } catch (const std::exception &error) {
        m_wheelZoomDelta = 0;
        ShowDefaultErrorReport(error);
    }
    return true; // the page does not scroll under a zoom
}

bool TMainForm::AppMessage(QKeyEvent *event)
{
    // Returning true stops the key from reaching the focused widget; for Tab, this means the
    // editor never inserts a tab character.
    switch (event->key()) {
    case Qt::Key_PageDown:
        ZoomPlusButtonClick();
        return true;
    case Qt::Key_PageUp:
        ZoomMinusButtonClick();
        return true;
    case Qt::Key_S:
        // Save's key on a page without a file name, where Save is disabled: Save As.
        if (!mnuSave->isEnabled() && mnuSaveAs->isEnabled()
            && mnuSave->shortcuts().contains(QKeySequence(event->keyCombination()))) {
            mnuSaveAsClick();
            return true;
        }
        return false;
    case Qt::Key_Backtab:
    case Qt::Key_Tab:
        if (!(EditorShown() && WPRichText1->hasFocus()))
            return false;
        // Shift+Tab may arrive either as Backtab or as Tab with Shift held; both move to the
        // previous cell.
        if (event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier))
            QuillanePanel->PreviousCell(CurrentCell);
        else
            QuillanePanel->NextCell(CurrentCell);
        return true;
    default:
        return false;
    }
}
