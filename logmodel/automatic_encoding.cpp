#include "logmodel/automatic_encoding.h"

#include <algorithm>

#include "logmodel/utf8_codec.h"

namespace pelmora {

namespace {

constexpr uint32_t kSampledAtEachEnd = 4096;

}  // namespace

bool SampleLooksUtf8(const LogRecord* records, uint32_t count) {
  if (records == nullptr) {
    return false;
  }
  bool sawUtf8 = false;
  const auto look = [&](uint32_t first, uint32_t end) {
    for (uint32_t i = first; i < end; ++i) {
      for (const std::string_view text :
           {IpAddressText(records[i]), MessageIdText(records[i]), DescriptionText(records[i])}) {
        switch (Utf8EvidenceOf(text)) {
          case Utf8Evidence::kNotUtf8:
            return false;
          case Utf8Evidence::kUtf8:
            sawUtf8 = true;
            break;
          case Utf8Evidence::kAsciiOnly:
            break;
        }
      }
    }
    return true;
  };
  const uint32_t head = std::min(count, kSampledAtEachEnd);
  const uint32_t tailStart = std::max(head, count - std::min(count, kSampledAtEachEnd));
  return look(0, head) && look(tailStart, count) && sawUtf8;
}

}  // namespace pelmora
