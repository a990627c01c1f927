/*
 * Turns arbitrary bytes into one printable word and back: KeptAsIs picks the bytes that stand for
 * themselves, and HexValue reads one digit of a %XX escape.
 */
#include "logmodel/percent_text.h"

namespace pelmora {
namespace {

constexpr std::string_view kEmptyWord = "-";

bool KeptAsIs(unsigned char byte) {
  return byte > ' ' && byte < 0x7F && byte != '%';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

}  // namespace

// For "a b%", the space (0x20) and '%' (0x25) are not kept, so the word is "a%20b%25".
std::string PercentEncodedWord(std::string_view bytes) {
  if (bytes.empty()) {
    return std::string(kEmptyWord);
  }
  // Escaped so that it does not read back as the empty text.
  if (bytes == kEmptyWord) {
    return "%2D";
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string word;
  word.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (KeptAsIs(byte)) {
      word.push_back(c);
    } else {
      word.push_back('%');
      word.push_back(kHex[byte >> 4]);
      word.push_back(kHex[byte & 0x0F]);
    }
  }
  return word;
}

// Rejects what the encoder never writes, yet still accepts an escape of a byte that would have
// been kept, such as "%41".
std::optional<std::string> PercentDecodedWord(std::string_view word) {
  if (word == kEmptyWord) {
    return std::string();
  }
  if (word.empty()) {
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(word.size());
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto byte = static_cast<unsigned char>(word[i]);
    if (byte != '%') {
      if (!KeptAsIs(byte)) {
        return std::nullopt;
      }
      bytes.push_back(word[i]);
      continue;
    }
    // Both digits must lie inside the word: for "a%4", i is 1 and i + 2 is 3, which equals the
    // size, so the word is rejected.
    if (i + 2 >= word.size()) {
      return std::nullopt;
    }
    const int high = HexValue(word[i + 1]);
    const int low = HexValue(word[i + 2]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return bytes;
}

}  // namespace pelmora
