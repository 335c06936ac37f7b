#pragma once

#include <QString>

class QWidget;

// A window's normal bounds and maximised state kept in the preferences file, in a
// section per window and screen resolution ("TMainForm_Placement", "..._Placement120"):
// the window's "placementKey" property, else its class name, then "_Placement".
QString PlacementSectionName(const QWidget *form);
void LoadWindowPlacement(QWidget *form);
void SaveWindowPlacement(QWidget *form);
