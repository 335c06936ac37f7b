#pragma once

#include <QString>

// Where the recovery copies of unsaved pages go, always ending with "/". A portable
// installation (isPortableInstallation) keeps them in the program folder's subfolder
// "recovery"; an installed program puts them in the user's state folder,
// $XDG_STATE_HOME/quillane/recovery (~/.local/state/quillane/recovery by default). The
// folder itself is made when the first copy is written.
QString recoveryFolder();
