#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "logmodel/record_instants.h"

namespace pelmora {

class LogSet;

// The instants of the records of the logs a window shows, numbered by their positions in its
// list: each record's instant on its own log's time base, so that the logs of two servers, or of
// one before and after a change of zone, share one clock. Each log is read as OpenLogInstants
// reads it.
class LogSetInstants final : public RecordInstants {
 public:
  explicit LogSetInstants(const LogSet& logs);

  uint32_t Count() const override;
  int64_t InstantAt(uint32_t position) const override;
  bool ForEachInstant(uint32_t first, uint32_t size,
                      const std::function<void(uint32_t, int64_t)>& visit) const override;

 private:
  // The reader of one log, made when a time of that log is first asked for: the strip's mark of
  // the rows in view asks for two times at every paint, of one or two logs of a month.
  const OpenLogInstants& Of(uint32_t log) const;

  const LogSet& logs_;
  mutable std::vector<std::unique_ptr<OpenLogInstants>> perLog_;
};

}  // namespace pelmora
