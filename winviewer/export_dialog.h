#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "logmodel/export_line_writer.h"
#include "session/session_commands.h"

namespace pelmora::win {

// What File > Export... was asked to write.
struct ExportRequest {
  ExportChoice choice = ExportChoice::kFlaggedRecords;
  ExportFormat format = ExportFormat::kCsv;
  std::string path;  // in the user's code page
};

// The export dialog (template IDD_EXPORT): the flagged records or the selected rows, each with
// its count, the format, and the file with a Browse... button. The flagged records are chosen
// when there are any or nothing is selected. Nothing when cancelled or no file was named.
std::optional<ExportRequest> AskForExport(HWND owner, uint64_t flaggedCount, uint64_t selectedCount,
                                          const std::string& suggestedPath);

}  // namespace pelmora::win
