/*
 * Provides the encodings a log may be read in. Named matches a lower-cased name or alias against a
 * fixed table of single-byte sets. CharsetOf builds a set's tables once from the platform's
 * converter, corrected by pinned bytes, and caches them under a mutex for all later copies.
 * ForCodePage maps a Windows code page number onto the same table, and EncodingChoices lists UTF-8
 * and then the table's sets in table order for menus.
 */
#include "logmodel/text_encoding.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "logmodel/code_page_characters.h"
#include "logmodel/unicode_fold.h"
#include "logmodel/utf8_codec.h"

namespace pelmora {

namespace {

struct KnownSet {
  std::string_view name;  // IANA, lower case
  std::string_view label;
  const char* iconvName;
  unsigned codePage;  // Windows
  // Unused slots are empty, and Named rejects an empty name before comparing, so they never match.
  std::string_view aliases[3];
};

// The sets mail servers of the regions the users come from write in.
constexpr KnownSet kSingleByteSets[] = {
    {"windows-1250", "Central European (Windows-1250)", "WINDOWS-1250", 1250, {"cp1250"}},
    {"windows-1251", "Cyrillic (Windows-1251)", "WINDOWS-1251", 1251, {"cp1251"}},
    {"windows-1252", "Western European (Windows-1252)", "WINDOWS-1252", 1252, {"cp1252"}},
    {"windows-1253", "Greek (Windows-1253)", "WINDOWS-1253", 1253, {"cp1253"}},
    {"windows-1254", "Turkish (Windows-1254)", "WINDOWS-1254", 1254, {"cp1254"}},
    {"windows-1257", "Baltic (Windows-1257)", "WINDOWS-1257", 1257, {"cp1257"}},
    {"iso-8859-1",
     "Western European (ISO-8859-1)",
     "ISO-8859-1",
     28591,
     {"latin1", "iso8859-1", "iso_8859-1"}},
    {"iso-8859-2",
     "Central European (ISO-8859-2)",
     "ISO-8859-2",
     28592,
     {"latin2", "iso8859-2", "iso_8859-2"}},
    {"iso-8859-5", "Cyrillic (ISO-8859-5)", "ISO-8859-5", 28595, {"iso8859-5", "iso_8859-5"}},
    {"iso-8859-7", "Greek (ISO-8859-7)", "ISO-8859-7", 28597, {"greek", "iso8859-7", "iso_8859-7"}},
    {"iso-8859-9",
     "Turkish (ISO-8859-9)",
     "ISO-8859-9",
     28599,
     {"latin5", "iso8859-9", "iso_8859-9"}},
    {"iso-8859-15",
     "Western European (ISO-8859-15)",
     "ISO-8859-15",
     28605,
     {"latin-9", "iso8859-15", "iso_8859-15"}},
    {"koi8-r", "Cyrillic (KOI8-R)", "KOI8-R", 20866, {"koi8r"}},
    {"koi8-u", "Cyrillic (KOI8-U)", "KOI8-U", 21866, {"koi8u"}},
};

// Bytes the platforms' converters disagree on, as the set's standard has them: ISO-8859-7 as
// revised in 2003 (older tables lack the euro, the drachma and the iota subscript and read the
// quotes as modifier letters), KOI8-U as RFC 2319 has it (some tables put Belarusian letters
// where it has box drawings). Without them a log would read differently on Windows and Linux.
struct PinnedByte {
  std::string_view set;
  unsigned char byte;
  char32_t character;
};
constexpr PinnedByte kPinnedBytes[] = {
    {"iso-8859-7", 0xA1, 0x2018}, {"iso-8859-7", 0xA2, 0x2019}, {"iso-8859-7", 0xA4, 0x20AC},
    {"iso-8859-7", 0xA5, 0x20AF}, {"iso-8859-7", 0xAA, 0x037A}, {"koi8-u", 0xAE, 0x255D},
    {"koi8-u", 0xBE, 0x256C},
};

std::string Lowered(std::string_view name) {
  std::string lowered(name);
  // ASCII-only lowering, independent of the locale, so a name matches the same way on every
  // platform.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  return lowered;
}

std::shared_ptr<const SingleByteCharset> BuildCharset(const KnownSet& set) {
  auto charset = std::make_shared<SingleByteCharset>();
  // Fails when the platform cannot convert the set; CharsetOf caches the null, and Named then
  // returns nothing.
  if (!CodePageCharacters(set.iconvName, set.codePage, charset->characters)) {
    return nullptr;
  }
  // Pinned bytes overwrite the converter's answer after the table is filled.
  for (const PinnedByte& pinned : kPinnedBytes) {
    if (pinned.set == set.name) {
      charset->characters[pinned.byte] = pinned.character;
    }
  }
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char32_t c = charset->characters[byte];
    // Every byte gets UTF-8, an undefined one that of U+FFFD; only defined characters enter the
    // reverse list.
    charset->utf8Size[byte] = static_cast<uint8_t>(EncodeUtf8(c, charset->utf8[byte].data()));
    if (c != SingleByteCharset::kUndefined) {
      charset->bytesOfCharacters.emplace_back(c, static_cast<unsigned char>(byte));
    }
  }
  // The first byte of a character wins where a set defines one twice.
  std::stable_sort(charset->bytesOfCharacters.begin(), charset->bytesOfCharacters.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (unsigned byte = 0; byte < 256; ++byte) {
    // A byte's lower-case byte is the byte of its folded character, found by binary search over
    // the sorted pairs. It stays itself when the fold is missing from the set or changes nothing.
    // Example: in windows-1252, 'A' folds to 'a', which is found at byte 0x61.
    const char32_t folded = FoldCodePoint(charset->characters[byte]);
    const auto& pairs = charset->bytesOfCharacters;
    const auto it =
        std::lower_bound(pairs.begin(), pairs.end(), folded,
                         [](const auto& pair, char32_t key) { return pair.first < key; });
    charset->lowerByte[byte] =
        it != pairs.end() && it->first == folded && folded != charset->characters[byte]
            ? it->second
            : static_cast<unsigned char>(byte);
  }
  return charset;
}

// Built on first use and kept: a table costs a few kilobytes and 256 conversions.
std::shared_ptr<const SingleByteCharset> CharsetOf(const KnownSet& set) {
  // Building happens under the lock, so two threads never build the same set twice.
  static std::mutex mutex;
  static std::map<std::string_view, std::shared_ptr<const SingleByteCharset>> built;
  const std::lock_guard<std::mutex> lock(mutex);
  const auto found = built.find(set.name);
  if (found != built.end()) {
    return found->second;
  }
  auto charset = BuildCharset(set);
  // A failed build is stored too, so a set the platform lacks is not retried.
  built.emplace(set.name, charset);
  return charset;
}

}  // namespace

TextEncoding TextEncoding::Utf8() {
  TextEncoding encoding;
  encoding.kind_ = Kind::kUtf8;
  encoding.name_ = "utf-8";
  return encoding;
}

std::optional<TextEncoding> TextEncoding::Named(std::string_view name) {
  const std::string wanted = Lowered(name);
  if (wanted.empty()) {
    return std::nullopt;
  }
  // UTF-8 is accepted with or without the hyphen.
  if (wanted == "utf-8" || wanted == "utf8") {
    return Utf8();
  }
  for (const KnownSet& set : kSingleByteSets) {
    const bool isAlias =
        std::find(std::begin(set.aliases), std::end(set.aliases), wanted) != std::end(set.aliases);
    if (wanted != set.name && !isAlias) {
      continue;
    }
    auto charset = CharsetOf(set);
    if (!charset) {
      return std::nullopt;
    }
    TextEncoding encoding;
    encoding.kind_ = Kind::kSingleByte;
    // name_ views the table's static literal, so it outlives every copy; operator== compares these
    // names.
    encoding.name_ = set.name;
    encoding.charset_ = std::move(charset);
    return encoding;
  }
  return std::nullopt;
}

std::optional<TextEncoding> TextEncoding::ForCodePage(unsigned codePage) {
  // Code page 65001 is UTF-8 on Windows.
  if (codePage == 65001) {
    return Utf8();
  }
  for (const KnownSet& set : kSingleByteSets) {
    if (set.codePage == codePage) {
      // Going through Named shares its cache and its failure for an unconvertible set.
      return Named(set.name);
    }
  }
  return std::nullopt;
}

const std::vector<EncodingChoice>& EncodingChoices() {
  // Built once, on the first call; its views point at static literals.
  static const std::vector<EncodingChoice> choices = [] {
    std::vector<EncodingChoice> list{{"utf-8", "Unicode (UTF-8)"}};
    for (const KnownSet& set : kSingleByteSets) {
      list.push_back({set.name, set.label});
    }
    return list;
  }();
  return choices;
}

}  // namespace pelmora
