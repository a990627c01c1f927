#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "logmodel/flag_file.h"
#include "logmodel/text_encoding.h"

namespace pelmora {

// Each log's flags kept between sessions, one flag file per log in the user's kept-flags folder
// (kept_flags_folder.h), named from a hash of the log's absolute path. A log opened as one of a
// set has a file of its own for that set, named from the set's key (the set as its recent entry
// names it) and its path, apart from the one it keeps alone: the same log may be read alone and
// in a set with other flags. The least recently written logs alone or sets fall away beyond
// kKeptFlagFiles; a set's files go together, since its flags are one list.
inline constexpr std::size_t kKeptFlagFiles = 50;
// Flags of more records are not kept: scattered, they make a file of up to ~18 bytes a record
// (here 90 MB, a second or more to write), which would be rewritten after every flag command.
inline constexpr uint32_t kMostFlagsKept = 5'000'000;

// The kept file for the log at `logPath`, alone (empty `setKey`) or in the set `setKey`; empty
// when the user has no kept-flags folder.
std::string KeptFlagsPath(const std::string& logPath, const std::string& setKey = {});

// Writes `flags` as the kept flags of `logPath` (in the set `setKey`), then removes the oldest
// files past the bound. False when the file could not be written.
[[nodiscard]] bool KeepFlags(const std::string& logPath, const SavedFlags& flags,
                             const std::string& setKey = {});

// Removes the kept flags of `logPath` (in the set `setKey`), if any.
void ForgetKeptFlags(const std::string& logPath, const std::string& setKey = {});
// Removes the kept flags of every log of the set `setKey`, those that left it too.
void ForgetKeptSetFlags(const std::string& setKey);

enum class KeptFlagsState { kNone, kRead, kDamaged };

struct KeptFlagsRead {
  KeptFlagsState state = KeptFlagsState::kNone;
  SavedFlags flags;  // when kRead
};

// The kept flags of `logPath` (in the set `setKey`): none when no file was kept, damaged when one
// is there but cannot be read.
KeptFlagsRead ReadKeptFlags(const std::string& logPath, const std::string& setKey = {});

// How a flag file names the encoding a log is read in: empty for the locale's.
std::string FlagFileEncodingName(const TextEncoding& encoding);

}  // namespace pelmora
