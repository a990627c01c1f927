/*
 * Tests TextEncoding: lookup by name, by alias and by Windows code page, and the EncodingChoices
 * list. It also tests the tables each single-byte charset carries: for each of the 256 bytes, its
 * character, that character's UTF-8, and the byte of its lower case, plus a sorted list from
 * character back to byte. Known bytes are spot-checked and every table is checked against itself.
 * Checked-in hole lists and FNV-1a digests pin each table, so converters on different platforms
 * must build the same tables.
 */
#include "logmodel/text_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "logmodel/unicode_fold.h"
#include "logmodel/utf8_codec.h"

namespace pelmora {
namespace {

// The character value a table holds for a byte its set leaves undefined.
constexpr char32_t kUndefined = SingleByteCharset::kUndefined;

// Keeps a copy of each encoding it looks up in a static vector, so the returned charset reference
// stays usable for the rest of the test run.
const SingleByteCharset& CharsetNamed(std::string_view name) {
  static std::vector<TextEncoding> kept;  // the tables live as long as an encoding holds them
  const std::optional<TextEncoding> encoding = TextEncoding::Named(name);
  EXPECT_TRUE(encoding.has_value()) << name;
  EXPECT_NE(encoding->Charset(), nullptr) << name;
  kept.push_back(*encoding);
  return *kept.back().Charset();
}

// Gives the canonical name, or "(none)" for an unknown name, so a failed comparison prints
// something readable.
std::string NameOf(std::string_view name) {
  const std::optional<TextEncoding> encoding = TextEncoding::Named(name);
  return encoding ? std::string(encoding->Name()) : std::string("(none)");
}

// Lookup ignores case and maps each alias to one lower-case canonical name. Two aliases of the
// same set compare equal as encodings.
TEST(TextEncoding, NamesAndAliasesInAnyCase) {
  EXPECT_EQ(NameOf("UTF-8"), "utf-8");
  EXPECT_EQ(NameOf("utf8"), "utf-8");
  EXPECT_EQ(NameOf("Windows-1252"), "windows-1252");
  EXPECT_EQ(NameOf("CP1252"), "windows-1252");
  EXPECT_EQ(NameOf("LATIN1"), "iso-8859-1");
  EXPECT_EQ(NameOf("iso_8859-1"), "iso-8859-1");
  EXPECT_EQ(NameOf("ISO-8859-7"), "iso-8859-7");
  EXPECT_EQ(NameOf("Greek"), "iso-8859-7");
  EXPECT_EQ(NameOf("latin5"), "iso-8859-9");
  EXPECT_EQ(NameOf("KOI8-R"), "koi8-r");
  EXPECT_EQ(NameOf("koi8u"), "koi8-u");
  EXPECT_EQ(TextEncoding::Named("UTF-8")->GetKind(), TextEncoding::Kind::kUtf8);
  EXPECT_EQ(TextEncoding::Named("cp1251")->GetKind(), TextEncoding::Kind::kSingleByte);
  EXPECT_EQ(TextEncoding::Named("cp1251"), TextEncoding::Named("windows-1251"));
}

TEST(TextEncoding, UnknownNamesGiveNothing) {
  // A leading or trailing space, a cut-short name, and a valid name followed by an embedded NUL
  // are all refused, so the whole string_view, length included, must match.
  const std::string_view names[] = {
      "",   " utf-8",   "utf-16", "windows-1252 ", "windows-125",
      "cp", "iso-8859", "koi8",   "Grüße",         std::string_view("utf-8\0x", 7)};
  for (const std::string_view name : names) {
    EXPECT_FALSE(TextEncoding::Named(name).has_value()) << name;
  }
}

// A default encoding is the locale's. Neither it nor UTF-8 has a charset table; only single-byte
// sets have one.
TEST(TextEncoding, DefaultIsTheLocale) {
  const TextEncoding encoding;
  EXPECT_EQ(encoding.GetKind(), TextEncoding::Kind::kLocale);
  EXPECT_EQ(encoding.Name(), "locale");
  EXPECT_EQ(encoding.Charset(), nullptr);
  EXPECT_EQ(TextEncoding::Utf8().Charset(), nullptr);
  EXPECT_FALSE(encoding == TextEncoding::Utf8());
}

TEST(TextEncoding, WindowsCodePages) {
  // 65001 resolves to the same encoding as Utf8().
  EXPECT_EQ(TextEncoding::ForCodePage(65001), TextEncoding::Utf8());
  EXPECT_EQ(TextEncoding::ForCodePage(1252)->Name(), "windows-1252");
  EXPECT_EQ(TextEncoding::ForCodePage(1254)->Name(), "windows-1254");
  EXPECT_EQ(TextEncoding::ForCodePage(28597)->Name(), "iso-8859-7");
  EXPECT_EQ(TextEncoding::ForCodePage(20866)->Name(), "koi8-r");
  // Double-byte and unknown pages are no single-byte set of ours.
  for (const unsigned codePage : {0u, 1u, 437u, 932u, 936u, 1200u, 65000u, 4294967295u}) {
    EXPECT_FALSE(TextEncoding::ForCodePage(codePage).has_value()) << codePage;
  }
}

// The first choice is utf-8. Each choice must resolve to itself, also when upper-cased, must have
// a label, and must have a charset exactly when it is single-byte.
TEST(TextEncoding, EveryChoiceResolvesByItsOwnName) {
  const std::vector<EncodingChoice>& choices = EncodingChoices();
  ASSERT_FALSE(choices.empty());
  EXPECT_EQ(choices.front().name, "utf-8");
  for (const EncodingChoice& choice : choices) {
    const std::optional<TextEncoding> encoding = TextEncoding::Named(choice.name);
    ASSERT_TRUE(encoding.has_value()) << choice.name;
    EXPECT_EQ(encoding->Name(), choice.name);
    EXPECT_FALSE(choice.label.empty());
    std::string upper(choice.name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    EXPECT_EQ(TextEncoding::Named(upper), encoding) << upper;
    const bool singleByte = encoding->GetKind() == TextEncoding::Kind::kSingleByte;
    EXPECT_EQ(encoding->Charset() != nullptr, singleByte) << choice.name;
  }
}

// One expectation: a byte, the character it decodes to, and the byte of its lower case.
struct KnownByte {
  unsigned char byte;
  char32_t character;
  unsigned char lower;
};

void ExpectKnownBytes(std::string_view name, std::initializer_list<KnownByte> known) {
  const SingleByteCharset& charset = CharsetNamed(name);
  for (const KnownByte& point : known) {
    EXPECT_EQ(charset.characters[point.byte], point.character)
        << name << " byte 0x" << std::hex << int{point.byte};
    EXPECT_EQ(charset.lowerByte[point.byte], point.lower)
        << name << " byte 0x" << std::hex << int{point.byte};
  }
}

TEST(SingleByteTables, WesternEuropean) {
  // 0x8A (Š) lowers to 0x9A and 0x9F (Ÿ) lowers to 0xFF. Characters without a lower case in the
  // set, such as ß and ×, lower to themselves.
  ExpectKnownBytes("windows-1252", {{'A', 'A', 'a'},
                                    {0x80, U'€', 0x80},
                                    {0x81, kUndefined, 0x81},
                                    {0x8D, kUndefined, 0x8D},
                                    {0x9D, kUndefined, 0x9D},
                                    {0x8A, U'Š', 0x9A},
                                    {0x9F, U'Ÿ', 0xFF},
                                    {0xDC, U'Ü', 0xFC},
                                    {0xFC, U'ü', 0xFC},
                                    {0xDF, U'ß', 0xDF},
                                    {0xD7, U'×', 0xD7}});
  // In iso-8859-1, byte 0x80 is the code point U+0080 itself, where windows-1252 has the euro
  // sign.
  ExpectKnownBytes("iso-8859-1", {{0x80, 0x80, 0x80}, {0xA4, U'¤', 0xA4}, {0xC9, U'É', 0xE9}});
  ExpectKnownBytes("iso-8859-15", {{0xA4, U'€', 0xA4}, {0xA6, U'Š', 0xA8}, {0xBE, U'Ÿ', 0xFF}});
}

TEST(SingleByteTables, Cyrillic) {
  ExpectKnownBytes("windows-1251", {{0xC0, U'А', 0xE0},
                                    {0xDF, U'Я', 0xFF},
                                    {0xE0, U'а', 0xE0},
                                    {0xA8, U'Ё', 0xB8},
                                    {0x80, U'Ђ', 0x90},
                                    {0x98, kUndefined, 0x98}});
  // In koi8-r the small letters sit below the capitals: 0xE1 (А) lowers to 0xC1, the other way
  // round from windows-1251.
  ExpectKnownBytes("koi8-r", {{0x80, U'─', 0x80},
                              {0xC1, U'а', 0xC1},
                              {0xE1, U'А', 0xC1},
                              {0xA3, U'ё', 0xA3},
                              {0xB3, U'Ё', 0xA3},
                              {0xFF, U'Ъ', 0xDF}});
  // Box drawings where some tables put Belarusian letters.
  ExpectKnownBytes(
      "koi8-u", {{0xA4, U'є', 0xA4}, {0xB4, U'Є', 0xA4}, {0xAE, U'╝', 0xAE}, {0xBE, U'╬', 0xBE}});
  ExpectKnownBytes("iso-8859-5", {{0xB0, U'А', 0xD0}, {0xA1, U'Ё', 0xF1}});
}

TEST(SingleByteTables, GreekFinalSigmaLowersToSigma) {
  for (const std::string_view name : {"windows-1253", "iso-8859-7"}) {
    // The final sigma 0xF2 lowers to 0xF3, the same byte that capital Σ at 0xD3 lowers to.
    ExpectKnownBytes(name, {{0xD3, U'Σ', 0xF3},
                            {0xF2, U'ς', 0xF3},
                            {0xF3, U'σ', 0xF3},
                            {0xC1, U'Α', 0xE1},
                            {0xD2, kUndefined, 0xD2},
                            {0xFF, kUndefined, 0xFF}});
  }
  ExpectKnownBytes("windows-1253", {{0xA2, U'Ά', 0xDC}, {0xAA, kUndefined, 0xAA}});
  // The 2003 edition: quotation marks, euro, drachma, iota subscript.
  ExpectKnownBytes("iso-8859-7", {{0xB6, U'Ά', 0xDC},
                                  {0xA1, U'‘', 0xA1},
                                  {0xA2, U'’', 0xA2},
                                  {0xA4, U'€', 0xA4},
                                  {0xA5, U'₯', 0xA5},
                                  {0xAA, U'ͺ', 0xAA}});
}

TEST(SingleByteTables, TurkishDottedAndDotlessI) {
  // The language-neutral rule: both capitals lower to the dotted i, the dotless one stays.
  for (const std::string_view name : {"windows-1254", "iso-8859-9"}) {
    ExpectKnownBytes(name, {{'I', 'I', 'i'},
                            {0xDD, U'İ', 'i'},
                            {0xFD, U'ı', 0xFD},
                            {0xD0, U'Ğ', 0xF0},
                            {0xDE, U'Ş', 0xFE}});
  }
}

// Whatever converter built them, the tables must agree with themselves: this holds on Linux
// (iconv) and on Windows (the system's code page tables) alike.
TEST(SingleByteTables, EveryTableIsConsistent) {
  // The UTF-8 choice has no table and is skipped.
  for (const EncodingChoice& choice : EncodingChoices()) {
    const std::optional<TextEncoding> encoding = TextEncoding::Named(choice.name);
    ASSERT_TRUE(encoding.has_value());
    const SingleByteCharset* charset = encoding->Charset();
    if (charset == nullptr) {
      continue;
    }
    SCOPED_TRACE(choice.name);
    // In the windows- sets, a byte from 0x80 to 0x9F must be a real character or a hole, never a
    // C1 control code.
    const bool windowsSet = choice.name.substr(0, 8) == "windows-";
    for (unsigned byte = 0; byte < 256; ++byte) {
      SCOPED_TRACE(byte);
      const char32_t c = charset->characters[byte];
      if (byte < 0x80) {
        EXPECT_EQ(c, byte);  // every set here is ASCII below 0x80
      }
      if (windowsSet && byte >= 0x80 && byte < 0xA0) {
        EXPECT_FALSE(c >= 0x80 && c < 0xA0) << "a control code where the set has a hole";
      }
      EXPECT_FALSE(c >= 0xE000 && c < 0xF900) << "a private-use character";
      // The UTF-8 of each byte is its character's.
      const std::string_view utf8(charset->utf8[byte].data(), charset->utf8Size[byte]);
      // Even an undefined byte has a non-empty, valid UTF-8 form that decodes back to its table
      // value.
      ASSERT_FALSE(utf8.empty());
      std::size_t invalid = 0;
      ASSERT_EQ(ValidUtf8Sequence(utf8, invalid), utf8.size());
      EXPECT_EQ(DecodeUtf8Sequence(utf8.data(), utf8.size()), c);
      // Lower case stays a character of the set, folds alike and is its own lower case.
      const unsigned char lower = charset->lowerByte[byte];
      // Lowering is idempotent: the lower case of a lower-case byte is that byte again.
      EXPECT_EQ(charset->lowerByte[lower], lower);
      if (c == kUndefined) {
        EXPECT_EQ(lower, byte);
      } else {
        // The lowered byte's character must fold like the original, so matching through lowerByte
        // agrees with FoldCodePoint.
        EXPECT_EQ(FoldCodePoint(charset->characters[lower]), FoldCodePoint(c));
      }
    }
    // The way back: sorted, each character once, each pair true, and every defined byte found.
    const auto& pairs = charset->bytesOfCharacters;
    // Strictly ascending, so the list can be binary-searched and holds no character twice.
    for (std::size_t i = 1; i < pairs.size(); ++i) {
      EXPECT_LT(pairs[i - 1].first, pairs[i].first);
    }
    for (const auto& [character, byte] : pairs) {
      EXPECT_EQ(charset->characters[byte], character);
      EXPECT_NE(character, kUndefined);
    }
    for (unsigned byte = 0; byte < 256; ++byte) {
      const char32_t c = charset->characters[byte];
      if (c == kUndefined) {
        continue;
      }
      const auto it =
          std::lower_bound(pairs.begin(), pairs.end(), c,
                           [](const auto& pair, char32_t key) { return pair.first < key; });
      ASSERT_TRUE(it != pairs.end() && it->first == c) << byte;
      // The search must land on this very byte, so no character is reachable from two bytes.
      EXPECT_EQ(it->second, byte) << "no set here has a character twice";
    }
  }
}

// The bytes each set leaves undefined, checked in: both platforms' converters must leave the
// same holes, or a log would read differently on Linux and on Windows.
TEST(SingleByteTables, HolesAreTheSameOnEveryPlatform) {
  const std::pair<std::string_view, std::vector<unsigned>> expected[] = {
      {"windows-1250", {0x81, 0x83, 0x88, 0x90, 0x98}},
      {"windows-1251", {0x98}},
      {"windows-1252", {0x81, 0x8D, 0x8F, 0x90, 0x9D}},
      {"windows-1253",
       {0x81, 0x88, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x98, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xAA,
        0xD2, 0xFF}},
      {"windows-1254", {0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E}},
      {"windows-1257", {0x81, 0x83, 0x88, 0x8A, 0x8C, 0x90, 0x98, 0x9A, 0x9C, 0x9F, 0xA1, 0xA5}},
      {"iso-8859-1", {}},
      {"iso-8859-2", {}},
      {"iso-8859-5", {}},
      {"iso-8859-7", {0xAE, 0xD2, 0xFF}},
      {"iso-8859-9", {}},
      {"iso-8859-15", {}},
      {"koi8-r", {}},
      {"koi8-u", {}},
  };
  // One more than the listed sets, for utf-8, which has no table. A set added to EncodingChoices
  // fails here until its holes are listed.
  ASSERT_EQ(std::size(expected) + 1, EncodingChoices().size());
  for (const auto& [name, holes] : expected) {
    const SingleByteCharset& charset = CharsetNamed(name);
    std::vector<unsigned> found;
    for (unsigned byte = 0; byte < 256; ++byte) {
      if (charset.characters[byte] == kUndefined) {
        found.push_back(byte);
      }
    }
    EXPECT_EQ(found, holes) << name;
  }
}

// FNV-1a over the little-endian characters of bytes 0..255.
uint64_t DigestOf(const SingleByteCharset& charset) {
  // The FNV-1a 64-bit offset basis. Each character adds four bytes, low byte first, each XORed in
  // and then multiplied by the FNV prime.
  uint64_t digest = 0xcbf29ce484222325u;
  for (const char32_t c : charset.characters) {
    for (int shift = 0; shift < 32; shift += 8) {
      digest = (digest ^ ((c >> shift) & 0xFF)) * 0x100000001b3u;
    }
  }
  return digest;
}

// Every character of every set, checked in as the set's standard has it: a converter that reads
// one byte otherwise, on either platform, shows here.
TEST(SingleByteTables, EveryByteIsTheSameOnEveryPlatform) {
  const std::pair<std::string_view, uint64_t> expected[] = {
      {"windows-1250", 0xbb7f45e98163444eu}, {"windows-1251", 0x851582fd14212a57u},
      {"windows-1252", 0x9ef1a46b58c17572u}, {"windows-1253", 0x86c160f1d0a5b864u},
      {"windows-1254", 0x6d6abceb9ed008c4u}, {"windows-1257", 0x98c05cb91964ebd0u},
      {"iso-8859-1", 0x8084b7f6c938af25u},   {"iso-8859-2", 0x98b8ff0fdcda6ccau},
      {"iso-8859-5", 0x2f6e0fb7238d639au},   {"iso-8859-7", 0x50864f4dcbc26c18u},
      {"iso-8859-9", 0x480a60afd8927d44u},   {"iso-8859-15", 0x6f096259dfe292d8u},
      {"koi8-r", 0xfc95350e18f9df16u},       {"koi8-u", 0x4b287c6517fe3ed3u},
  };
  for (const auto& [name, digest] : expected) {
    // The digest covers only characters; lowerByte and the UTF-8 forms are checked by the tests
    // above.
    EXPECT_EQ(DigestOf(CharsetNamed(name)), digest) << name;
  }
}

}  // namespace
}  // namespace pelmora
