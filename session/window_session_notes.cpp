// Edit > Note...: a person's words on one record, shown beside its row and kept with the flags.
#include <optional>
#include <string>
#include <utility>

#include "logmodel/record_notes.h"
#include "logmodel/utf8_codec.h"
#include "session/note_text.h"
#include "session/number_text.h"
#include "session/window_session.h"

namespace pelmora {
namespace {

constexpr std::string_view kOneLogOnly = "Notes can be put on a record when one log is open.";

// Why a note cannot be asked for or set now, as the answer to give; nothing when it can.
std::optional<WindowUpdate> NotesRefused(bool busy, const LogSession& session) {
  if (busy) {
    return WindowUpdate::Refused();
  }
  WindowUpdate update;
  if (!session.HasLog()) {
    update.message = "Open a log first.";
    return update;
  }
  if (session.SeveralLogs()) {
    update.message = std::string(kOneLogOnly);
    return update;
  }
  return std::nullopt;
}

}  // namespace

WindowUpdate WindowSession::AskNote() const {
  return AskNoteForRow(session_.Selection().FocusRow());
}

WindowUpdate WindowSession::AskNoteForRow(int64_t row) const {
  if (std::optional<WindowUpdate> refused = NotesRefused(busy_, session_)) {
    return *std::move(refused);
  }
  WindowUpdate update;
  const std::optional<uint32_t> record = row >= 0 && row < int64_t{session_.RowCount()}
                                             ? session_.Rows().RecordAt(static_cast<uint32_t>(row))
                                             : std::nullopt;
  if (!record || *record >= session_.Log().RecordCount()) {
    update.message = "Select the record to put a note on first.";
    return update;
  }
  const std::string* note = session_.Notes().Find(*record);
  // A UTF-16 unit is at most three bytes of UTF-8 (a pair of them four).
  update.notePrompt = NotePrompt{*record, NotePromptTitle(*record), note ? *note : std::string(),
                                 kMostNoteBytes / 3};
  return update;
}

WindowUpdate WindowSession::SetNote(uint32_t record, std::string_view text) {
  if (std::optional<WindowUpdate> refused = NotesRefused(busy_, session_)) {
    return *std::move(refused);
  }
  WindowUpdate update;
  // The log may have been cut while the prompt was open.
  if (record >= session_.Log().RecordCount()) {
    update.message = "Record " + GroupedNumber(record) + " is no longer in the log.";
    return update;
  }
  if (text.size() > kMostNoteBytes) {
    update.message =
        "A note holds at most " + GroupedNumber(kMostNoteBytes) + " bytes of UTF-8 text.";
    return update;
  }
  if (!IsValidUtf8(text)) {
    update.message = "A note must be UTF-8 text.";
    return update;
  }
  const std::string* now = session_.Notes().Find(record);
  const bool before = now != nullptr;
  if ((before && *now == text) || (!before && text.empty())) {
    return update;  // nothing to change, nothing to say
  }
  session_.SetNote(record, std::string(text));
  update.rows = RowsChange::kRepaint;
  update.result = NoteResultText(record, before, !text.empty());
  return update;
}

}  // namespace pelmora
