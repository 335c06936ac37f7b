/*
 * Builds the main window's widgets, menus and signal wiring in code. BuildControls makes the
 * menus, the button bar, the scrolling page area and the editor, then builds the Edit menu, which
 * needs the formatting toolbar that BuildEditor creates. ConnectCommands ties each control to its
 * handler and needs every control built first, since it connects their pointers. The window's
 * event filter watches Panel3 and the scroll viewport, to keep the right-hand button panel at the
 * bar's edge and the empty-page hint over the visible area.
 */
#include "app/TMainForm.h"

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

#include "platform/CommandGuard.h"
#include "accessories/TSplashform.h"
#include "accessories/WebAddress.h"
#include "platform/Help.h"
#include "platform/StandardKeys.h"
#include "richtext/FormattingToolBar.h"
#include "richtext/RichTextEditor.h"

namespace {

QToolButton *SpeedButton(QWidget *parent, const char *name, int left, const QString &icon,
                         const QString &hint)
{
    // Every icon button on the bar has this form: 21 by 20 pixels, 3 pixels from the top of the
    // 27-pixel bar, at the given left edge, with a 16-pixel icon from the :/icons/ resources.
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, 3, 21, 20);
    button->setIcon(QIcon(QStringLiteral(":/icons/") + icon));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setToolTip(hint);
    // Without focus, a click leaves keyboard focus where it was, for example in the label editor.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QPushButton *BarButton(QWidget *parent, const char *name, int left, const QString &caption,
                       const QColor &colour, const QString &hint)
{
    // The Save and Cancel buttons: bold 8-point captions coloured through the palette's ButtonText
    // role, 49 pixels wide, and hidden at creation.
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
    // Created hidden; nothing in this file shows them.
    button->hide();
    return button;
}

