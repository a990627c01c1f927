/*
 * Keeps the notes in a vector sorted by record, with at most one per record, so Find, Set and
 * DropFrom each locate a record by binary search.
 */
#include "logmodel/record_notes.h"

#include <algorithm>
#include <utility>

namespace pelmora {
namespace {

bool RecordBefore(const FlagNote& note, uint32_t record) {
  return note.record < record;
}

}  // namespace

RecordNotes::RecordNotes(std::vector<FlagNote> notes) {
  // Stable, so that of several notes on one record the last given stays last and wins.
  std::stable_sort(notes.begin(), notes.end(),
                   [](const FlagNote& a, const FlagNote& b) { return a.record < b.record; });
  // After the sort, the notes on one record are adjacent, so each replaces the one before it.
  for (FlagNote& note : notes) {
    if (!notes_.empty() && notes_.back().record == note.record) {
      notes_.pop_back();
    }
    notes_.push_back(std::move(note));
  }
  // Empty texts are removed only after duplicates are resolved, so a last empty note for a record
  // deletes that record's note.
  std::erase_if(notes_, [](const FlagNote& note) { return note.text.empty(); });
}

const std::string* RecordNotes::Find(uint32_t record) const {
  const auto at = std::lower_bound(notes_.begin(), notes_.end(), record, RecordBefore);
  return at != notes_.end() && at->record == record ? &at->text : nullptr;
}

void RecordNotes::Set(uint32_t record, std::string text) {
  const auto at = std::lower_bound(notes_.begin(), notes_.end(), record, RecordBefore);
  const bool present = at != notes_.end() && at->record == record;
  if (text.empty()) {
    if (present) {
      notes_.erase(at);
    }
  } else if (present) {
    at->text = std::move(text);
  } else {
    notes_.insert(at, FlagNote{record, std::move(text)});
  }
}

void RecordNotes::DropFrom(uint32_t count) {
  // Erases every note on a record at or past `count`: with notes on 3, 7 and 9, DropFrom(7) keeps
  // only the note on 3.
  notes_.erase(std::lower_bound(notes_.begin(), notes_.end(), count, RecordBefore), notes_.end());
}

}  // namespace pelmora
