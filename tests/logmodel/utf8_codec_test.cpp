#include "logmodel/utf8_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace pelmora {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::size_t ValidLength(std::string_view text) {
  std::size_t invalidLength = 0;
  return ValidUtf8Sequence(text, invalidLength);
}

std::size_t InvalidLength(std::string_view text) {
  std::size_t invalidLength = 0;
  EXPECT_EQ(ValidUtf8Sequence(text, invalidLength), 0u) << text;
  return invalidLength;
}

std::string Valid(std::string_view text) {
  std::string out = "<";
  AppendValidUtf8(out, text);
  return out + ">";
}

std::string Replaced(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    out.append(kReplacement);
  }
  return out;
}

TEST(Utf8Codec, ValidSequencesAtEveryLength) {
  EXPECT_EQ(ValidLength("A"), 1u);
  EXPECT_EQ(ValidLength(std::string_view("\0", 1)), 1u);
  EXPECT_EQ(ValidLength("\xC2\x80"), 2u);      // U+0080, the smallest two-byte form
  EXPECT_EQ(ValidLength("ü und mehr"), 2u);    // only the first character counts
  EXPECT_EQ(ValidLength("\xE0\xA0\x80"), 3u);  // U+0800
  EXPECT_EQ(ValidLength("€"), 3u);
  EXPECT_EQ(ValidLength("\xED\x9F\xBF"), 3u);  // U+D7FF, just below the surrogates
  EXPECT_EQ(ValidLength("\xEE\x80\x80"), 3u);  // U+E000, just above them
  EXPECT_EQ(ValidLength("\xEF\xBF\xBF"), 3u);  // U+FFFF
  EXPECT_EQ(ValidLength("\xF0\x90\x80\x80"), 4u);
  EXPECT_EQ(ValidLength("\xF4\x8F\xBF\xBF"), 4u);  // U+10FFFF
}

TEST(Utf8Codec, InvalidSequencesGiveTheirMaximalSubpart) {
  EXPECT_EQ(InvalidLength("\x80"), 1u);          // a lone continuation byte
  EXPECT_EQ(InvalidLength("\xC0\x80"), 1u);      // overlong NUL
  EXPECT_EQ(InvalidLength("\xC1\xBF"), 1u);      // overlong
  EXPECT_EQ(InvalidLength("\xE0\x80\x80"), 1u);  // overlong three-byte form
  EXPECT_EQ(InvalidLength("\xE0\x9F\xBF"), 1u);
  EXPECT_EQ(InvalidLength("\xF0\x8F\xBF\xBF"), 1u);  // overlong four-byte form
  EXPECT_EQ(InvalidLength("\xED\xA0\x80"), 1u);      // surrogate U+D800
  EXPECT_EQ(InvalidLength("\xED\xBF\xBF"), 1u);      // surrogate U+DFFF
  EXPECT_EQ(InvalidLength("\xF4\x90\x80\x80"), 1u);  // U+110000
  EXPECT_EQ(InvalidLength("\xF5\x80\x80\x80"), 1u);
  EXPECT_EQ(InvalidLength("\xFF"), 1u);
  EXPECT_EQ(InvalidLength("\xC3"), 1u);  // cut short
  EXPECT_EQ(InvalidLength("\xE2\x82"), 2u);
  EXPECT_EQ(InvalidLength("\xF0\x9F\x98"), 3u);
  EXPECT_EQ(InvalidLength("\xE2\x82X"), 2u);  // interrupted by ASCII
  EXPECT_EQ(InvalidLength("\xF0\x9F\xC3\xBC"), 2u);
}

TEST(Utf8Codec, DecodesAndEncodesEveryLength) {
  for (const char32_t c : {U'\0', U'A', U'\x7F', U'\x80', U'ü', U'\x7FF', U'\x800', U'€', U'\xD7FF',
                           U'\xE000', U'\xFFFD', U'\xFFFF', U'\x10000', U'😀', U'\x10FFFF'}) {
    char bytes[4] = {};
    const std::size_t length = EncodeUtf8(c, bytes);
    ASSERT_EQ(ValidLength(std::string_view(bytes, length)), length)
        << std::hex << static_cast<uint32_t>(c);
    EXPECT_EQ(DecodeUtf8Sequence(bytes, length), c);
  }
  std::string out;
  AppendUtf8CodePoint(out, U'Ğ');
  AppendUtf8CodePoint(out, U'Ж');
  AppendUtf8CodePoint(out, U'Ω');
  EXPECT_EQ(out, "ĞЖΩ");
}

