#pragma once

class QWidget;

// Places a form before it is shown: on the whole primary screen when it is the main
// window or the main window is maximised, otherwise centred over the main window.
void centerForm(QWidget *form);

// The main window, once it registers itself; centerForm and the message boxes use it.
void setMainWindow(QWidget *mainWindow);
QWidget *mainWindow();