QAction *MenuItem(QMenu *menu, const char *name, const QString &caption)
{
    // The menu creates and owns the action; the object name lets it be found by name like the
    // other controls.
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

void TMainForm::BuildControls()
{
    // Child widgets that set no font of their own inherit this 8-point font.
    setFont(QFont(QStringLiteral("Arial"), 8));
    setGeometry(163, 128, 620, 450);
    BuildMenus();

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    // No margins or spacing, so the bar, the toolbar and the page area sit edge to edge.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // BuildButtonBar creates Panel3, which the next line adds to the column, so this call must
    // come first.
    BuildButtonBar();
    column->addWidget(Panel3);

    ScrollBox2 = new QScrollArea(central);
    ScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
    ScrollBox2->setFrameShape(QFrame::StyledPanel);
    ScrollBox2->setFrameShadow(QFrame::Plain);
    ScrollBox2->setBackgroundRole(QPalette::Button);
    // Not resizable: the contents widget keeps its own size, so a page larger than the view
    // scrolls instead of shrinking to fit.
    ScrollBox2->setWidgetResizable(false);
    ScrollContents = new QWidget;
    ScrollContents->setObjectName(QStringLiteral("ScrollContents"));
    ScrollContents->setBackgroundRole(QPalette::Button);
    // The scroll area takes ownership of ScrollContents and puts it in its viewport.
    ScrollBox2->setWidget(ScrollContents);

    BuildEditor(column); // the formatting toolbar, the page panel and the editor
    // Must follow BuildEditor, because the Edit menu takes its actions from WPToolBar1, and
    // BuildMenus, because it is placed before Help1.
    BuildEditMenu();
    // Stretch 1 gives all spare height to the page area; the bars above keep their own heights.
    column->addWidget(ScrollBox2, 1);
    setCentralWidget(central);

    // Until there is a page the grey area says how to get one.
    EmptyPageHint = new QLabel(QStringLiteral("File > New to choose your label sheet, or File > Open"),
                               ScrollBox2->viewport());
    EmptyPageHint->setObjectName(QStringLiteral("EmptyPageHint"));
    EmptyPageHint->setFont(QApplication::font());
    EmptyPageHint->setForegroundRole(QPalette::PlaceholderText);
    EmptyPageHint->setAlignment(Qt::AlignCenter);
    EmptyPageHint->setWordWrap(true);
    // Transparent to the mouse, so clicks on the grey area reach the viewport beneath it.
    EmptyPageHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    EmptyPageHint->setGeometry(ScrollBox2->viewport()->rect());
    // Raised above the viewport's other children, ScrollContents among them, so the page does not
    // cover the hint.
    EmptyPageHint->raise();
    ScrollBox2->viewport()->installEventFilter(this); // the hint fills the visible area
}

void TMainForm::BuildButtonBar()
{
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    // The fixed 27-pixel height holds buttons 20 pixels high placed 3 pixels from the top.
    Panel3->setFixedHeight(27);
    // Left edges 9, 33, 61, 88, 112 and 143 leave wider gaps between the groups (zoom, print,
    // replicate, symbol) than within them.
    ZoomPlusButton = SpeedButton(Panel3, "ZoomPlusButton", 9, QStringLiteral("zoomin.svg"),
                                 QStringLiteral("Zoom In"));
    ZoomMinusButton = SpeedButton(Panel3, "ZoomMinusButton", 33, QStringLiteral("zoomout.svg"),
                                  QStringLiteral("Zoom Out"));
    Printbutton = SpeedButton(Panel3, "Printbutton", 61, QStringLiteral("print.svg"),
                              QStringLiteral("Print the page"));
    ReplicateOnebutton = SpeedButton(Panel3, "ReplicateOnebutton", 88, QStringLiteral("replicateone.svg"),
                                     QStringLiteral("Clone current label to next label"));
    ReplicateAllbutton = SpeedButton(Panel3, "ReplicateAllbutton", 112, QStringLiteral("replicateall.svg"),
                                     QStringLiteral("Clone current label to all labels"));
    GetSymbolbutton = SpeedButton(Panel3, "GetSymbolbutton", 143, QStringLiteral("symbol.svg"),
                                  QStringLiteral("Insert a Symbol into the selected label"));
    Panel1 = new QWidget(Panel3);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // 140 pixels wide, placed against Panel3's width at this moment; the event filter installed
    // below moves it when the bar is resized.
    Panel1->setGeometry(Panel3->width() - 140, 0, 140, 27);
    // Save at 6 and Cancel at 64 fit side by side, 49 pixels each, in the 140-pixel panel.
    Savebutton = BarButton(Panel1, "Savebutton", 6, QStringLiteral("&Save"), QColor(0, 128, 0),
                           QStringLiteral("Save changes to the page"));
    CancelButton = BarButton(Panel1, "CancelButton", 64, QStringLiteral("&Cancel"), QColor(255, 0, 0),
                             QStringLiteral("Cancel all changes"));
    // Panel1 stays at the bar's right edge.
    Panel3->installEventFilter(this);
}

void TMainForm::BuildMenus()
{
    FileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    New1 = MenuItem(FileMenu, "New1", QStringLiteral("&New "));
    New1->setShortcuts(StandardKeys(QKeySequence::New, QKeySequence(Qt::CTRL | Qt::Key_N)));
    Open1 = MenuItem(FileMenu, "Open1", QStringLiteral("&Open"));
    Open1->setShortcuts(StandardKeys(QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O)));
    mnuChangeLayout = MenuItem(FileMenu, "mnuChangeLayout", QStringLiteral("Change Layout"));
    mnuLayoutInfo = MenuItem(FileMenu, "mnuLayoutInfo", QStringLiteral("Layout Info"));
    // Separators are named too, so every entry of the menu has an object name.
    FileMenu->addSeparator()->setObjectName(QStringLiteral("N3"));
    mnuSave = MenuItem(FileMenu, "mnuSave", QStringLiteral("&Save "));
    // On an untitled page, where Save is disabled, the application-wide keys turn its key
    // into Save As.
    mnuSave->setShortcuts(StandardKeys(QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S)));
    mnuSaveAs = MenuItem(FileMenu, "mnuSaveAs", QStringLiteral("Save &As..."));
    mnuSaveAs->setShortcuts(StandardKeys(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    FileMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
    mnuCancelChanges = MenuItem(FileMenu, "mnuCancelChanges", QStringLiteral("&Cancel Changes"));
    mnuClearAllCellContents = MenuItem(FileMenu, "mnuClearAllCellContents", QStringLiteral("Clear &All Cell Contents"));
    DefaultEditorFont1 = MenuItem(FileMenu, "DefaultEditorFont1", QStringLiteral("&Default Editor Font"));
    FileMenu->addSeparator()->setObjectName(QStringLiteral("N5"));
    mnuPrintPage = MenuItem(FileMenu, "mnuPrintPage", QStringLiteral("P&rint Page"));
    mnuPrintPage->setShortcuts(StandardKeys(QKeySequence::Print, QKeySequence(Qt::CTRL | Qt::Key_P)));
    mnuFillFromList = MenuItem(FileMenu, "mnuFillFromList", QStringLiteral("Fill from Address List..."));
    mnuPrintSetup = MenuItem(FileMenu, "mnuPrintSetup", QStringLiteral("Print Set&up"));
    mnuPrinterFindtuning = MenuItem(FileMenu, "mnuPrinterFindtuning", QStringLiteral("Printer Fine Tuning"));
    FileMenu->addSeparator()->setObjectName(QStringLiteral("N2"));
    Exit1 = MenuItem(FileMenu, "Exit1", QStringLiteral("E&xit"));
    Exit1->setShortcuts(StandardKeys(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));

    Help1 = menuBar()->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Contents1 = MenuItem(Help1, "Contents1", QStringLiteral("&Contents"));
    // The main window's help key; each dialog with a Help button has its own.
    Contents1->setShortcuts(StandardKeys(QKeySequence::HelpContents, QKeySequence(Qt::Key_F1)));
    SearchforHelpOn1 = MenuItem(Help1, "SearchforHelpOn1", QStringLiteral("Search for Help On..."));
    HelponHelp1 = MenuItem(Help1, "HelponHelp1", QStringLiteral("Help on Help"));
    ConfigurationInformation1 = MenuItem(Help1, "ConfigurationInformation1", QStringLiteral("Configuration Information"));
    TechnicalSupport1 = MenuItem(Help1, "TechnicalSupport1", QStringLiteral("Technical Support"));
    About1 = MenuItem(Help1, "About1", QStringLiteral("&About"));
    Help1->addSeparator()->setObjectName(QStringLiteral("N4"));
    VisitOurInternetWebsite1 = MenuItem(Help1, "VisitOurInternetWebsite1", QStringLiteral("Visit Our Internet Website"));
    // Checkable and checked at first; the action toggles its own check before triggered reaches
    // mnushowHintClick.
    mnuShowHint = MenuItem(Help1, "mnuShowHint", QStringLiteral("&Show Hints"));
    mnuShowHint->setCheckable(true);
    mnuShowHint->setChecked(true);
    FrequentlyAskedQuestions1 = MenuItem(Help1, "FrequentlyAskedQuestions1", QStringLiteral("Frequently Asked Questions"));

    // Not in the menu bar: the label's context menu. Two of its items share their handlers with
    // the replicate buttons in ConnectCommands.
    WPPopupMenu = new QMenu(this);
    WPPopupMenu->setObjectName(QStringLiteral("WPPopupMenu"));
    Clear1 = MenuItem(WPPopupMenu, "Clear1", QStringLiteral("Clear Contents"));
    CopyContentstoNextLabel1 = MenuItem(WPPopupMenu, "CopyContentstoNextLabel1", QStringLiteral("Copy Contents to Next Label"));
    CopyContentstoAllLabels1 = MenuItem(WPPopupMenu, "CopyContentstoAllLabels1", QStringLiteral("Copy Contents to All Labels"));
}

// The label editor's commands, shared with the formatting toolbar: they carry its keys,
// and are enabled with it.
void TMainForm::BuildEditMenu()
{
    EditMenu = new QMenu(QStringLiteral("&Edit"), this);
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    // insertMenu places Edit before Help, so Help1 must already exist.
    menuBar()->insertMenu(Help1->menuAction(), EditMenu);
    // These are the toolbar's own actions, not copies, so a check on Bold, for example, shows in
    // both places at once.
    EditMenu->addAction(WPToolBar1->UndoAction());
    EditMenu->addAction(WPToolBar1->RedoAction());
    EditMenu->addSeparator();
    EditMenu->addAction(WPToolBar1->CutAction());
    EditMenu->addAction(WPToolBar1->CopyAction());
    EditMenu->addAction(WPToolBar1->PasteAction());
    EditMenu->addAction(WPToolBar1->SelectAllAction());
    EditMenu->addSeparator();
    EditMenu->addAction(WPToolBar1->BoldAction());
    EditMenu->addAction(WPToolBar1->ItalicAction());
    EditMenu->addAction(WPToolBar1->UnderlineAction());
    EditMenu->addSeparator();
    EditMenu->addAction(WPToolBar1->LeftAction());
    EditMenu->addAction(WPToolBar1->CenterAction());
    EditMenu->addAction(WPToolBar1->RightAction());
}

void TMainForm::ConnectCommands()
{
    // Each handler is wrapped by Guarded. A command reached from both a menu item and a button
    // connects both to the same member function.
    connect(New1, &QAction::triggered, this, Guarded(this, &TMainForm::New1Click));
    connect(Open1, &QAction::triggered, this, Guarded(this, &TMainForm::Open1Click));
    connect(mnuSave, &QAction::triggered, this, Guarded(this, &TMainForm::mnuSaveClick));
    connect(mnuSaveAs, &QAction::triggered, this, Guarded(this, &TMainForm::mnuSaveAsClick));
    connect(mnuCancelChanges, &QAction::triggered, this, Guarded(this, &TMainForm::mnuCancelChangesClick));
    connect(mnuClearAllCellContents, &QAction::triggered, this,
            Guarded(this, &TMainForm::mnuClearAllCellContentsClick));
    connect(DefaultEditorFont1, &QAction::triggered, this, Guarded(this, &TMainForm::DefaultEditorFont1Click));
    connect(Exit1, &QAction::triggered, this, Guarded(this, &TMainForm::Exit1Click));
    connect(mnuShowHint, &QAction::triggered, this, Guarded(this, &TMainForm::mnushowHintClick));
    connect(Savebutton, &QPushButton::clicked, this, Guarded(this, &TMainForm::SavebuttonClick));
    connect(CancelButton, &QPushButton::clicked, this, Guarded(this, &TMainForm::CancelButtonClick));
    connect(ZoomPlusButton, &QToolButton::clicked, this, Guarded(this, &TMainForm::ZoomPlusButtonClick));
    connect(ZoomMinusButton, &QToolButton::clicked, this, Guarded(this, &TMainForm::ZoomMinusButtonClick));
    connect(ReplicateOnebutton, &QToolButton::clicked, this, Guarded(this, &TMainForm::ReplicateOnebuttonClick));
    // The context menu's copy items run the same handlers as the replicate buttons above and below
    // them.
    connect(CopyContentstoNextLabel1, &QAction::triggered, this, Guarded(this, &TMainForm::ReplicateOnebuttonClick));
    connect(ReplicateAllbutton, &QToolButton::clicked, this, Guarded(this, &TMainForm::ReplicateAllbuttonClick));
    connect(CopyContentstoAllLabels1, &QAction::triggered, this, Guarded(this, &TMainForm::ReplicateAllbuttonClick));
    connect(Clear1, &QAction::triggered, this, Guarded(this, &TMainForm::Clear1Click));
    connect(GetSymbolbutton, &QToolButton::clicked, this, Guarded(this, &TMainForm::GetSymbolbuttonClick));
    connect(ConfigurationInformation1, &QAction::triggered, this,
            Guarded(this, &TMainForm::ConfigurationInformation1Click));
    // About, the web site and the help items connect plain lambdas, without Guarded.
    connect(About1, &QAction::triggered, this, [this] { ShowAboutBox(this); });
    // The menu item's bool argument is dropped, because the lambda takes none.
    connect(VisitOurInternetWebsite1, &QAction::triggered, this, [] { OpenMakerWebsite(); });
    connect(mnuPrintPage, &QAction::triggered, this, Guarded(this, &TMainForm::mnuPrintPageClick));
    connect(mnuFillFromList, &QAction::triggered, this, Guarded(this, &TMainForm::mnuFillFromListClick));
    connect(Printbutton, &QToolButton::clicked, this, Guarded(this, &TMainForm::PrintbuttonClick));
    connect(mnuPrintSetup, &QAction::triggered, this, Guarded(this, &TMainForm::mnuPrintSetupClick));
    connect(mnuPrinterFindtuning, &QAction::triggered, this, Guarded(this, &TMainForm::mnuPrinterFindtuningClick));
    connect(mnuChangeLayout, &QAction::triggered, this, Guarded(this, &TMainForm::mnuChangeLayoutClick));
    connect(mnuLayoutInfo, &QAction::triggered, this, Guarded(this, &TMainForm::mnuLayoutInfoClick));
    connect(Contents1, &QAction::triggered, this, [] { ShowHelpContents(); });
    connect(SearchforHelpOn1, &QAction::triggered, this, [] { ShowHelpSearch(); });
    connect(HelponHelp1, &QAction::triggered, this, [] { ShowHelpOnHelp(); });
    // Technical support and the questions page open fixed help contexts, as the symbol dialog's
    // Help button does with its own.
    connect(TechnicalSupport1, &QAction::triggered, this, [] { ShowHelpContext(1015); });
    connect(FrequentlyAskedQuestions1, &QAction::triggered, this, [] { ShowHelpContext(911); });
}
