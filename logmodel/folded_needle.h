#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "logmodel/text_encoding.h"

namespace pelmora {

// A search text that is already in lower case, held as the set of raw byte sequences that lower
// to each of its characters in the current locale ("k" as k, K and the Kelvin sign). A text then
// contains the needle after lowering exactly when its raw bytes hold one form of each character
// in a row, so the text never has to be lowered. This holds in single-byte locales and in UTF-8
// (a valid UTF-8 character found in the raw bytes is always one the decoder reads there); other
// multibyte encodings, and a needle that is not valid text itself, keep the plain rule.
class FoldedNeedle {
 public:
  // The longest encoding a UTF-8 decoder of the C run-time accepts (31-bit code points).
  static constexpr std::size_t kMaxFormBytes = 6;
  // More forms than this for one character: the needle is left to the plain rule.
  static constexpr std::size_t kMaxForms = 8;

  struct Form {
    std::array<char, kMaxFormBytes> bytes{};
    uint8_t size = 0;
  };
  struct Character {
    std::array<Form, kMaxForms> forms{};
    uint8_t formCount = 0;
  };

  enum class Status {
    kUsable,        // the forms decide exactly
    kPlainRuleOnly  // the locale or the needle cannot be expressed as forms
  };

  // `lowered`: the needle as LowerCase gives it, without NUL bytes.
  static FoldedNeedle ForCurrentLocale(std::string_view lowered);
  // The same for text in `encoding`, `lowered` as LowerCase(text, encoding) gives it; kLocale is
  // ForCurrentLocale.
  static FoldedNeedle ForEncoding(std::string_view lowered, const TextEncoding& encoding);

  Status GetStatus() const { return status_; }
  bool Usable() const { return status_ == Status::kUsable; }
  // True for a usable needle with a character that nothing lowers to: it is never found.
  bool Unmatchable() const;
  const std::vector<Character>& Characters() const { return characters_; }

  // Characters [first, size) one after the other from `at`, all before `limit`; returns the end
  // of the match or null.
  const char* MatchForward(std::size_t first, const char* at, const char* limit) const;
  // Characters [0, end) one after the other, the last ending right before `at`, none starting
  // before `start`.
  bool MatchBackward(std::size_t end, const char* at, const char* start) const;

  // The plain rule's answer for whole texts, from the forms (usable needles only).
  bool FoundIn(std::string_view text) const;
  bool Equals(std::string_view text) const;

 private:
  Status status_ = Status::kPlainRuleOnly;
  std::vector<Character> characters_;
};

}  // namespace pelmora