TEST(Utf8Codec, AppendValidUtf8ReplacesEachMaximalSubpartOnce) {
  EXPECT_EQ(Valid(""), "<>");
  EXPECT_EQ(Valid("Grüße, Ελλάδα, Москва, İzmir"), "<Grüße, Ελλάδα, Москва, İzmir>");
  EXPECT_EQ(Valid(std::string_view("a\0b", 3)), std::string("<a\0b>", 5));
  EXPECT_EQ(Valid("Gr\xFC\xDF"
                  "e"),
            "<Gr" + Replaced(2) + "e>");  // windows-1252 bytes
  // Unicode's examples: each maximal subpart is one U+FFFD.
  EXPECT_EQ(Valid("\xE2\x82"), "<" + Replaced(1) + ">");
  EXPECT_EQ(Valid("\xE0\x80\x80"), "<" + Replaced(3) + ">");
  EXPECT_EQ(Valid("\xED\xA0\x80"), "<" + Replaced(3) + ">");
  EXPECT_EQ(Valid("\xF4\x90\x80\x80"), "<" + Replaced(4) + ">");
  EXPECT_EQ(Valid("a\xF1\x80\x80"
                  "b\xE1\x80"
                  "c\xC2"),
            "<a" + Replaced(1) + "b" + Replaced(1) + "c" + Replaced(1) + ">");
  EXPECT_EQ(Valid("\xC0\xAF\xE0\x80\xBF\xF0\x81\x82\x41"), "<" + Replaced(8) + "A>");
  // The replacement character itself is valid and kept.
  EXPECT_EQ(Valid(kReplacement), "<" + Replaced(1) + ">");
}

TEST(Utf8Codec, EvidenceOfUtf8) {
  EXPECT_EQ(Utf8EvidenceOf(""), Utf8Evidence::kAsciiOnly);
  EXPECT_EQ(Utf8EvidenceOf("plain ASCII 1.2.3.4"), Utf8Evidence::kAsciiOnly);
  EXPECT_EQ(Utf8EvidenceOf("Grüße"), Utf8Evidence::kUtf8);
  EXPECT_EQ(Utf8EvidenceOf("Σ"), Utf8Evidence::kUtf8);
  EXPECT_EQ(Utf8EvidenceOf("Gr\xFC\xDF"
                           "e"),
            Utf8Evidence::kNotUtf8);
  EXPECT_EQ(Utf8EvidenceOf("ü and \xFC"), Utf8Evidence::kNotUtf8);
  EXPECT_EQ(Utf8EvidenceOf("\xED\xA0\x80"), Utf8Evidence::kNotUtf8);  // surrogate
  EXPECT_EQ(Utf8EvidenceOf("\xC0\x80"), Utf8Evidence::kNotUtf8);      // overlong
  // A character cut by the end of a fixed-width field is what a UTF-8 writer leaves there.
  EXPECT_EQ(Utf8EvidenceOf("Grüße \xE2\x82"), Utf8Evidence::kUtf8);
  EXPECT_EQ(Utf8EvidenceOf("abc\xF0\x9F\x98"), Utf8Evidence::kAsciiOnly);
  // Cut in the middle is no cut at the end, and a byte no UTF-8 character starts with is not one.
  EXPECT_EQ(Utf8EvidenceOf("\xE2\x82 ü"), Utf8Evidence::kNotUtf8);
  EXPECT_EQ(Utf8EvidenceOf("ü\xC1"), Utf8Evidence::kNotUtf8);
  EXPECT_EQ(Utf8EvidenceOf("ü\xE0\x80"), Utf8Evidence::kNotUtf8);
  EXPECT_EQ(Utf8EvidenceOf("ü\x80"), Utf8Evidence::kNotUtf8);
}

}  // namespace
}  // namespace pelmora
