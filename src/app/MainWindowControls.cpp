/*
 * Builds the main window's menus, button bar, scroll area and empty-page hint, then wires them to
 * its commands. buildControls calls buildMenus, buildButtonBar, buildEditor and buildEditMenu in
 * an order the later steps rely on: the Edit menu needs the Help menu, the label menu's anchor
 * actions, the button bar and the formatting toolbar to exist already. connectCommands joins the
 * actions and buttons to MainWindow slots, so it must run after buildControls. Several menus and
 * buttons reuse the same QAction objects rather than copies, so each command keeps one enabled
 * state and one set of keys.
 */
#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgetbase/CommandGuard.h"
#include "accessories/AboutBox.h"
#include "accessories/WebAddress.h"
#include "widgetbase/Help.h"
#include "platform/StandardKeys.h"
#include "richtexteditor/FormattingToolBar.h"
#include "richtexteditor/RichTextEditor.h"

namespace {

// Makes a flat 21×20 icon button for the 27-pixel button bar, placed by hand at x = left, y = 3,
// with the icon file looked up under the :/icons/ resource prefix. NoFocus keeps a click from
// taking the keyboard focus away from the label editor.
QToolButton *speedButton(QWidget *parent, const char *name, int left, const QString &icon,
                         const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, 3, 21, 20);
    button->setIcon(QIcon(QStringLiteral(":/icons/") + icon));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A button of the button bar for a menu's action.
QToolButton *actionButton(QWidget *parent, const char *name, int left, QAction *action)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, 3, 21, 20);
    // setDefaultAction makes the button show the action's icon, text, tooltip and enabled state
    // and trigger it, so no tooltip is set here and no separate connection is needed for the
    // button.
    button->setDefaultAction(action);
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A 49×20 text button in bold 8-point Arial, whose caption is drawn in the given colour through
// the palette's ButtonText role. It starts hidden; nothing here shows it.
QPushButton *barButton(QWidget *parent, const char *name, int left, const QString &caption,
                       const QColor &colour, const QString &hint)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, 3, 49, 20);
    QFont font(QStringLiteral("Arial"), 8);
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    return button;
}

// Appends an action with this caption to the menu and names it, then returns it so the caller can
// add keys, a check state or connections.
QAction *menuItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

void MainWindow::buildControls()
{
    setFont(QFont(QStringLiteral("Arial"), 8));
    setGeometry(163, 128, 620, 450);
    // Menus come first, because buildEditMenu later puts the Edit menu in front of the Help menu
    // and inserts items in front of the label menu's actions, all of which are made here.
    buildMenus();

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The button bar must exist before buildEditMenu, which places the Undo and Redo buttons on
    // it.
    buildButtonBar();
    column->addWidget(m_buttonBar);

    m_scrollArea = new QScrollArea(central);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setFrameShape(QFrame::StyledPanel);
    m_scrollArea->setFrameShadow(QFrame::Plain);
    m_scrollArea->setBackgroundRole(QPalette::Button);
    // Not resizable: the contents widget keeps the size it is given and the area scrolls, instead
    // of the page being stretched to fit the viewport.
    m_scrollArea->setWidgetResizable(false);
    // Created without a parent; setWidget hands it to the scroll area, which then owns it.
    m_scrollContents = new QWidget;
    m_scrollContents->setObjectName(QStringLiteral("scrollContents"));
    m_scrollContents->setBackgroundRole(QPalette::Button);
    m_scrollArea->setWidget(m_scrollContents);

    buildEditor(column); // the formatting toolbar, the page panel and the editor
    buildEditMenu();
    // Stretch 1 gives the scroll area all the height left over by the button bar and whatever
    // buildEditor added above it.
    column->addWidget(m_scrollArea, 1);
    setCentralWidget(central);

    // Until there is a page the grey area says how to get one.
    m_emptyPageHint = new QLabel(QStringLiteral("File > New to choose your label sheet, or File > Open"),
                               m_scrollArea->viewport());
    m_emptyPageHint->setObjectName(QStringLiteral("emptyPageHint"));
    m_emptyPageHint->setFont(QApplication::font());
    m_emptyPageHint->setForegroundRole(QPalette::PlaceholderText);
    m_emptyPageHint->setAlignment(Qt::AlignCenter);
    m_emptyPageHint->setWordWrap(true);
    // Clicks pass through the hint to the viewport beneath it.
    m_emptyPageHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyPageHint->setGeometry(m_scrollArea->viewport()->rect());
    // Raised so it is drawn over the scroll contents, which share the viewport as parent.
    m_emptyPageHint->raise();
    m_scrollArea->viewport()->installEventFilter(this); // the hint fills the visible area
}

