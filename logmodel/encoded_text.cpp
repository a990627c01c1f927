/*
 * Converts record text between a log's encoding and UTF-8. Locale and UTF-8 text go to the shared
 * UTF-8 helpers, and single-byte charsets are mapped byte by byte through per-byte tables. The
 * reverse direction decodes each UTF-8 sequence and looks its code point up in the charset's
 * pairs.
 */
#include "logmodel/encoded_text.h"

#include <algorithm>

#include "logmodel/utf8_codec.h"
#include "logmodel/utf8_text.h"

namespace pelmora {

void AppendUtf8(std::string& out, std::string_view logText, const TextEncoding& encoding) {
  switch (encoding.GetKind()) {
    case TextEncoding::Kind::kLocale:
      AppendUtf8(out, logText);
      return;
    case TextEncoding::Kind::kUtf8:
      AppendValidUtf8(out, logText);
      return;
    case TextEncoding::Kind::kSingleByte: {
      const SingleByteCharset& charset = *encoding.Charset();
      for (const char c : logText) {
        const auto byte = static_cast<unsigned char>(c);
        // An ASCII byte that the charset maps to itself is copied as it is. Any other byte appends
        // utf8Size[byte] bytes of the table's UTF-8 form.
        if (byte < 0x80 && charset.characters[byte] == byte) {
          out.push_back(c);
        } else {
          out.append(charset.utf8[byte].data(), charset.utf8Size[byte]);
        }
      }
      return;
    }
  }
}

std::string Utf8Of(std::string_view logText, const TextEncoding& encoding) {
  std::string out;
  out.reserve(logText.size());
  AppendUtf8(out, logText, encoding);
  return out;
}

std::optional<std::string> EncodedFromUtf8(std::string_view utf8, const TextEncoding& encoding) {
  if (encoding.GetKind() != TextEncoding::Kind::kSingleByte) {
    return std::string(utf8);
  }
  const auto& pairs = encoding.Charset()->bytesOfCharacters;
  std::string out;
  std::size_t at = 0;
  while (at < utf8.size()) {
    std::size_t invalidLength = 0;
    const std::size_t length = ValidUtf8Sequence(utf8.substr(at), invalidLength);
    if (length == 0) {
      return std::nullopt;  // not text a person typed; nothing in the log is that
    }
    const char32_t c = DecodeUtf8Sequence(utf8.data() + at, length);
    // The binary search needs bytesOfCharacters sorted by code point. For example, U+00E9 is found
    // only when some pair's first equals 0xE9.
    const auto it = std::lower_bound(pairs.begin(), pairs.end(), c,
                                     [](const auto& pair, char32_t key) { return pair.first < key; });
    if (it == pairs.end() || it->first != c) {
      return std::nullopt;
    }
    out.push_back(static_cast<char>(it->second));
    at += length;
  }
  return out;
}

}  // namespace pelmora
