#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

#include "logmodel/log_record.h"

namespace pelmora::testing {

// Copies `text` into a fixed-width field; a text as long as the field leaves no NUL.
inline void FillField(char* field, std::size_t width, std::string_view text) {
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), std::min(width, text.size()));
}

inline LogRecord MakeRecord(int32_t thread, int32_t object, int32_t event, std::string_view ip,
                            std::string_view messageId, std::string_view description) {
  LogRecord record{};
  record.thread = thread;
  record.object = object;
  record.event = event;
  FillField(record.ipAddress, LogRecord::kIpAddressWidth, ip);
  FillField(record.messageId, LogRecord::kMessageIdWidth, messageId);
  FillField(record.description, LogRecord::kDescriptionWidth, description);
  return record;
}

}  // namespace pelmora::testing
