#pragma once

#include <array>
#include <string>
#include <string_view>

#include "logmodel/export_line_writer.h"
#include "session/session_commands.h"

namespace pelmora {

class LogSession;

// The export dialog lists kExportFormats (export_line_writer.h) in its order; the first, the CSV
// for spreadsheets, is the one it starts with, as its files are mostly opened in spreadsheets.
// The format at `index` of the list (CSV for an index off the list).
ExportFormat ExportFormatAt(int index);

// What the export dialog shows when it opens: a label with its count for each choice (in
// ExportChoice order), the choice it starts with (SuggestedExportChoice) and the file it offers.
struct ExportForm {
  std::array<std::string, 3> choiceLabels;
  ExportChoice initialChoice = ExportChoice::kFlaggedRecords;
  std::string suggestedPath;
  std::string folder;  // where the dialog starts (ExportStartFolder), and a relative name is taken
};
ExportForm MakeExportForm(const LogSession& session);

// The file name once the format changes: a name that ends in one of the formats' extensions takes
// the new one, any other name stays as typed.
std::string PathForFormat(std::string path, ExportFormat format);

// The typed name without blanks around it; OK is enabled while it is not empty.
std::string_view TrimmedExportPath(std::string_view typed);

}  // namespace pelmora
