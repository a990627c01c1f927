#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "session/export_form.h"
#include "session/export_target.h"

namespace pelmora::win {

// What File > Export... was asked to write.
struct ExportRequest {
  ExportChoice choice = ExportChoice::kFlaggedRecords;
  ExportFormat format = ExportFormat::kCsv;
  std::string path;                                   // absolute, in the user's code page
  ReadOnlyTarget readOnly = ReadOnlyTarget::kRefuse;  // kReplace once the user agreed
};

// The export dialog (template IDD_EXPORT), as the session's export form says: the flagged
// records, the selected rows or all, each with its count, the format, and the file with a
// Browse... button. OK checks the file with `check` (CheckExportTarget): a refusal keeps the
// dialog open with the reason, an existing file (a read-only one too) is replaced only once the
// user agrees. Nothing when cancelled.
using ExportTargetCheck = std::function<ExportTarget(const std::string& typed)>;
std::optional<ExportRequest> AskForExport(HWND owner, const ExportForm& form,
                                          ExportTargetCheck check);

}  // namespace pelmora::win
