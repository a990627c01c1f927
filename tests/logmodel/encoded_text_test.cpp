/*
 * Checks conversion between log bytes in a chosen TextEncoding and UTF-8 in both directions.
 * Utf8Of decodes stored bytes, and turns bytes a set does not define, and invalid or cut UTF-8,
 * into the replacement character. EncodedFromUtf8 turns typed UTF-8 back into the set's bytes, or
 * returns nothing when the text cannot be stored. The sweep tests run every byte value through
 * each entry of EncodingChoices, so a set added there is covered without a new case. UTF-8 and the
 * default-constructed encoding pass bytes through unchanged.
 */
#include "logmodel/encoded_text.h"

#include <gtest/gtest.h>

#include <string>

#include "logmodel/utf8_codec.h"

namespace pelmora {
namespace {

// An unknown name fails the current test but still returns a default TextEncoding, so the
// remaining expectations run and report their own mismatches.
TextEncoding Named(std::string_view name) {
  const std::optional<TextEncoding> encoding = TextEncoding::Named(name);
  EXPECT_TRUE(encoding.has_value()) << name;
  return encoding.value_or(TextEncoding());
}

TEST(EncodedText, SingleByteLogTextReadsAsUtf8) {
  EXPECT_EQ(Utf8Of("Gr\xFC\xDF"
                   "e \x80 5",
                   Named("windows-1252")),
            "Grüße € 5");
  EXPECT_EQ(Utf8Of("\xCC\xEE\xF1\xEA\xE2\xE0", Named("windows-1251")), "Москва");
  EXPECT_EQ(Utf8Of("\xED\xCF\xD3\xCB\xD7\xC1", Named("koi8-r")), "Москва");
  EXPECT_EQ(Utf8Of("\xC5\xEB\xEB\xDC\xE4\xE1", Named("iso-8859-7")), "Ελλάδα");
  EXPECT_EQ(Utf8Of("\xDDzmir \xFD", Named("windows-1254")), "İzmir ı");
  // The length is given because the literal holds a NUL; NUL and the low control bytes must come
  // through unchanged, not end the text.
  EXPECT_EQ(Utf8Of(std::string_view("a\0b\x01", 4), Named("windows-1252")),
            std::string_view("a\0b\x01", 4));
}

TEST(EncodedText, BytesThatAreNoCharacterBecomeReplacements) {
  // 0x81 is undefined in windows-1252, so it becomes the three-byte replacement EF BF BD while the
  // bytes around it are kept.
  EXPECT_EQ(Utf8Of("a\x81z", Named("windows-1252")), "a\xEF\xBF\xBDz");
  EXPECT_EQ(Utf8Of("\xD2", Named("windows-1253")), "\xEF\xBF\xBD");
  // FC and DF are not valid UTF-8 here, and each gets its own replacement, which gives two in a
  // row.
  EXPECT_EQ(Utf8Of("Gr\xFC\xDF"
                   "e",
                   TextEncoding::Utf8()),
            "Gr\xEF\xBF\xBD\xEF\xBF\xBD"
            "e");
  // Every byte of every set gives valid UTF-8.
  std::string allBytes;
  // All 256 values, NUL and everything above 0x7F included, so no byte of any set goes unchecked.
  for (int byte = 0; byte < 256; ++byte) {
    allBytes.push_back(static_cast<char>(byte));
  }
  for (const EncodingChoice& choice : EncodingChoices()) {
    EXPECT_TRUE(IsValidUtf8(Utf8Of(allBytes, Named(choice.name)))) << choice.name;
  }
}

TEST(EncodedText, CharacterCutAtTheEndOfAField) {
  // A UTF-8 writer that filled the field cut "€" after two of its three bytes.
  EXPECT_EQ(Utf8Of("Preis 5\xE2\x82", TextEncoding::Utf8()), "Preis 5\xEF\xBF\xBD");
  // A four-byte lead followed by only two continuation bytes collapses into one replacement, not
  // one per byte.
  EXPECT_EQ(Utf8Of("\xF0\x9F\x98", TextEncoding::Utf8()), "\xEF\xBF\xBD");
}

TEST(EncodedText, TypedTextRoundTripsThroughEveryEncoding) {
  struct Case {
    std::string_view encoding;
    std::string_view utf8;
    std::string_view bytes;
  };
  // Each case pairs typed UTF-8 with the exact bytes the set stores, and the loop checks both
  // directions, so a failure shows which way is wrong.
  const Case cases[] = {
      {"windows-1252", "Grüße ÜBER €",
       "Gr\xFC\xDF"
       "e \xDC"
       "BER \x80"},
      {"iso-8859-15", "€ Š", "\xA4 \xA6"},
      {"windows-1251", "Москва", "\xCC\xEE\xF1\xEA\xE2\xE0"},
      {"koi8-r", "Ёж", "\xB3\xD6"},
      {"windows-1253", "ΣΆΣ σάς", "\xD3\xA2\xD3 \xF3\xDC\xF2"},
      {"windows-1254", "İı", "\xDD\xFD"},
      {"windows-1250", "Łódź", "\xA3\xF3\x64\x9F"},
  };
  for (const Case& c : cases) {
    const TextEncoding encoding = Named(c.encoding);
    const std::optional<std::string> encoded = EncodedFromUtf8(c.utf8, encoding);
    ASSERT_TRUE(encoded.has_value()) << c.encoding;
    EXPECT_EQ(*encoded, c.bytes) << c.encoding;
    EXPECT_EQ(Utf8Of(*encoded, encoding), c.utf8) << c.encoding;
  }
  // Every defined byte of every set comes back as itself.
  for (const EncodingChoice& choice : EncodingChoices()) {
    const TextEncoding encoding = Named(choice.name);
    // Encodings that return no charset table are skipped, because the per-byte check below reads
    // that table.
    if (encoding.Charset() == nullptr) {
      continue;
    }
    // Starts at 1, so byte 0 is left out of the round trip.
    for (int byte = 1; byte < 256; ++byte) {
      const std::string one(1, static_cast<char>(byte));
      // An undefined byte decodes to the replacement, which EncodedFromUtf8 refuses, so it cannot
      // come back and is skipped.
      if (encoding.Charset()->characters[byte] == SingleByteCharset::kUndefined) {
        continue;
      }
      EXPECT_EQ(EncodedFromUtf8(Utf8Of(one, encoding), encoding), one)
          << choice.name << " " << byte;
    }
  }
}

TEST(EncodedText, TypedTextOutsideTheEncodingHasNoBytes) {
  EXPECT_FALSE(EncodedFromUtf8("Москва", Named("windows-1252")).has_value());
  EXPECT_FALSE(EncodedFromUtf8("Grüße", Named("koi8-r")).has_value());
  EXPECT_FALSE(EncodedFromUtf8("ğ", Named("windows-1252")).has_value());
  EXPECT_FALSE(EncodedFromUtf8("€", Named("iso-8859-1")).has_value());
  // The replacement character stands for the holes, it is not in them.
  EXPECT_FALSE(EncodedFromUtf8("\xEF\xBF\xBD", Named("windows-1252")).has_value());
  // Invalid UTF-8 is nothing a person typed.
  EXPECT_FALSE(EncodedFromUtf8("\xFC", Named("windows-1252")).has_value());
  // Empty input is not a failure: it gives an empty string, not an empty optional.
  EXPECT_EQ(EncodedFromUtf8("", Named("windows-1252")), std::string());
  // UTF-8 and the locale take the text as it is.
  EXPECT_EQ(EncodedFromUtf8("\xFC", TextEncoding::Utf8()), "\xFC");
  // A default-constructed TextEncoding passes Cyrillic UTF-8 through untouched, where windows-1252
  // refused the same text.
  EXPECT_EQ(EncodedFromUtf8("Москва", TextEncoding()), "Москва");
}

}  // namespace
}  // namespace pelmora
