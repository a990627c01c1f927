#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pelmora {

class OpenLog;

// What a flag file remembers of the log its flags belong to. Records are only ever appended to a
// log, so its first record tells one log from another (a rotated or replaced log begins anew) and
// its length tells how much of it the flags cover.
struct LogFingerprint {
  std::string path;  // UTF-8, as the log was opened
  uint64_t size = 0;
  uint64_t recordCount = 0;
  // The 64-bit FNV-1a hash of the first record's bytes; nothing while the log had none.
  std::optional<uint64_t> firstRecordHash;

  bool operator==(const LogFingerprint&) const = default;
};

// The fingerprint of `log` as it is loaded now.
LogFingerprint FingerprintOf(const OpenLog& log);

// Why the flags saved for `saved` do not belong to `log`: empty when `log` is that log, as long
// as it was then or longer (a live log that grew), else a sentence that says what differs.
std::string WhyAnotherLog(const LogFingerprint& saved, const OpenLog& log);

// The 64-bit FNV-1a hash of `size` bytes.
uint64_t Fnv1a64(const void* bytes, std::size_t size);

}  // namespace pelmora
