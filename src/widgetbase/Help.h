#pragma once

#include <QString>

// The program's help: the help file QLN.HLP in the data folder (dataDirectory()), shown by the help
// viewer. Context numbers name its topics.
void showHelpContext(int context);
void showHelpContents();
void showHelpSearch();
void showHelpOnHelp();

class QWidget;
// F1 in the window (a dialog with a Help button) shows the topic with that context number.
void addHelpKey(QWidget *window, int context);

// The viewer that shows help topics; the default opens the program's own help window.
// Tests install their own to see which topic was asked for.
class HelpViewer
{
public:
    virtual ~HelpViewer() = default;
    // context > 0: that topic; 0: contents; -1: search; -2: help on help.
    virtual void show(const QString &helpFile, int context) = 0;
    static void install(HelpViewer *viewer);
};
