#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// A single-byte character set as the text functions use it: what each byte is, its lower-case
// byte (for case-insensitive search) and the way back from a character to its byte.
struct SingleByteCharset {
  static constexpr char32_t kUndefined = 0xFFFD;

  std::array<char32_t, 256> characters{};  // kUndefined where the set has no character
  std::array<unsigned char, 256> lowerByte{};
  // UTF-8 of each byte's character, `utf8Size[b]` bytes of `utf8[b]`.
  std::array<std::array<char, 4>, 256> utf8{};
  std::array<uint8_t, 256> utf8Size{};
  // (character, byte), sorted by character, for encoding; defined characters only.
  std::vector<std::pair<char32_t, unsigned char>> bytesOfCharacters;
};

// The character encoding of a log's text. The log's records carry no encoding of their own, so it
// is chosen for the log: by the user, or by the automatic rule of the platform. Copies share the
// immutable tables and are cheap.
class TextEncoding {
 public:
  enum class Kind {
    // The C run-time's current locale, as the text functions read text when no encoding was
    // chosen: the locale's character set, and under the C locale the plain byte rules.
    kLocale,
    kUtf8,
    kSingleByte,
  };

  // The default: kLocale.
  TextEncoding() = default;
  static TextEncoding Utf8();
  // An IANA name or a common alias, in any case ("UTF-8", "windows-1252", "cp1252", "latin1",
  // "ISO-8859-7", "koi8-r"); nothing for an unknown name or a set the platform cannot convert.
  static std::optional<TextEncoding> Named(std::string_view name);
  // The single-byte set with this Windows code page number (1252, 28597, 20866), if it is one we
  // know; nothing otherwise.
  static std::optional<TextEncoding> ForCodePage(unsigned codePage);

  Kind GetKind() const { return kind_; }
  // The IANA name in lower case ("utf-8", "windows-1252"); "locale" for kLocale.
  std::string_view Name() const { return name_; }
  // The set of a kSingleByte encoding, null otherwise.
  const SingleByteCharset* Charset() const { return charset_.get(); }

  bool operator==(const TextEncoding& other) const { return name_ == other.name_; }

 private:
  Kind kind_ = Kind::kLocale;
  std::string_view name_ = "locale";
  std::shared_ptr<const SingleByteCharset> charset_;
};

// One named encoding the user may choose, in the order menus list them.
struct EncodingChoice {
  std::string_view name;   // IANA, lower case
  std::string_view label;  // what a menu shows
};
const std::vector<EncodingChoice>& EncodingChoices();

}  // namespace pelmora
