/*
 * Words the notices about flags and notes kept for a log: on opening the log, and on saving and
 * opening a flags file. Counts share FlaggedBySearchesText and NotesCountText, and a file is shown
 * by its name alone, without its folder.
 */
#include "session/flag_file_text.h"

#include "session/note_text.h"
#include "session/number_text.h"
#include "settings/path_separator.h"

namespace pelmora {
namespace {

std::string FileName(const std::string& path) {
  const std::size_t separator = FindLastPathSeparator(path);
  // A path with no separator is already a bare name.
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace

std::string FlaggedBySearchesText(uint64_t flagged, uint64_t searches) {
  return GroupedNumber(flagged) + (flagged == 1 ? " record" : " records") + " flagged by " +
         GroupedNumber(searches) + (searches == 1 ? " search" : " searches");
}

std::string KeptFlagsNotice(const LogSession& session, const OpenResult& opened) {
  // Damage is reported first and alone, even when notes came back.
  if (opened.keptFlagsDamaged) {
    return "The flags kept for this log are damaged and were ignored.";
  }
  // Without restored flags, only restored notes are reported. With neither, the notice is empty,
  // which JoinedNotices passes over.
  if (!opened.flagsRestored) {
    if (opened.notesRestored > 0) {
      return GroupedNumber(opened.notesRestored) +
             (opened.notesRestored == 1 ? " note restored." : " notes restored.");
    }
    return {};
  }
  return "Flags restored: " +
         FlaggedBySearchesText(session.Flags().Count(), session.Steps().size()) +
         NotesCountText(opened.notesRestored) + ". Ctrl+Z drops them.";
}

std::string JoinedNotices(std::string first, std::string_view second) {
  // A space goes in only when both parts have text, so "" joined with "x" gives "x" with no
  // leading blank.
  if (!first.empty() && !second.empty()) {
    first += ' ';
  }
  first += second;
  return first;
}

std::string FlagsSavedText(const std::string& path, uint64_t flagged, uint64_t searches,
                           std::size_t notes) {
  return "Flags saved to " + FileName(path) + ": " + FlaggedBySearchesText(flagged, searches) +
         NotesCountText(notes) + ".";
}

std::string FlagsOpenedText(const std::string& path, uint64_t flagged, uint64_t searches,
                            std::size_t notes) {
  return "Flags opened from " + FileName(path) + ": " + FlaggedBySearchesText(flagged, searches) +
         NotesCountText(notes) + ". Ctrl+Z drops them.";
}

}  // namespace pelmora
