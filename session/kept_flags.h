#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "logmodel/flag_file.h"
#include "logmodel/text_encoding.h"

namespace pelmora {

// Each log's flags kept between sessions, one flag file per log in the user's kept-flags folder
// (kept_flags_folder.h), named from a hash of the log's absolute path. The least recently
// written files fall away beyond kKeptFlagFiles.
inline constexpr std::size_t kKeptFlagFiles = 50;
// Flags of more records are not kept: scattered, they make a file of up to ~18 bytes a record
// (here 90 MB, a second or more to write), which would be rewritten after every flag command.
inline constexpr uint32_t kMostFlagsKept = 5'000'000;

// The kept file for the log at `logPath`; empty when the user has no kept-flags folder.
std::string KeptFlagsPath(const std::string& logPath);

// Writes `flags` as the kept flags of `logPath`, then removes the oldest files past the bound.
// False when the file could not be written.
[[nodiscard]] bool KeepFlags(const std::string& logPath, const SavedFlags& flags);

// Removes the kept flags of `logPath`, if any.
void ForgetKeptFlags(const std::string& logPath);

enum class KeptFlagsState { kNone, kRead, kDamaged };

struct KeptFlagsRead {
  KeptFlagsState state = KeptFlagsState::kNone;
  SavedFlags flags;  // when kRead
};

// The kept flags of `logPath`: none when no file was kept, damaged when one is there but cannot
// be read.
KeptFlagsRead ReadKeptFlags(const std::string& logPath);

// How a flag file names the encoding a log is read in: empty for the locale's.
std::string FlagFileEncodingName(const TextEncoding& encoding);

}  // namespace pelmora
