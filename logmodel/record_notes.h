#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "logmodel/flag_note.h"

namespace pelmora {

// A note is a line or two typed by a person; far longer text is a paste gone wrong, and a flag
// file line must still hold it escaped.
inline constexpr std::size_t kMostNoteBytes = 4096;

// The notes on a log's records, one per record at most, in record order: what a flag file's note
// lines hold and what the list shows beside a row. An empty text is no note.
class RecordNotes {
 public:
  RecordNotes() = default;
  // Takes notes in any order: the last one for a record wins, empty ones are dropped.
  explicit RecordNotes(std::vector<FlagNote> notes);

  // The note on `record`, or null.
  const std::string* Find(uint32_t record) const;
  // Puts `text` on `record`, replacing its note; an empty text removes it.
  void Set(uint32_t record, std::string text);
  // Drops the notes on `count` and the records after it (the log was cut there).
  void DropFrom(uint32_t count);
  void Clear() { notes_.clear(); }

  bool Empty() const { return notes_.empty(); }
  std::size_t Count() const { return notes_.size(); }
  // Ascending by record, as a flag file writes them.
  const std::vector<FlagNote>& All() const { return notes_; }

 private:
  std::vector<FlagNote> notes_;
};

}  // namespace pelmora
