#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "logmodel/local_date_time.h"

namespace pelmora {

// What the user asked Go to for: a record number (0 is the first record, as `pmlog flag
// --indices` counts), a time of day, or a date and time on the local clock.
struct GoToTarget {
  enum class Kind { kRecord, kTimeOfDay, kDateTime };
  Kind kind = Kind::kRecord;
  uint64_t record = 0;   // kRecord (saturates far past any log)
  LocalDateTime moment;  // kTimeOfDay: only hour, minute and second count
};

// Reads "1204", "1,204" or "#1204" (a record), "14:30" or "14:30:05" (a time of day),
// "2026-12-08 14:30[:05]", "2026-12-08T14:30[:05]" or "2026-12-08" (a date and time; a date alone
// means its midnight). Blanks around the text are ignored. Nothing for anything else, or for a
// field out of its range (25:00, 2026-02-30).
std::optional<GoToTarget> ParseGoToTarget(std::string_view text);

}  // namespace pelmora
