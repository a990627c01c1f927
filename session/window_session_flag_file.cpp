// File > Save Flags As... and File > Open Flags...: the flags and their steps to and from a flag
// file the user names.
#include <filesystem>
#include <system_error>

#include "logmodel/utf8_path.h"
#include "session/flag_file_text.h"
#include "session/kept_flags.h"
#include "session/session_commands.h"
#include "session/window_session.h"
#include "settings/export_folder.h"
#include "settings/path_separator.h"

namespace pelmora {
namespace {

// The extension SuggestedFlagsPath puts on the log's name in place of its last one.
constexpr std::string_view kFlagFileExtension = ".pmflags";

// An empty path is no folder without asking the file system; the error_code overload makes a
// missing or unreadable path answer false instead of throwing.
bool IsFolder(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(PathFromUtf8(path), error);
}

}  // namespace

WindowUpdate WindowSession::SaveFlagsAs(const std::string& path, ReadOnlyTarget readOnly) {
  if (busy_) {
    return WindowUpdate::Refused();
  }
  WindowUpdate update;
  if (!session_.HasLog()) {
    update.message = "Open a log first.";
    return update;
  }
  if (session_.SeveralLogs()) {
    update.message = "A flag file holds the flags of one log: open it alone.";
    return update;
  }
  // Saving is refused only when flags, steps and notes are all empty, so a file holding notes
  // alone is still written.
  if (session_.Flags().Empty() && session_.Steps().empty() && session_.Notes().Empty()) {
    update.message = "There are no flags to save.";
    return update;
  }
  // The snapshot of flags, steps and notes is taken now; on failure the writer's own error text
  // becomes the message and nothing else changes.
  const FlagFileWrite written = WriteFlagFile(path, session_.SavedFlagsNow(), readOnly);
  if (!written.ok) {
    update.message = written.error;
    return update;
  }
  update.result = FlagsSavedText(path, session_.Flags().Count(), session_.Steps().size(),
                                 session_.Notes().Count());
  return update;
}

WindowUpdate WindowSession::OpenFlags(const std::string& path) {
  if (busy_) {
    return WindowUpdate::Refused();
  }
  WindowUpdate update;
  if (!session_.HasLog()) {
    update.message = "Open a log first.";
    return update;
  }
  if (session_.SeveralLogs()) {
    update.message = "A flag file holds the flags of one log: open it alone.";
    return update;
  }
  FlagFileRead read = ReadFlagFile(path);
  if (!read.flags) {
    update.message = read.error;
    return update;
  }
  // The steps' texts are in the form the saved encoding searches them in, and the flags are
  // what its case rules found: under another reading they would flag other records.
  const std::string reading = FlagFileEncodingName(session_.Log().Encoding());
  // An empty encoding name stands for the system's encoding, on both sides of this comparison and
  // in the message below.
  if (read.flags->encoding != reading) {
    const auto named = [](const std::string& name) {
      return name.empty() ? std::string("the system's encoding") : name;
    };
    update.message = path + ": the flags were saved with the log read as " +
                     named(read.flags->encoding) + ", but it is read as " + named(reading) +
                     " now (View > Encoding).";
    return update;
  }
  // The saved flags must fit the log now open; the error says why they do not, and nothing is
  // changed before this check passes.
  FlagsForLog taken = SavedFlagsForLog(*read.flags, session_.Log());
  if (!taken.flagged) {
    update.message = path + ": " + taken.error;
    return update;
  }
  // Notes are taken before the flags are replaced and ask only for a repaint; when ReplaceFlags
  // then reports a change, kRearranged overwrites that kRepaint.
  const std::size_t notes = session_.TakeNotes(read.flags->notes);
  if (notes > 0) {
    update.rows = RowsChange::kRepaint;
  }
  // The label names this change for Undo's result text; a true return means the rows must be laid
  // out again and the selection refreshed.
  if (session_.ReplaceFlags(std::move(*taken.flagged), std::move(read.flags->steps),
                            "Open Flags")) {
    update.rows = RowsChange::kRearranged;
    update.selectionChanged = true;
  }
  update.result = FlagsOpenedText(path, session_.Flags().Count(), session_.Steps().size(), notes);
  ShowFlagsChanged(update);
  return update;
}

std::string WindowSession::SuggestedFlagsPath() const {
  const std::string& log = session_.Path();
  const std::size_t separator = FindLastPathSeparator(log);
  const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
  std::string name = log.empty() ? std::string("flags") : log.substr(nameStart);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
    name.resize(dot);
  }
  name += kFlagFileExtension;
  if (const std::string last = ReadLastExportFolder(); IsFolder(last)) {
    return Utf8FromPath(PathFromUtf8(last) / PathFromUtf8(name));
  }
  return log.substr(0, nameStart) + name;
}

}  // namespace pelmora
