#pragma once

class QWidget;

// Places a form before it is shown: on the whole primary screen when it is the main
// window or the main window is maximised, otherwise centred over the main window.
void CenterForm(QWidget *form);

// The main window, once it registers itself; CenterForm and the message boxes use it.
void SetMainWindow(QWidget *mainWindow);
QWidget *MainWindow();
