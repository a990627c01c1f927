#pragma once

#include <cstdint>
#include <functional>

#include "logmodel/record_chunk_reader.h"

namespace pelmora {

class OpenLog;

// The instants of a list's records in the list's order: each record's Time less its log's time
// base, the moment it was written. A list is one log, or several laid out as one timeline (the
// session's LogSet), whose records each keep their own log's base. What the timeline strip's
// histogram reads.
class RecordInstants {
 public:
  virtual ~RecordInstants() = default;

  virtual uint32_t Count() const = 0;
  // The instant of record `index` (< Count()). A record that its file no longer holds reads as
  // the zero time there, never faults.
  virtual int64_t InstantAt(uint32_t index) const = 0;
  // Calls visit(index, instant) for the records [first, first + size) in order, read in chunks.
  // False when a file ended before them (another program cut it short): the records past that
  // end were not visited.
  virtual bool ForEachInstant(uint32_t first, uint32_t size,
                              const std::function<void(uint32_t, int64_t)>& visit) const = 0;
};

// The instants of one open log's records, read from the file, never through its mapping: a
// binary search touches a few thousand places, and each place touched through the mapping would
// stay counted as the window's memory together with the pages the system maps around it (half a
// gigabyte for the strip of a 1 GiB log in the page cache).
class OpenLogInstants final : public RecordInstants {
 public:
  // Reads the file `log` holds now: made for one use, not kept across a load of the log.
  explicit OpenLogInstants(const OpenLog& log);

  uint32_t Count() const override;
  int64_t InstantAt(uint32_t index) const override;
  bool ForEachInstant(uint32_t first, uint32_t size,
                      const std::function<void(uint32_t, int64_t)>& visit) const override;

 private:
  const OpenLog& log_;
  mutable RecordChunkReader oneRecord_;
};

}  // namespace pelmora
