#pragma once

class QSize;
class QWidget;

// Places a window before it is shown: on the whole primary screen when it is the main
// window or the main window is maximised, otherwise centred over the main window.
void centerWindow(QWidget *window);

// Sizes a window at `wanted`, or as large as the available area of its screen allows
// when that is smaller (the window manager's frame included), and lowers its minimum
// size to that area too: on a small screen at a high device pixel ratio a dialog made
// for a desktop would stand out of the screen, its buttons unreachable. Windows whose
// controls need more room than such a screen gives hold them in a scroll area.
void fitToScreen(QWidget *window, const QSize &wanted);

// The main window, once it registers itself; centerWindow and the message boxes use it.
void setMainWindow(QWidget *mainWindow);
QWidget *mainWindow();
