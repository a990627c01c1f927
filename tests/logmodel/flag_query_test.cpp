// Case-insensitive search in a log whose encoding was chosen: the query is typed in UTF-8, the
// records hold the encoding's bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "locale_scope.h"
#include "logmodel/flag_operation.h"
#include "logmodel/flag_query.h"
#include "logmodel/flag_search.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"
#include "search_test_records.h"

namespace pelmora {
namespace {

using Indices = std::vector<uint32_t>;
using testing::LocaleScope;
using testing::MakeRecord;

// MakeFlagQuery takes the field as an int, so the SearchField values are converted once here.
constexpr int kDescription = static_cast<int>(SearchField::kDescription);
constexpr int kMessageId = static_cast<int>(SearchField::kMessageId);
constexpr int kIpAddress = static_cast<int>(SearchField::kIpAddress);
constexpr int kUbeBlock = static_cast<int>(SearchField::kUbeBlock);

// An unknown name fails the test but still returns a default TextEncoding, so the remaining checks
// keep running.
TextEncoding Named(std::string_view name) {
  const std::optional<TextEncoding> encoding = TextEncoding::Named(name);
  EXPECT_TRUE(encoding.has_value()) << name;
  return encoding.value_or(TextEncoding());
}

// The block search the flag code uses, checked against the plain rule record by record.
Indices Search(const std::vector<LogRecord>& records, int field, std::string_view typed,
               const TextEncoding& encoding) {
  // The query is built once and given to both paths, so any disagreement comes from the search and
  // not from the conversion of the typed text.
  const FlagQuery query = MakeFlagQuery(field, typed, encoding);
  const std::optional<Indices> found =
      FlagSearch(records.data(), static_cast<uint32_t>(records.size()), query);
  EXPECT_TRUE(found.has_value());
  Indices plain;
  for (uint32_t i = 0; i < records.size(); ++i) {
    if (RecordMatches(records[i], query)) {
      plain.push_back(i);
    }
  }
  // The plain result is returned for the caller's expectation, while a mismatch between the block
  // search and the plain rule is reported here on its own.
  EXPECT_EQ(found.value_or(Indices{}), plain) << "block search and plain rule differ for " << typed;
  return plain;
}

// The same text in windows-1252 bytes and in UTF-8: "Grüße über alles", "ÜBER", ...
std::vector<LogRecord> Western(bool utf8) {
  // Chooses between the two spellings of the same text, depending on the log being tested.
  const auto text = [utf8](std::string_view cp1252, std::string_view asUtf8) {
    return utf8 ? asUtf8 : cp1252;
  };
  return {
      MakeRecord(1, 1, 100, "10.0.0.1", text("<\xFC@x>", "<ü@x>"),
                 text("Gr\xFC\xDF"
                      "e \xFC"
                      "ber alles",
                      "Grüße über alles")),
      MakeRecord(1, 2, 135, "10.0.0.2", text("<\xDC@X>", "<Ü@X>"),
                 text("\xDC"
                      "BER 5 \x80",
                      "ÜBER 5 €")),
      MakeRecord(1, 3, 100, "10.0.0.3", "<u@x>", "uber ueber UBER"),
      MakeRecord(1, 4, 136, "10.0.0.4", "",
                 text("\xDC"
                      "bersicht",
                      "Übersicht")),
  };
}

TEST(EncodedSearch, UpperCaseFindsLowerCaseInWindows1252AndUtf8Logs) {
  for (const bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "utf-8" : "windows-1252");
    const TextEncoding encoding = utf8 ? TextEncoding::Utf8() : Named("windows-1252");
    const std::vector<LogRecord> records = Western(utf8);
    // Record 0 holds "über", record 1 "ÜBER" and record 3 "Übersicht". Record 2 has only
    // unaccented "uber" forms, so it is left out.
    EXPECT_EQ(Search(records, kDescription, "ÜBER", encoding), (Indices{0, 1, 3}));
    EXPECT_EQ(Search(records, kDescription, "über", encoding), (Indices{0, 1, 3}));
    EXPECT_EQ(Search(records, kDescription, "GRÜSSE", encoding), Indices{});  // ß is not ss
    // Mixed case still matches "Grüße", since ß is matched as itself.
    EXPECT_EQ(Search(records, kDescription, "grÜße", encoding), Indices{0});
    EXPECT_EQ(Search(records, kDescription, "€", encoding), Indices{1});
    // Unaccented "uber" finds only record 2: ü never folds to u.
    EXPECT_EQ(Search(records, kDescription, "uber", encoding), Indices{2});
    // The message id "<ü@X>" matches both "<ü@x>" and "<Ü@X>" regardless of case.
    EXPECT_EQ(Search(records, kMessageId, "<ü@X>", encoding), (Indices{0, 1}));
    // Record 0 also holds "über" but is not found. Unlike records 1 and 3, its third number is 100
    // rather than 135 or 136.
    EXPECT_EQ(Search(records, kUbeBlock, "ÜBER", encoding), (Indices{1, 3}));
    // Empty text matches every record.
    EXPECT_EQ(Search(records, kDescription, "", encoding), (Indices{0, 1, 2, 3}));
  }
}

TEST(EncodedSearch, TextOutsideTheEncodingFindsNothing) {
  const std::vector<LogRecord> records = Western(false);
  const TextEncoding cp1252 = Named("windows-1252");
  // No typed string here finds anything in any of the four fields, not even "über Ω", whose first
  // word is in records 0 and 1: one part outside the encoding spoils the whole query.
  for (const std::string_view typed : {"Москва", "über Ω", "ğ", "\xEF\xBF\xBD", "\xFC"}) {
    for (const int field : {kDescription, kMessageId, kIpAddress, kUbeBlock}) {
      EXPECT_EQ(Search(records, field, typed, cp1252), Indices{}) << typed << " " << field;
    }
  }
  // A hole of the set is never a character a person typed, even where the log holds the byte.
  const std::vector<LogRecord> holes = {MakeRecord(1, 1, 1, "", "", "a\x81z")};
  EXPECT_EQ(Search(holes, kDescription, "a\xEF\xBF\xBDz", cp1252), Indices{});
}

TEST(EncodedSearch, GreekSigmaFormsFindEachOther) {
  // ΣΆΣ, σάς and Σάσ in windows-1253 and in UTF-8.
  const std::vector<LogRecord> greek = {
      MakeRecord(1, 1, 1, "", "", "\xD3\xA2\xD3"),
      MakeRecord(1, 1, 1, "", "", "\xF3\xDC\xF2"),
      MakeRecord(1, 1, 1, "", "", "\xD3\xDC\xF3"),
  };
  const std::vector<LogRecord> utf8 = {
      MakeRecord(1, 1, 1, "", "", "ΣΆΣ"),
      MakeRecord(1, 1, 1, "", "", "σάς"),
      MakeRecord(1, 1, 1, "", "", "Σάσ"),
  };
  for (const std::string_view typed : {"σάς", "ΣΆΣ", "σάσ", "ς"}) {
    // Each typed form, even a lone final sigma, finds all three records in both encodings.
    EXPECT_EQ(Search(greek, kDescription, typed, Named("windows-1253")), (Indices{0, 1, 2}));
    EXPECT_EQ(Search(utf8, kDescription, typed, TextEncoding::Utf8()), (Indices{0, 1, 2}));
  }
  // Unaccented alpha does not match the accented letter the records hold: accents are not
  // stripped.
  EXPECT_EQ(Search(greek, kDescription, "α", Named("windows-1253")), Indices{});
}

TEST(EncodedSearch, TurkishAndCyrillic) {
  // İSTANBUL, istanbul, ıstanbul in windows-1254; МОСКВА, москва in koi8-r.
  const std::vector<LogRecord> turkish = {
      MakeRecord(1, 1, 1, "", "", "\xDDSTANBUL"),
      MakeRecord(1, 1, 1, "", "", "istanbul"),
      MakeRecord(1, 1, 1, "", "", "\xFDstanbul"),
  };
  const TextEncoding cp1254 = Named("windows-1254");
  // Dotted capital İ and plain i find each other, while dotless ı does not join them.
  EXPECT_EQ(Search(turkish, kDescription, "istanbul", cp1254), (Indices{0, 1}));
  EXPECT_EQ(Search(turkish, kDescription, "İSTANBUL", cp1254), (Indices{0, 1}));
  EXPECT_EQ(Search(turkish, kDescription, "ıstanbul", cp1254), Indices{2});
  const std::vector<LogRecord> turkishUtf8 = {
      MakeRecord(1, 1, 1, "", "", "İSTANBUL"),
      MakeRecord(1, 1, 1, "", "", "istanbul"),
      MakeRecord(1, 1, 1, "", "", "ıstanbul"),
  };
  EXPECT_EQ(Search(turkishUtf8, kDescription, "İstanbul", TextEncoding::Utf8()), (Indices{0, 1}));
  // Dotless ı finds only its own word in UTF-8 too.
  EXPECT_EQ(Search(turkishUtf8, kDescription, "ı", TextEncoding::Utf8()), Indices{2});

  const std::vector<LogRecord> cyrillic = {
      MakeRecord(1, 1, 1, "", "", "\xED\xCF\xD3\xCB\xD7\xC1"),
      MakeRecord(1, 1, 1, "", "", "\xCD\xCF\xD3\xCB\xD7\xC1 \xB3"),
  };
  EXPECT_EQ(Search(cyrillic, kDescription, "Москва", Named("koi8-r")), (Indices{0, 1}));
  // ё matches only record 1, the one with the extra trailing character.
  EXPECT_EQ(Search(cyrillic, kDescription, "ё", Named("koi8-r")), Indices{1});
  // The same bytes read as windows-1251 are not the typed word, so the chosen encoding decides the
  // match.
  EXPECT_EQ(Search(cyrillic, kDescription, "Москва", Named("windows-1251")), Indices{});
}

// With a default TextEncoding, the query and its results must equal the two-argument
// MakeFlagQuery. Locales that cannot be set are skipped.
TEST(EncodedSearch, LocaleKeepsTodaysResults) {
  for (const char* name : {"C", "C.UTF-8"}) {
    LocaleScope locale(name);
    if (!locale.Active()) {
      continue;
    }
    SCOPED_TRACE(name);
    for (const bool utf8 : {false, true}) {
      const std::vector<LogRecord> records = Western(utf8);
      for (const std::string_view typed : {"ÜBER", "über", "uber",
                                           "\xDC"
                                           "BER",
                                           "\xFC", "UBER", ""}) {
        for (const int field : {kDescription, kMessageId, kIpAddress, kUbeBlock}) {
          const FlagQuery before = MakeFlagQuery(field, typed);
          const FlagQuery locale = MakeFlagQuery(field, typed, TextEncoding());
          EXPECT_EQ(locale.text, before.text);
          // The default encoding never marks typed text as outside it, not even a lone "\xFC".
          EXPECT_FALSE(locale.textOutsideEncoding);
          EXPECT_EQ(FlagSearch(records.data(), static_cast<uint32_t>(records.size()), locale),
                    FlagSearch(records.data(), static_cast<uint32_t>(records.size()), before));
        }
      }
    }
  }
  // In the C locale only ASCII letters fold, as they always did.
  LocaleScope c("C");
  ASSERT_TRUE(c.Active());
  // In the C locale, "über" finds only record 0, because the capital Ü of records 1 and 3 does not
  // fold.
  EXPECT_EQ(Search(Western(true), kDescription, "über", TextEncoding()), (Indices{0}));
  // "UBER" folds only its ASCII letters, so it finds record 2 alone.
  EXPECT_EQ(Search(Western(true), kDescription, "UBER", TextEncoding()), (Indices{2}));
}

TEST(EncodedSearch, FlagStepsReadTheLogsEncoding) {
  // The file name holds non-ASCII letters, so the load goes through a path that is not plain
  // ASCII.
  const test::TempLogFile file("Grüße.pmlog");
  file.WriteRecords(Western(false));
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  // The encoding is set after loading, and ApplyFlagSteps takes it from the log, which turns
  // "ÜBER" into records 0, 1 and 3.
  log.SetEncoding(Named("windows-1252"));
  const std::vector<FlagStep> steps = {{FlagOperation::kFlag, kDescription, "ÜBER"}};
  const std::optional<FlaggedList> flags = ApplyFlagSteps(log, steps);
  ASSERT_TRUE(flags.has_value());
  EXPECT_EQ(flags->Count(), 3u);
  EXPECT_TRUE(flags->Contains(0));
  EXPECT_FALSE(flags->Contains(2));
  const std::vector<LogRecord> records = Western(false);
  // The record-by-record reference, given the log's encoding, agrees with the steps on the log.
  EXPECT_EQ(FlaggedByStepsAmong(records.data(), 4, steps, log.Encoding()), (Indices{0, 1, 3}));
}

}  // namespace
}  // namespace pelmora
