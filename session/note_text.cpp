/*
 * Builds the note texts for the status bar, the prompt title and the flag summary, with record
 * numbers grouped by the current locale.
 */
#include "session/note_text.h"

#include "session/number_text.h"

namespace pelmora {

std::string NoteResultText(uint32_t record, bool before, bool after) {
  const std::string number = GroupedNumber(record);
  // `after` false means removed, whatever `before` says.
  if (!after) {
    return "Note removed from record " + number + ".";
  }
  return before ? "Note changed on record " + number + "." : "Note added to record " + number + ".";
}

std::string NotePromptTitle(uint32_t record) {
  return "Note on Record " + GroupedNumber(record);
}

std::string NotesCountText(std::size_t notes) {
  if (notes == 0) {
    return {};
  }
  return ", " + GroupedNumber(notes) + (notes == 1 ? " note" : " notes");
}

}  // namespace pelmora