void MainWindow::buildButtonBar()
{
    m_buttonBar = new QWidget(this);
    m_buttonBar->setObjectName(QStringLiteral("buttonBar"));
    // The fixed 27-pixel height fits the 20-pixel buttons placed at y = 3, with room left below
    // them.
    m_buttonBar->setFixedHeight(27);
    // Buttons sit at hand-set x positions, each 21 pixels wide: zoom at 9 and 33, print at 61,
    // clone at 88 and 112, and symbol at 143. buildEditMenu later adds Undo and Redo at 174 and
    // 198, and the wider gaps split the buttons into groups.
    m_zoomInButton = speedButton(m_buttonBar, "zoomInButton", 9, QStringLiteral("zoomin.svg"),
                                 QStringLiteral("Zoom In"));
    m_zoomOutButton = speedButton(m_buttonBar, "zoomOutButton", 33, QStringLiteral("zoomout.svg"),
                                  QStringLiteral("Zoom Out"));
    m_printButton = speedButton(m_buttonBar, "printButton", 61, QStringLiteral("print.svg"),
                              QStringLiteral("Print the page"));
    m_copyToNextButton = speedButton(m_buttonBar, "copyToNextButton", 88, QStringLiteral("replicateone.svg"),
                                     QStringLiteral("Clone current label to next label"));
    m_copyToAllButton = speedButton(m_buttonBar, "copyToAllButton", 112, QStringLiteral("replicateall.svg"),
                                     QStringLiteral("Clone current label to all labels"));
    m_symbolButton = speedButton(m_buttonBar, "symbolButton", 143, QStringLiteral("symbol.svg"),
                                  QStringLiteral("Insert a Symbol into the selected label"));
    m_buttonPanel = new QWidget(m_buttonBar);
    m_buttonPanel->setObjectName(QStringLiteral("buttonPanel"));
    // The panel is placed from the bar's width at the moment it is built, before any layout has
    // sized the bar. Save at 6 and Cancel at 64, each 49 wide, end at 113, inside the panel's 140.
    m_buttonPanel->setGeometry(m_buttonBar->width() - 140, 0, 140, 27);
    m_saveButton = barButton(m_buttonPanel, "saveButton", 6, QStringLiteral("&Save"), QColor(0, 128, 0),
                           QStringLiteral("Save changes to the page"));
    m_cancelButton = barButton(m_buttonPanel, "cancelButton", 64, QStringLiteral("&Cancel"), QColor(255, 0, 0),
                             QStringLiteral("Cancel all changes"));
    // m_buttonPanel stays at the bar's right edge.
    m_buttonBar->installEventFilter(this);
}

