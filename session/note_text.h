#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pelmora {

// What the status bar says once a note was put on record `record`, changed or taken away:
// "Note added to record 1,234.", "Note changed on record 1,234.", "Note removed from record
// 1,234."; `before` and `after` say whether the record had a note.
std::string NoteResultText(uint32_t record, bool before, bool after);

// The prompt's title: "Note on Record 1,234".
std::string NotePromptTitle(uint32_t record);

// ", 2 notes" for a flag file's summary; empty for none.
std::string NotesCountText(std::size_t notes);

}  // namespace pelmora
