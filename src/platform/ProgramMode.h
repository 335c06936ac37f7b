#pragma once

#include <QString>

// Where the program keeps its files depends on how it was installed.
//
// Portable: the program folder is the program's own (a build folder, a copy unpacked
// anywhere the user may write). Everything lives in it: the layout file, the help file,
// the preferences file QLNML.ini, and untitled pages are proposed there.
//
// Installed: the program lies in the bin folder of an installation prefix whose
// share/quillane folder holds the layout file (/usr/bin and /usr/share/quillane), or its
// folder refuses new files. The layout and help files are read from the data folder, the
// preferences live in $XDG_CONFIG_HOME/quillane and untitled pages go to the user's
// documents folder.
//
// The installation prefix is looked at first because a writability check alone cannot
// tell: root may write into /usr/bin, and a tree unpacked from the package under a
// scratch folder is writable by whoever unpacked it. The writability check creates a
// file, since access() answers yes for root even where the folder is read-only to
// everyone else (and says nothing about read-only mounts).
bool isPortableInstallation();

// The folder of an installation prefix's data files for this program,
// <program folder>/../share/quillane/, when it holds the layout file; else empty.
QString installedDataDirectory();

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
