#pragma once

#include <string>

namespace pelmora {

class LogSession;

// The folder the export dialog starts in: where the last export was written, else the user's
// documents folder, else the open log's folder (which may be a read-only share or a server's log
// folder, so it comes last). A folder that no longer exists is passed over. Empty when there is
// none at all.
std::string ExportStartFolder(const LogSession& session);

// Remembers the folder of `writtenPath`, an export just written, for the next ExportStartFolder.
void RememberExportFolder(const std::string& writtenPath);

}  // namespace pelmora
