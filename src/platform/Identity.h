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
// the layout file, the preferences file and the help file live there; platform/ProgramMode.h
// tells which kind of installation runs and where its files are.
QString programDirectory();
// Tests run several "installations" from one build: they point the program folder
// elsewhere. An empty path returns to the running program's own folder.
void setProgramDirectory(const QString &path);