void MainWindow::buildMenus()
{
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    m_fileMenu->setObjectName(QStringLiteral("fileMenu"));
    m_newAction = menuItem(m_fileMenu, "newAction", QStringLiteral("&New "));
    // Each key list comes from standardKeys, given the platform's standard key and a Ctrl
    // combination for the same command.
    m_newAction->setShortcuts(standardKeys(QKeySequence::New, QKeySequence(Qt::CTRL | Qt::Key_N)));
    m_openAction = menuItem(m_fileMenu, "openAction", QStringLiteral("&Open"));
    m_openAction->setShortcuts(standardKeys(QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O)));
    m_changeLayoutAction = menuItem(m_fileMenu, "changeLayoutAction", QStringLiteral("Change Layout"));
    m_newLayoutAction = menuItem(m_fileMenu, "newLayoutAction", QStringLiteral("New Layout..."));
    m_layoutInfoAction = menuItem(m_fileMenu, "layoutInfoAction", QStringLiteral("Layout Info"));
    m_fileMenu->addSeparator();
    m_saveAction = menuItem(m_fileMenu, "saveAction", QStringLiteral("&Save "));
    // On an untitled page, where Save is disabled, the application-wide keys turn its key
    // into Save As.
    m_saveAction->setShortcuts(standardKeys(QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S)));
    m_saveAsAction = menuItem(m_fileMenu, "saveAsAction", QStringLiteral("Save &As..."));
    m_saveAsAction->setShortcuts(standardKeys(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    m_fileMenu->addSeparator();
    m_cancelChangesAction = menuItem(m_fileMenu, "cancelChangesAction", QStringLiteral("&Cancel Changes"));
    m_clearAllAction = menuItem(m_fileMenu, "clearAllAction", QStringLiteral("C&lear All Cell Contents"));
    m_defaultFontAction = menuItem(m_fileMenu, "defaultFontAction", QStringLiteral("&Default Editor Font"));
    m_fileMenu->addSeparator();
    m_printPageAction = menuItem(m_fileMenu, "printPageAction", QStringLiteral("P&rint Page"));
    m_printPageAction->setShortcuts(standardKeys(QKeySequence::Print, QKeySequence(Qt::CTRL | Qt::Key_P)));
    m_printPreviewAction = menuItem(m_fileMenu, "printPreviewAction", QStringLiteral("Print Pre&view..."));
    m_exportPdfAction = menuItem(m_fileMenu, "exportPdfAction", QStringLiteral("&Export as PDF..."));
    m_fillFromListAction = menuItem(m_fileMenu, "fillFromListAction", QStringLiteral("Fill from Address List..."));
    m_printSetupAction = menuItem(m_fileMenu, "printSetupAction", QStringLiteral("Print Set&up"));
    m_fineTuningAction = menuItem(m_fileMenu, "fineTuningAction", QStringLiteral("Printer Fine Tuning"));
    m_fileMenu->addSeparator();
    m_exitAction = menuItem(m_fileMenu, "exitAction", QStringLiteral("E&xit"));
    m_exitAction->setShortcuts(standardKeys(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));

    m_helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    m_helpMenu->setObjectName(QStringLiteral("helpMenu"));
    m_helpContentsAction = menuItem(m_helpMenu, "helpContentsAction", QStringLiteral("&Contents"));
    // The main window's help key; each dialog with a Help button has its own.
    m_helpContentsAction->setShortcuts(standardKeys(QKeySequence::HelpContents, QKeySequence(Qt::Key_F1)));
    m_helpSearchAction = menuItem(m_helpMenu, "helpSearchAction", QStringLiteral("Search for Help On..."));
    m_helpOnHelpAction = menuItem(m_helpMenu, "helpOnHelpAction", QStringLiteral("Help on Help"));
    m_configurationAction = menuItem(m_helpMenu, "configurationAction", QStringLiteral("Configuration Information"));
    m_technicalSupportAction = menuItem(m_helpMenu, "technicalSupportAction", QStringLiteral("Technical Support"));
    m_aboutAction = menuItem(m_helpMenu, "aboutAction", QStringLiteral("&About"));
    m_helpMenu->addSeparator();
    m_websiteAction = menuItem(m_helpMenu, "websiteAction", QStringLiteral("Visit Our Internet Website"));
    m_showHintsAction = menuItem(m_helpMenu, "showHintsAction", QStringLiteral("&Show Hints"));
    // Checkable and checked at start; its triggered signal goes to toggleHints in connectCommands.
    m_showHintsAction->setCheckable(true);
    m_showHintsAction->setChecked(true);
    m_faqAction = menuItem(m_helpMenu, "faqAction", QStringLiteral("Frequently Asked Questions"));

    // A menu with no title that is not put on the menu bar. Its Picture Size and Barcode items are
    // enabled afresh from the editor's selection each time it is about to show.
    m_editorMenu = new QMenu(this);
    m_editorMenu->setObjectName(QStringLiteral("editorMenu"));
    // Clear Contents here and Picture Size below are the anchors that buildEditMenu inserts the
    // shared clipboard and insert actions in front of, so both must exist before it runs.
    m_clearLabelAction = menuItem(m_editorMenu, "clearLabelAction", QStringLiteral("Clear Contents"));
    m_copyToNextAction = menuItem(m_editorMenu, "copyToNextAction", QStringLiteral("Copy Contents to Next Label"));
    m_copyToAllAction = menuItem(m_editorMenu, "copyToAllAction", QStringLiteral("Copy Contents to All Labels"));
    m_editorMenu->addSeparator();
    m_pictureSizeAction = menuItem(m_editorMenu, "pictureSizeAction", QStringLiteral("Picture Size..."));
    m_barcodeAction = menuItem(m_editorMenu, "barcodeAction", QStringLiteral("Barcode..."));
}

// Undo and Redo, the page's, say what they would undo or redo and are enabled when there is
// something. The label editor's commands follow, shared with the formatting toolbar: they
// carry its keys and are enabled with it, as are the label commands of the button bar.
void MainWindow::buildEditMenu()
{
    // Built after buildMenus, buildButtonBar and buildEditor, because it uses the Help menu, the
    // label menu's anchors, m_buttonBar and m_formattingToolBar.
    m_editMenu = new QMenu(QStringLiteral("&Edit"), this);
    m_editMenu->setObjectName(QStringLiteral("editMenu"));
    // Inserting in front of the Help menu's action places Edit between File and Help, although
    // Edit is made last.
    menuBar()->insertMenu(m_helpMenu->menuAction(), m_editMenu);
    m_undoAction = menuItem(m_editMenu, "undoAction", QStringLiteral("&Undo"));
    // Uses the theme's icon when there is one, and otherwise the bundled SVG.
    m_undoAction->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo"),
                                           QIcon(QStringLiteral(":/richtext/icons/edit-undo.svg"))));
    m_undoAction->setShortcuts(standardKeys(QKeySequence::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z)));
    m_redoAction = menuItem(m_editMenu, "redoAction", QStringLiteral("&Redo"));
    m_redoAction->setIcon(QIcon::fromTheme(QStringLiteral("edit-redo"),
                                           QIcon(QStringLiteral(":/richtext/icons/edit-redo.svg"))));
    // Ctrl+Y is added as a second Redo key only when the list lacks it, so it never appears twice.
    // For example, a list holding only Ctrl+Shift+Z becomes Ctrl+Shift+Z then Ctrl+Y, and a list
    // already holding Ctrl+Y is left as it is.
    QList<QKeySequence> redoKeys = standardKeys(QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        redoKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Y));
    m_redoAction->setShortcuts(redoKeys);
    // The button bar's Undo and Redo are these very actions: text, state and all.
    m_undoButton = actionButton(m_buttonBar, "undoButton", 174, m_undoAction);
    m_redoButton = actionButton(m_buttonBar, "redoButton", 198, m_redoAction);
    m_editMenu->addSeparator();
    m_editMenu->addAction(m_formattingToolBar->cutAction());
    m_editMenu->addAction(m_formattingToolBar->copyAction());
    m_editMenu->addAction(m_formattingToolBar->pasteAction());
    m_editMenu->addAction(m_formattingToolBar->selectAllAction());
    m_editMenu->addSeparator();
    m_clearContentsAction = menuItem(m_editMenu, "clearContentsAction", QStringLiteral("Clear Co&ntents"));
    m_copyToNextLabelAction = menuItem(m_editMenu, "copyToNextLabelAction", QStringLiteral("Copy to Ne&xt Label"));
    m_copyToAllLabelsAction = menuItem(m_editMenu, "copyToAllLabelsAction", QStringLiteral("Cop&y to All Labels"));
    m_editMenu->addSeparator();
    m_insertSymbolAction = menuItem(m_editMenu, "insertSymbolAction", QStringLiteral("Insert Sy&mbol..."));
    m_editMenu->addAction(m_formattingToolBar->insertPictureAction());
    m_editMenu->addAction(m_formattingToolBar->insertBarcodeAction());
    m_editMenu->addSeparator();
    m_editMenu->addAction(m_formattingToolBar->boldAction());
    m_editMenu->addAction(m_formattingToolBar->italicAction());
    m_editMenu->addAction(m_formattingToolBar->underlineAction());
    m_editMenu->addSeparator();
    m_editMenu->addAction(m_formattingToolBar->leftAction());
    m_editMenu->addAction(m_formattingToolBar->centerAction());
    m_editMenu->addAction(m_formattingToolBar->rightAction());
    // Inserted in front of Picture Size, so that part of the label menu reads Insert Picture,
    // Insert Barcode, Picture Size, Barcode.
    m_editorMenu->insertAction(m_pictureSizeAction, m_formattingToolBar->insertPictureAction());
    m_editorMenu->insertAction(m_pictureSizeAction, m_formattingToolBar->insertBarcodeAction());
    // The clipboard first in the label's own menu: the Edit menu's actions themselves.
    m_editorMenu->insertActions(m_clearLabelAction, {m_formattingToolBar->cutAction(), m_formattingToolBar->copyAction(),
                                                     m_formattingToolBar->pasteAction()});
    // With the insertion above, the label menu opens with Cut, Copy and Paste, then this
    // separator, then Clear Contents and the two copy items.
    m_editorMenu->insertSeparator(m_clearLabelAction);
}

