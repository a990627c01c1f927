#pragma once

#include "shell/file_association.h"

namespace pelmora {

// Makes the association known to a freedesktop.org desktop, for the current user only:
//   $XDG_DATA_HOME/mime/packages/pelmoralog.xml      the MIME type, its *.ext glob, comment,
//                                                    icon and document class
//   $XDG_DATA_HOME/applications/pelmoralog.desktop   runs the open command's program with %f
//   $XDG_DATA_HOME/icons/hicolor/*/apps/pelmoralog.* the icon in every size
//   $XDG_CONFIG_HOME/mimeapps.list                   the default application of the type
// Meant to run at every start: a file is written only when its content changes, and the desktop's
// caches (update-mime-database, update-desktop-database, and an icon cache the user already has)
// are refreshed only then, or when their output is missing. Each file is replaced whole or not at
// all. True when every file is as it should be; failures are otherwise silent.
bool ApplyFreedesktopAssociation(const FileAssociation& association);

}  // namespace pelmora
