#pragma once

#include <QString>

class QWidget;

// A window's normal bounds and maximised state kept in the preferences file, in a
// section per window and screen resolution ("TMainForm_Placement", "..._Placement120"):
// the window's "placementKey" property, else its class name, then "_Placement".
QString placementSectionName(const QWidget *form);
void loadWindowPlacement(QWidget *form);
void saveWindowPlacement(QWidget *form);
