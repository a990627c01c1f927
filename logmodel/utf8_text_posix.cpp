#include "logmodel/utf8_text.h"

#include <cstdint>

namespace pelmora {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at the front of `text`, or 0 with `invalidLength` set to the
// bytes that one U+FFFD replaces (at least 1).
std::size_t ValidSequence(std::string_view text, std::size_t& invalidLength) {
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(0);
  std::size_t length = 0;
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
  if (lead < 0x80) {
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
    high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
  } else {
    invalidLength = 1;
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const bool inRange =
        i < text.size() && byte(i) >= (i == 1 ? low : 0x80) && byte(i) <= (i == 1 ? high : 0xBF);
    if (!inRange) {
      invalidLength = i;
      return 0;
    }
  }
  return length;
}

}  // namespace

void AppendUtf8(std::string& out, std::string_view logText) {
  std::size_t plain = 0;  // start of the valid stretch not yet appended
  std::size_t at = 0;
  while (at < logText.size()) {
    if (static_cast<uint8_t>(logText[at]) < 0x80) {
      ++at;
      continue;
    }
    std::size_t invalidLength = 0;
    const std::size_t length = ValidSequence(logText.substr(at), invalidLength);
    if (length > 0) {
      at += length;
      continue;
    }
    out.append(logText.substr(plain, at - plain));
    out.append(kReplacement);
    at += invalidLength;
    plain = at;
  }
  out.append(logText.substr(plain));
}

}  // namespace pelmora
