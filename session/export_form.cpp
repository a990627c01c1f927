/*
 * Builds what the export dialog shows and how it reacts as the user edits it. MakeExportForm
 * counts the three choices once and picks the starting choice from the flagged and selected
 * counts. It then offers the suggested file's bare name in the folder the export starts in.
 * PathForFormat swaps the extension when the format box changes, and TrimmedExportPath strips
 * blanks from the typed name before it is checked.
 */
#include "session/export_form.h"

#include "session/absolute_path.h"
#include "session/export_start_folder.h"
#include "session/log_session.h"
#include "session/number_text.h"
#include "session/suggested_export_choice.h"
#include "settings/path_separator.h"

namespace pelmora {

ExportFormat ExportFormatAt(int index) {
  // An index before or past the list falls back to CSV instead of reading outside kExportFormats,
  // so -1 gives CSV.
  return index >= 0 && index < static_cast<int>(kExportFormats.size())
             ? kExportFormats[static_cast<std::size_t>(index)].format
             : ExportFormat::kCsv;
}

ExportForm MakeExportForm(const LogSession& session) {
  ExportForm form;
  const uint64_t flagged = ExportChoiceSize(session, ExportChoice::kFlaggedRecords);
  const uint64_t selected = ExportChoiceSize(session, ExportChoice::kSelectedRows);
  const uint64_t all = ExportChoiceSize(session, ExportChoice::kAllRecords);
  form.choiceLabels = {"&Flagged records (" + GroupedNumber(flagged) + ")",
                       "&Selected rows (" + GroupedNumber(selected) + ")",
                       "&All records (" + GroupedNumber(all) + ")"};
  form.initialChoice = SuggestedExportChoice(flagged, selected);
  // The name offered is the log's with the choice's ending, in the folder the export starts in.
  const std::string suggested =
      SuggestedExportPath(session, form.initialChoice, kExportFormats.front().format);
  // Only the name part of the suggestion is kept. Its folder is replaced by ExportStartFolder, so
  // the name from SuggestedExportPath is taken in form.folder.
  const std::size_t separator = FindLastPathSeparator(suggested);
  const std::string name =
      separator == std::string::npos ? suggested : suggested.substr(separator + 1);
  form.folder = ExportStartFolder(session);
  // With no start folder at all, the bare name is offered and is resolved later, when the target
  // is checked.
  form.suggestedPath = form.folder.empty() ? name : AbsolutePathIn(form.folder, name);
  return form;
}

std::string PathForFormat(std::string path, ExportFormat format) {
  for (const ExportFormatEntry& entry : kExportFormats) {
    const std::string_view extension = entry.extension;
    // The first format whose extension ends the name wins. The order of kExportFormats therefore
    // decides when one extension ends another. A name with no known ending falls through
    // unchanged.
    if (path.size() >= extension.size() &&
        path.compare(path.size() - extension.size(), extension.size(), extension) == 0) {
      path.resize(path.size() - extension.size());
      path += ExportFormatExtension(format);
      return path;
    }
  }
  return path;
}

std::string_view TrimmedExportPath(std::string_view typed) {
  // Only spaces and tabs are trimmed. The result is a view into the caller's text, so that text
  // must outlive it.
  while (!typed.empty() && (typed.front() == ' ' || typed.front() == '\t')) {
    typed.remove_prefix(1);
  }
  while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t')) {
    typed.remove_suffix(1);
  }
  return typed;
}

}  // namespace pelmora
