#pragma once

#include <QString>

// The product's identity values: assigned once, before any window exists.
extern const QString ApplicationName;
extern const QString ApplicationVersion;
extern const QString ApplicationPrefix;
extern const QString PageFileExtension;
extern const QString PageFileDescription;
extern const QString LayoutFileName;

// The folder of the running program, always ending with "/". In a portable installation
// (platform/ProgramMode.h) the layout file, the preferences file and the help file live
// there.
QString programDirectory();
// The folder of the layout file and the help file, ending with "/": the program folder
// when portable, the installation's data folder (/usr/share/quillane/) when installed.
QString dataDirectory();
// The preferences file: programDirectory() + ApplicationPrefix + ".ini" when
// portable, $XDG_CONFIG_HOME/quillane/QLNML.ini when installed (the folder is made on
// the way).
QString iniFileName();
// Where untitled pages are proposed and the page dialogs start at first, ending with "/":
// the program folder when portable, the user's documents folder (else the home folder)
// when installed.
QString documentsDirectory();

// Tests run several "installations" from one build: they point the program folder
// elsewhere. An empty path returns to the running program's own folder.
void setProgramDirectory(const QString &path);
