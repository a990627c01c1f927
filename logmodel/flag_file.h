#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "logmodel/flag_note.h"
#include "logmodel/flag_operation.h"
#include "logmodel/flagged_list.h"
#include "logmodel/log_fingerprint.h"
#include "logmodel/output_file.h"

namespace pelmora {

// A log's flags as a flag file (.pmflags, docs/flag-file-format.md) keeps them: which log, the
// encoding its text was searched in, the steps since the flags were last cleared (their texts as
// the steps hold them, byte for byte), the flagged records and the notes.
struct SavedFlags {
  LogFingerprint log;
  std::string encoding;  // TextEncoding::Name(); empty when none was chosen (the locale's)
  std::vector<FlagStep> steps;
  FlaggedList flagged;
  std::vector<FlagNote> notes;  // ascending, one per record at most
};

struct FlagFileWrite {
  bool ok = false;
  std::string error;             // the path and the reason, when !ok
  bool refusedReadOnly = false;  // an existing read-only file and ReadOnlyTarget::kRefuse
};

// Writes `flags` to `path`, which appears only once complete (see OutputFile) and replaces what
// was there. Refused when `path` names the log the flags were saved for, or the flags or notes
// lie past its records.
[[nodiscard]] FlagFileWrite WriteFlagFile(const std::string& path, const SavedFlags& flags,
                                          ReadOnlyTarget readOnly = ReadOnlyTarget::kRefuse);

struct FlagFileRead {
  std::optional<SavedFlags> flags;
  std::string error;  // when there are no flags: the reason, naming the line for a damaged file
};

// The flags in the flag file at `path`, checked through to its last line: a damaged, truncated
// or overlong file gives no flags at all.
[[nodiscard]] FlagFileRead ReadFlagFile(const std::string& path);

struct FlagsForLog {
  std::optional<FlaggedList> flagged;
  std::string error;  // when there are none: why the flags are not this log's
};

// The saved flags taken over by `log`, which must be the log they were saved for (see
// WhyAnotherLog): the flagged records as saved, and the records appended since run through the
// saved steps, each starting unflagged, as records appended to a followed log are.
[[nodiscard]] FlagsForLog SavedFlagsForLog(const SavedFlags& flags, const OpenLog& log);

}  // namespace pelmora
