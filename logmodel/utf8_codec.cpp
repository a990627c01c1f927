/*
 * Checks, decodes and encodes UTF-8 one sequence at a time. ValidUtf8Sequence is the one
 * validator: AppendValidUtf8 uses its invalid length to replace bad bytes with U+FFFD, IsValidUtf8
 * stops at the first failure, and Utf8EvidenceOf classifies text while allowing a character cut
 * short at the end. DecodeUtf8Sequence and EncodeUtf8 rely on their input already being in range.
 */
#include "logmodel/utf8_codec.h"

#include <cstdint>

namespace pelmora {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

std::size_t ValidUtf8Sequence(std::string_view text, std::size_t& invalidLength) {
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
  // text must not be empty, because byte(0) is read without a check.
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
    // Only the second byte has a narrowed range, and the loop fails when text ends early. For
    // example, E0 80 fails at i = 1 (below A0) with invalidLength 1, while F0 90 80 at the very
    // end fails at i = 3 with invalidLength 3.
    const bool inRange =
        i < text.size() && byte(i) >= (i == 1 ? low : 0x80) && byte(i) <= (i == 1 ? high : 0xBF);
    if (!inRange) {
      invalidLength = i;
      return 0;
    }
  }
  return length;
}

char32_t DecodeUtf8Sequence(const char* bytes, std::size_t length) {
  const auto byte = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<uint8_t>(bytes[i]));
  };
  switch (length) {
    case 1:
      return byte(0);
    case 2:
      return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
      return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
      return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 |
             (byte(3) & 0x3F);
  }
}

std::size_t EncodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | c >> 6);
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | c >> 12);
    out[1] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | c >> 18);
  out[1] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
  out[2] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

void AppendUtf8CodePoint(std::string& out, char32_t c) {
  char bytes[4];
  out.append(bytes, EncodeUtf8(c, bytes));
}

void AppendValidUtf8(std::string& out, std::string_view text) {
  std::size_t plain = 0;  // start of the valid stretch not yet appended
  std::size_t at = 0;
  while (at < text.size()) {
    // ASCII skips the validator and stays in the pending stretch, which is appended whole. For
    // example, "a\xFFb" appends "a", then U+FFFD, then "b".
    if (static_cast<uint8_t>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    std::size_t invalidLength = 0;
    const std::size_t length = ValidUtf8Sequence(text.substr(at), invalidLength);
    if (length > 0) {
      at += length;
      continue;
    }
    out.append(text.substr(plain, at - plain));
    out.append(kReplacement);
    at += invalidLength;
    plain = at;
  }
  out.append(text.substr(plain));
}

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    std::size_t invalidLength = 0;
    const std::size_t length = ValidUtf8Sequence(text, invalidLength);
    if (length == 0) {
      return false;
    }
    text.remove_prefix(length);
  }
  return true;
}

Utf8Evidence Utf8EvidenceOf(std::string_view text) {
  bool sawMultibyte = false;
  std::size_t at = 0;
  while (at < text.size()) {
    if (static_cast<uint8_t>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    std::size_t invalidLength = 0;
    const std::size_t length = ValidUtf8Sequence(text.substr(at), invalidLength);
    if (length == 0) {
      // A character cut short by the end of the field is what a UTF-8 writer leaves in a
      // fixed-width field; anything else is not UTF-8.
      const auto lead = static_cast<uint8_t>(text[at]);
      // For example, text ending in a lone C3 fails at its last byte with invalidLength 1 and
      // counts as cut short. An invalid byte before the end does not.
      const bool cutShort = lead >= 0xC2 && lead <= 0xF4 && at + invalidLength == text.size();
      if (!cutShort) {
        return Utf8Evidence::kNotUtf8;
      }
      // Nothing can follow a character that was cut short, so reading stops here.
      break;
    }
    sawMultibyte = true;
    at += length;
  }
  return sawMultibyte ? Utf8Evidence::kUtf8 : Utf8Evidence::kAsciiOnly;
}

}  // namespace pelmora
