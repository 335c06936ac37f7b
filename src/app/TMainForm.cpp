#include "app/TMainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/CenterForm.h"
#include "platform/Identity.h"
#include "platform/QuillaneApplication.h"
#include "platform/QuillaneError.h"

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    SetMainWindow(this);
    BuildControls();
    FormCreate();
}

TMainForm::~TMainForm()
{
    if (MainWindow() == this)
        SetMainWindow(nullptr);
}

void TMainForm::BuildControls()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    setFont(font);
    setGeometry(163, 128, 620, 450);

    FileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    QAction *exit = FileMenu->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("Exit1"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Panel3 = new QWidget(central);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(27);
    column->addWidget(Panel3);
    ScrollBox2 = new QScrollArea(central);
    ScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
    ScrollBox2->setFrameShape(QFrame::NoFrame);
    ScrollBox2->setBackgroundRole(QPalette::Button);
    column->addWidget(ScrollBox2, 1);
    setCentralWidget(central);
}

void TMainForm::FormCreate()
{
    StartupPending = true;
    SetModified(false);
    InChange = false;
    setWindowIcon(QApplication::windowIcon());
    CurrentFileName.clear();
    EditorLoaded = false;
    StartupPending = true;
    CurrentCell = 0;
    SetModified(false);
    UpdateCaption();
}

bool TMainForm::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
}

void TMainForm::FormActivate()
{
    if (!StartupPending)
        return;
    UpdateControls();
    QApplication::processEvents();
    SetModified(false);
    UpdateControls();
    UpdateCaption();
    StartupPending = false;
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    FormCloseQuery();
    FormClose();
    event->accept();
}

void TMainForm::FormCloseQuery()
{
}

void TMainForm::FormClose()
{
}

void TMainForm::SetModified(bool value)
{
    if (value == Modified)
        return;
    Modified = value;
    UpdateControls();
}

void TMainForm::UpdateControls()
{
}

void TMainForm::UpdateCaption()
{
    setWindowTitle(GlobalApplicationName + QStringLiteral(" "));
}

void TMainForm::BringToFront()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}
