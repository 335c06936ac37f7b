#pragma once

#include <QString>

// Where the recovery copies of unsaved pages go, always ending with "/". A program folder
// the program can write to (the portable installation) keeps them in its subfolder
// "recovery"; otherwise they go to the user's state folder,
// $XDG_STATE_HOME/quillane/recovery (~/.local/state/quillane/recovery by default). The
// folder itself is made when the first copy is written.
QString recoveryFolder();

// True when a file can be made in the program folder. Tried with a probe file, made and
// removed at once, so that the answer holds for root as well (whom permissions do not
// stop, but a read-only file system or an immutable folder does).
bool isProgramDirectoryWritable();