void MainWindow::connectCommands()
{
    // Command slots are wrapped by guarded(this, …). The About box, the website, the help items
    // and the label menu's aboutToShow are connected to plain lambdas instead.
    connect(m_newAction, &QAction::triggered, this, guarded(this, &MainWindow::newPage));
    connect(m_openAction, &QAction::triggered, this, guarded(this, &MainWindow::openPage));
    connect(m_saveAction, &QAction::triggered, this, guarded(this, &MainWindow::savePage));
    connect(m_saveAsAction, &QAction::triggered, this, guarded(this, &MainWindow::savePageAs));
    connect(m_cancelChangesAction, &QAction::triggered, this, guarded(this, &MainWindow::cancelChanges));
    connect(m_clearAllAction, &QAction::triggered, this,
            guarded(this, &MainWindow::clearAllLabels));
    connect(m_defaultFontAction, &QAction::triggered, this, guarded(this, &MainWindow::chooseDefaultFont));
    connect(m_exitAction, &QAction::triggered, this, guarded(this, &MainWindow::exitProgram));
    connect(m_showHintsAction, &QAction::triggered, this, guarded(this, &MainWindow::toggleHints));
    // The button bar's Save and Cancel have their own slots rather than savePage and
    // cancelChanges.
    connect(m_saveButton, &QPushButton::clicked, this, guarded(this, &MainWindow::onSaveButtonClicked));
    connect(m_cancelButton, &QPushButton::clicked, this, guarded(this, &MainWindow::onCancelButtonClicked));
    connect(m_zoomInButton, &QToolButton::clicked, this, guarded(this, &MainWindow::zoomIn));
    connect(m_zoomOutButton, &QToolButton::clicked, this, guarded(this, &MainWindow::zoomOut));
    // Copy to next, copy to all and clear each have several triggers (a button, the label menu and
    // the Edit menu), and all of them reach the same slot.
    connect(m_copyToNextButton, &QToolButton::clicked, this, guarded(this, &MainWindow::copyToNextLabel));
    connect(m_copyToNextAction, &QAction::triggered, this, guarded(this, &MainWindow::copyToNextLabel));
    connect(m_copyToAllButton, &QToolButton::clicked, this, guarded(this, &MainWindow::copyToAllLabels));
    connect(m_copyToAllAction, &QAction::triggered, this, guarded(this, &MainWindow::copyToAllLabels));
    connect(m_clearLabelAction, &QAction::triggered, this, guarded(this, &MainWindow::clearLabel));
    // One connection per action serves both the Edit menu item and its button bar button, since
    // actionButton reuses the action.
    connect(m_undoAction, &QAction::triggered, this, guarded(this, &MainWindow::undo));
    connect(m_redoAction, &QAction::triggered, this, guarded(this, &MainWindow::redo));
    connect(m_clearContentsAction, &QAction::triggered, this, guarded(this, &MainWindow::clearLabel));
    connect(m_copyToNextLabelAction, &QAction::triggered, this, guarded(this, &MainWindow::copyToNextLabel));
    connect(m_copyToAllLabelsAction, &QAction::triggered, this, guarded(this, &MainWindow::copyToAllLabels));
    connect(m_insertSymbolAction, &QAction::triggered, this, guarded(this, &MainWindow::insertSymbol));
    connect(m_symbolButton, &QToolButton::clicked, this, guarded(this, &MainWindow::insertSymbol));
    // The shared insert actions are connected once here; the toolbar, the Edit menu and the label
    // menu all fire this same signal.
    connect(m_formattingToolBar->insertPictureAction(), &QAction::triggered, this,
            guarded(this, &MainWindow::insertPictureFromFile));
    connect(m_pictureSizeAction, &QAction::triggered, this, guarded(this, &MainWindow::changePictureSize));
    connect(m_formattingToolBar->insertBarcodeAction(), &QAction::triggered, this,
            guarded(this, &MainWindow::insertBarcode));
    // The label menu's Barcode item edits the selected barcode, while the shared insert action
    // above makes a new one.
    connect(m_barcodeAction, &QAction::triggered, this, guarded(this, &MainWindow::changeSelectedBarcode));
    // Enabled states are worked out just before the label menu opens, so Picture Size and Barcode
    // can be used only when the editor has that kind of object selected.
    connect(m_editorMenu, &QMenu::aboutToShow, this, [this] {
        m_pictureSizeAction->setEnabled(m_editor->selectedPicture().has_value());
        m_barcodeAction->setEnabled(m_editor->selectedBarcode().has_value());
    });
    connect(m_configurationAction, &QAction::triggered, this,
            guarded(this, &MainWindow::openConfigurationReport));
    connect(m_aboutAction, &QAction::triggered, this, [this] { showAboutBox(this); });
    connect(m_websiteAction, &QAction::triggered, this, [] { openMakerWebsite(); });
    connect(m_printPageAction, &QAction::triggered, this, guarded(this, &MainWindow::printPage));
    connect(m_printPreviewAction, &QAction::triggered, this, guarded(this, &MainWindow::printPreview));
    connect(m_exportPdfAction, &QAction::triggered, this, guarded(this, &MainWindow::exportPdf));
    connect(m_fillFromListAction, &QAction::triggered, this, guarded(this, &MainWindow::fillFromAddressList));
    // The print button has its own slot, apart from the menu's printPage.
    connect(m_printButton, &QToolButton::clicked, this, guarded(this, &MainWindow::onPrintButtonClicked));
    connect(m_printSetupAction, &QAction::triggered, this, guarded(this, &MainWindow::printSetup));
    connect(m_fineTuningAction, &QAction::triggered, this, guarded(this, &MainWindow::printerFineTuning));
    connect(m_changeLayoutAction, &QAction::triggered, this, guarded(this, &MainWindow::changeLayout));
    connect(m_newLayoutAction, &QAction::triggered, this, guarded(this, &MainWindow::newLayout));
    connect(m_layoutInfoAction, &QAction::triggered, this, guarded(this, &MainWindow::showLayoutInfo));
    connect(m_helpContentsAction, &QAction::triggered, this, [] { showHelpContents(); });
    connect(m_helpSearchAction, &QAction::triggered, this, [] { showHelpSearch(); });
    connect(m_helpOnHelpAction, &QAction::triggered, this, [] { showHelpOnHelp(); });
    connect(m_technicalSupportAction, &QAction::triggered, this, [] { showHelpContext(1015); });
    connect(m_faqAction, &QAction::triggered, this, [] { showHelpContext(911); });
}
