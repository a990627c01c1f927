/*
 * Checks FlagSearch and FlagAnyOf, which return the ascending indices of the log records matched
 * by a FlagQuery built by MakeFlagQuery from a field number and a text. Fixed samples pin down
 * each field's rule: number equality with saturation, whole-ID, prefix and substring text matches,
 * empty text, and lowering by the current locale set through LocaleScope. The local Search helper
 * expects a value, so a cancelled search fails the test and yields an empty list. Differential
 * tests run FlagSearch over random records and compare it with RecordMatches applied to one record
 * at a time, under several locales.
 */
#include "logmodel/flag_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "locale_scope.h"
#include "random_records.h"
#include "search_test_records.h"

namespace pelmora {
namespace {

using Indices = std::vector<uint32_t>;
using testing::LocaleScope;
using testing::MakeRecord;

// Gives the plain int that MakeFlagQuery takes, so tests can also pass numbers outside the enum,
// such as -1 and 8.
constexpr int kField(SearchField field) {
  return static_cast<int>(field);
}

// Runs one query over the whole vector with no progress callback. EXPECT_TRUE lets the test go on,
// and value_or turns a missing result into an empty list that fails any nonempty expectation.
Indices Search(const std::vector<LogRecord>& records, int field, std::string_view text) {
  const std::optional<Indices> found =
      FlagSearch(records.data(), static_cast<uint32_t>(records.size()), MakeFlagQuery(field, text));
  EXPECT_TRUE(found.has_value());
  return found.value_or(Indices{});
}

// Index 0..5: one record for each kind of match the field table distinguishes.
std::vector<LogRecord> SampleRecords() {
  // Record 3 holds INT32_MIN as ObjectId and record 4 holds INT32_MAX as ThreadId, so both
  // saturation limits can be hit. Every text of record 4 is empty.
  return {
      MakeRecord(0, 7, 100, "10.1.2.3", "abc", "SMTP session from mail.example.org"),
      MakeRecord(42, 0, 135, "10.10.0.1", "AbC", "Rejected: SPAM score 9.1"),
      MakeRecord(-5, 42, 136, "10.2.0.1", "abcd", "Deleted message"),
      MakeRecord(42, -2147483648, 42, "192.168.0.1", "ABC", "spammy Spam"),
      MakeRecord(2147483647, 1, 0, "", "", ""),
      MakeRecord(0, 2, 137, "10.1", "<x@y>", "Spam, but not a reject"),
  };
}

TEST(FlagSearch, EveryFieldOfTheComboHasItsTest) {
  const std::vector<LogRecord> records = SampleRecords();
  // kAllEntries ignores the text and flags every record.
  EXPECT_EQ(Search(records, kField(SearchField::kAllEntries), "anything"),
            (Indices{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(Search(records, kField(SearchField::kThreadId), "42"), (Indices{1, 3}));
  // Only the leading number counts: " +42xyz" parses to 42 and matches record 2's ObjectId only.
  EXPECT_EQ(Search(records, kField(SearchField::kObjectId), " +42xyz"), (Indices{2}));
  EXPECT_EQ(Search(records, kField(SearchField::kEventId), "135"), (Indices{1}));
  EXPECT_EQ(Search(records, kField(SearchField::kIpAddress), "10.1"), (Indices{0, 1, 5}));
  // Whole ID in any case: "abc", "AbC" and "ABC" match, "abcd" does not.
  EXPECT_EQ(Search(records, kField(SearchField::kMessageId), "ABC"), (Indices{0, 1, 3}));
  // Case-insensitive substring: records 1, 3 and 5 contain spam in some case.
  EXPECT_EQ(Search(records, kField(SearchField::kDescription), "spam"), (Indices{1, 3, 5}));
  // Of the samples, only records 1 and 2 qualify for UbeBlock, with EventIds 135 and 136. The text
  // then filters them as a description search does, so "Spam" keeps only record 1. Records 3 and 5
  // mention spam but fall outside.
  EXPECT_EQ(Search(records, kField(SearchField::kUbeBlock), ""), (Indices{1, 2}));
  EXPECT_EQ(Search(records, kField(SearchField::kUbeBlock), "Spam"), (Indices{1}));
  // Field numbers outside the table give an empty result, not a failed search.
  EXPECT_EQ(Search(records, -1, ""), Indices{});
  EXPECT_EQ(Search(records, 8, ""), Indices{});
}

TEST(FlagSearch, TextWithoutDigitsSearchesForZero) {
  // Text with no leading digits parses to 0, and the text itself is kept unchanged.
  const FlagQuery query = MakeFlagQuery(kField(SearchField::kThreadId), "abc");
  EXPECT_EQ(query.number, 0);
  EXPECT_EQ(query.text, "abc");
  // Number 0 finds records 0 and 5, whose ThreadId is 0.
  EXPECT_EQ(Search(SampleRecords(), kField(SearchField::kThreadId), "abc"), (Indices{0, 5}));
}

TEST(FlagSearch, NumbersSaturateAtTheThirtyTwoBitLimits) {
  // Values beyond 32 bits clamp to INT32_MAX or INT32_MIN instead of wrapping.
  EXPECT_EQ(MakeFlagQuery(kField(SearchField::kEventId), "99999999999").number, 2147483647);
  EXPECT_EQ(MakeFlagQuery(kField(SearchField::kEventId), "-99999999999").number, INT32_MIN);
  const std::vector<LogRecord> records = SampleRecords();
  // The clamped 2147483647 finds record 4, whose ThreadId is exactly that limit.
  EXPECT_EQ(Search(records, kField(SearchField::kThreadId), "99999999999"), (Indices{4}));
  EXPECT_EQ(Search(records, kField(SearchField::kObjectId), "-2147483648"), (Indices{3}));
  // A leading minus sign is parsed, so "-5" matches only record 2.
  EXPECT_EQ(Search(records, kField(SearchField::kThreadId), "-5"), (Indices{2}));
}

TEST(FlagSearch, EmptyTextMatchesEveryDescriptionAndAddress) {
  const std::vector<LogRecord> records = SampleRecords();
  EXPECT_EQ(Search(records, kField(SearchField::kDescription), ""), (Indices{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(Search(records, kField(SearchField::kIpAddress), ""), (Indices{0, 1, 2, 3, 4, 5}));
  // An empty MessageId text asks for an empty MessageId, not for every record.
  EXPECT_EQ(Search(records, kField(SearchField::kMessageId), ""), (Indices{4}));
}

TEST(FlagSearch, MessageIdMatchesWholeIdInAnyCase) {
  const std::vector<LogRecord> records = SampleRecords();
  // "ab" finds nothing because the whole ID must match, not a prefix of it.
  EXPECT_EQ(Search(records, kField(SearchField::kMessageId), "abc"), (Indices{0, 1, 3}));
  EXPECT_EQ(Search(records, kField(SearchField::kMessageId), "ab"), Indices{});
  EXPECT_EQ(Search(records, kField(SearchField::kMessageId), "ABCD"), (Indices{2}));
}

TEST(FlagSearch, IpAddressIsACaseSensitivePrefixWithinItsField) {
  const std::vector<LogRecord> records = {
      MakeRecord(0, 0, 0, "10.1.2.3", "", ""),
      MakeRecord(0, 0, 0, "10.10.0.1", "", ""),
      MakeRecord(0, 0, 0, "10.1", "", ""),
      MakeRecord(0, 0, 0, "fe80::ABCD:1", "", ""),
      MakeRecord(0, 0, 0, "1234567890123456", "", ""),  // fills the field, no NUL
  };
  EXPECT_EQ(Search(records, kField(SearchField::kIpAddress), "10.1"), (Indices{0, 1, 2}));
  // Longer than the stored address: never a match.
  EXPECT_EQ(Search(records, kField(SearchField::kIpAddress), "10.1."), (Indices{0}));
  // The search text is lowered, the stored address is not.
  EXPECT_EQ(Search(records, kField(SearchField::kIpAddress), "fe80::abcd"), Indices{});
  // Digits and colons are the same once lowered, so this prefix still finds the stored mixed-case
  // address.
  EXPECT_EQ(Search(records, kField(SearchField::kIpAddress), "fe80::"), (Indices{3}));
  // A full-width address: 16 equal bytes match, a 17th byte never does.
  EXPECT_EQ(Search(records, kField(SearchField::kIpAddress), "1234567890123456"), (Indices{4}));
  EXPECT_EQ(Search(records, kField(SearchField::kIpAddress), "12345678901234567"), Indices{});
}

// The description is filled to kDescriptionWidth with no terminator, and record 1 follows it
// directly in memory.
TEST(FlagSearch, FullWidthTextFieldsAreNotReadPastTheirEnd) {
  const std::string fullDescription = std::string(250, 'x') + "TAIL!!";
  ASSERT_EQ(fullDescription.size(), LogRecord::kDescriptionWidth);
  std::vector<LogRecord> records = {
      MakeRecord(0, 0, 135, "", "ABCDEFGHIJKLMNOPQRST", fullDescription),
      MakeRecord(0, 0, 0, "", "", ""),
  };
  // The bytes right after record 0's description are record 1's Time: make them text.
  std::memcpy(&records[1].time, "more", 4);
  // The lowered "tail!!" matches "TAIL!!" in the last six bytes of the field.
  EXPECT_EQ(Search(records, kField(SearchField::kDescription), "tail!!"), (Indices{0}));
  // Both of these needles could only match by reading into the next record's bytes, so neither
  // does.
  EXPECT_EQ(Search(records, kField(SearchField::kDescription), "tail!!more"), Indices{});
  EXPECT_EQ(Search(records, kField(SearchField::kDescription), "!m"), Indices{});
  // Record 0 has EventId 135, so UbeBlock applies its text to the full-width description too.
  EXPECT_EQ(Search(records, kField(SearchField::kUbeBlock), "xtail"), (Indices{0}));
  // A twenty-character MessageId matches whole. One more byte in the text finds nothing.
  EXPECT_EQ(Search(records, kField(SearchField::kMessageId), "abcdefghijklmnopqrst"), (Indices{0}));
  EXPECT_EQ(Search(records, kField(SearchField::kMessageId), "abcdefghijklmnopqrst\x01"),
            Indices{});
}

TEST(FlagSearch, TextAfterTheTerminatorIsNotSearched) {
  LogRecord record = MakeRecord(0, 0, 0, "", "", "short");
  // Both copies land after the terminator that MakeRecord wrote, "short" followed by NUL, and
  // after the empty MessageId's NUL.
  std::memcpy(record.description + 6, "hidden spam", 11);
  std::memcpy(record.messageId + 4, "zz", 2);
  const std::vector<LogRecord> records = {record};
  EXPECT_EQ(Search(records, kField(SearchField::kDescription), "spam"), Indices{});
  EXPECT_EQ(Search(records, kField(SearchField::kDescription), "short"), (Indices{0}));
  // The MessageId still reads as empty because comparison stops at the first NUL.
  EXPECT_EQ(Search(records, kField(SearchField::kMessageId), ""), (Indices{0}));
}

// A record that two searches flag passes once, in order; no searches pass nothing.
TEST(FlagSearch, AnyOfSeveralSearchesIsTheirUnion) {
  const std::vector<LogRecord> records = SampleRecords();
  const auto count = static_cast<uint32_t>(records.size());
  const FlagQuery spam = MakeFlagQuery(kField(SearchField::kDescription), "spam");  // 1, 3, 5
  const FlagQuery thread = MakeFlagQuery(kField(SearchField::kThreadId), "42");     // 1, 3
  const FlagQuery object = MakeFlagQuery(kField(SearchField::kObjectId), "42");     // 2
  const FlagQuery none = MakeFlagQuery(kField(SearchField::kEventId), "999");
  // Order does not matter and overlaps appear once: object gives 2, spam 1, 3, 5, thread 1, 3 and
  // none nothing, so the union is {1, 2, 3, 5}.
  EXPECT_EQ(FlagAnyOf(records.data(), count, {object, spam, thread, none}), (Indices{1, 2, 3, 5}));
  EXPECT_EQ(FlagAnyOf(records.data(), count, {thread, spam}), (Indices{1, 3, 5}));
  // An empty query list yields an empty result.
  EXPECT_TRUE(FlagAnyOf(records.data(), count, {}).empty());
  EXPECT_TRUE(FlagAnyOf(records.data(), count, {none}).empty());
}

TEST(FlagSearch, NoRecordsGiveNoMatches) {
  // A null pointer with a count of 0 still gives a value, an empty list, rather than a failed
  // search.
  const std::optional<Indices> found =
      FlagSearch(nullptr, 0, MakeFlagQuery(kField(SearchField::kAllEntries), ""));
  ASSERT_TRUE(found.has_value());
  EXPECT_TRUE(found->empty());
}

TEST(FlagSearch, ProgressReportsAndCancels) {
  // A million records give the search room to report progress more than once.
  const std::vector<LogRecord> records(1'000'000, MakeRecord(1, 2, 3, "", "", "text"));
  const FlagQuery query = MakeFlagQuery(kField(SearchField::kDescription), "tex");
  std::vector<uint64_t> reports;
  // The callback receives the count of records tested so far. Returning true lets the search
  // continue.
  const auto recording = [&reports](uint64_t tested) {
    reports.push_back(tested);
    return true;
  };
  const std::optional<Indices> all =
      FlagSearch(records.data(), static_cast<uint32_t>(records.size()), query, recording);
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(all->size(), records.size());
  ASSERT_GE(reports.size(), 2u);
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  // Reports never go down and end at the full record count.
  EXPECT_EQ(reports.back(), records.size());

  int calls = 0;
  // Allows the first report and refuses the second. The search must then return no value and stop
  // reporting, so calls ends at exactly 2.
  const auto cancelling = [&calls](uint64_t) { return ++calls < 2; };
  EXPECT_FALSE(
      FlagSearch(records.data(), static_cast<uint32_t>(records.size()), query, cancelling));
  EXPECT_EQ(calls, 2);
}

TEST(FlagSearch, Utf8LocaleLowersDescriptionsByCharacter) {
  LocaleScope locale("C.UTF-8");
  if (!locale.Active()) {
    GTEST_SKIP() << "C.UTF-8 locale not available";
  }
  const std::vector<LogRecord> records = {
      MakeRecord(0, 0, 0, "", "\xC3\x89T\xC3\x89", "Caf\xC3\x89 ouvert"),  // É
      MakeRecord(0, 0, 0, "", "", "300 \xE2\x84\xAA"),                     // Kelvin sign
      MakeRecord(0, 0, 0, "", "", "bad \xFF byte K"),
      MakeRecord(0, 0, 0, "", "", "300 k"),
  };
  // The needle is lowered by character in the UTF-8 locale, so it matches the mixed-case stored
  // description.
  EXPECT_EQ(Search(records, kField(SearchField::kDescription), "CAF\xC3\x89"), (Indices{0}));
  // The Kelvin-sign record lowers to the same text as "300 k", so both records match.
  EXPECT_EQ(Search(records, kField(SearchField::kDescription), "300 k"), (Indices{1, 3}));
  // An invalid byte is compared as itself, while the letters around it are still lowered.
  EXPECT_EQ(Search(records, kField(SearchField::kDescription), "\xFF byte k"), (Indices{2}));
  // MessageId is lowered by character as well: the lowercase needle matches the uppercase stored
  // ID.
  EXPECT_EQ(Search(records, kField(SearchField::kMessageId), "\xC3\xA9t\xC3\xA9"), (Indices{0}));
}

TEST(FlagSearch, FinalSigmaIsFoundAsSigmaEitherWay) {
  LocaleScope locale("C.UTF-8");
  if (!locale.Active()) {
    GTEST_SKIP() << "C.UTF-8 locale not available";
  }
  const std::vector<LogRecord> records = {
      MakeRecord(0, 0, 0, "", "\u03C3\u03AC\u03C2", "\u03B3\u03B9\u03B1 \u03C3\u03AC\u03C2!"),
      MakeRecord(0, 0, 0, "", "\u03A3\u0386\u03A3", "\u03A3\u0386\u03A3"),
      MakeRecord(0, 0, 0, "", "\u03C3\u03AC\u03C3", "\u03C3\u03AC\u03C3"),
      MakeRecord(0, 0, 0, "", "\u03C3\u03B1\u03C2", "\u03C3\u03B1\u03C2"),  // no accent
  };
  // Each of the three spellings finds records 0 to 2 in both fields, through FlagSearch and
  // through RecordMatches alike. None finds the unaccented record 3.
  for (const char* needle : {"\u03A3\u0386\u03A3", "\u03C3\u03AC\u03C2", "\u03C2\u03AC\u03C3"}) {
    SCOPED_TRACE(needle);
    EXPECT_EQ(Search(records, kField(SearchField::kDescription), needle), (Indices{0, 1, 2}));
    EXPECT_EQ(Search(records, kField(SearchField::kMessageId), needle), (Indices{0, 1, 2}));
    for (uint32_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(RecordMatches(records[i], MakeFlagQuery(kField(SearchField::kDescription), needle)),
                i < 3);
    }
  }
  // A lone final sigma finds every sigma, and sigma every final one.
  EXPECT_EQ(Search(records, kField(SearchField::kDescription), "\u03C2"), (Indices{0, 1, 2, 3}));
}

TEST(FlagSearch, CLocaleLeavesNonAsciiBytesAlone) {
  LocaleScope locale("C");
  ASSERT_TRUE(locale.Active());
  const std::vector<LogRecord> records = {
      MakeRecord(0, 0, 0, "", "", "Caf\xC3\x89"),
      MakeRecord(0, 0, 0, "", "", "300 \xE2\x84\xAA"),
  };
  // Only ASCII letters are lowered in the C locale. The non-ASCII bytes must be equal as they are,
  // so a different byte sequence or the Kelvin sign finds nothing.
  EXPECT_EQ(Search(records, kField(SearchField::kDescription), "caf\xC3\x89"), (Indices{0}));
  EXPECT_EQ(Search(records, kField(SearchField::kDescription), "caf\xC3\xA9"), Indices{});
  EXPECT_EQ(Search(records, kField(SearchField::kDescription), "300 k"), Indices{});
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

// Builds 3000 records from a fixed seed, then runs 400 random queries on field numbers -1 to 8,
// which include both out-of-range values. Each FlagSearch result is compared with RecordMatches
// applied record by record.
void ExpectFastSearchEqualsPlainRule(uint32_t seed, testing::RandomRecords::Alphabet alphabet =
                                                        testing::RandomRecords::Alphabet::kMixed) {
  testing::RandomRecords random(seed, alphabet);
  const std::vector<LogRecord> records = random.Records(3000);
  // More than 100 rounds must match some records but not all. Otherwise the agreement would mostly
  // show trivial all-or-nothing cases.
  int partialRounds = 0;  // rounds that matched some records but not all
  for (int round = 0; round < 400; ++round) {
    const int field = static_cast<int>(random.Below(10)) - 1;  // -1 .. 8
    const std::string text = random.SearchText(records);
    const FlagQuery query = MakeFlagQuery(field, text);
    Indices expected;
    for (uint32_t i = 0; i < records.size(); ++i) {
      if (RecordMatches(records[i], query)) {
        expected.push_back(i);
      }
    }
    const std::optional<Indices> found =
        FlagSearch(records.data(), static_cast<uint32_t>(records.size()), query);
    ASSERT_TRUE(found.has_value());
    // The message prints the field and text so a failing round can be repeated by hand.
    ASSERT_EQ(*found, expected) << "field " << field << " text '" << text << "'";
    partialRounds += !expected.empty() && expected.size() < records.size();
  }
  EXPECT_GT(partialRounds, 100);
}

TEST(FlagSearchDifferential, FastSearchEqualsThePlainRuleInTheCLocale) {
  LocaleScope locale("C");
  ASSERT_TRUE(locale.Active());
  ExpectFastSearchEqualsPlainRule(7);
}

TEST(FlagSearchDifferential, FastSearchEqualsThePlainRuleInAUtf8Locale) {
  LocaleScope locale("C.UTF-8");
  if (!locale.Active()) {
    GTEST_SKIP() << "C.UTF-8 locale not available";
  }
  ExpectFastSearchEqualsPlainRule(11);
}

// Text that is mostly Greek, Cyrillic and Turkish, with invalid and cut-short sequences, in every
// UTF-8 locale the machine has of those the tests know (tr_TR lowers I to a dotless i).
TEST(FlagSearchDifferential, FastSearchEqualsThePlainRuleOnMostlyNonAsciiText) {
  int localesTried = 0;
  // A missing locale is reported and skipped. At least one of the three must run for the test to
  // pass.
  for (const char* name : {"C.UTF-8", "tr_TR.UTF-8", "C"}) {
    LocaleScope locale(name);
    if (!locale.Active()) {
      std::printf("[  SKIPPED ] locale %s not available (locale-gen %s)\n", name, name);
      continue;
    }
    SCOPED_TRACE(name);
    ++localesTried;
    ExpectFastSearchEqualsPlainRule(23, testing::RandomRecords::Alphabet::kMostlyNonAscii);
  }
  EXPECT_GE(localesTried, 1);
}

TEST(FlagSearch, TurkishLocaleLowersCapitalIToTheDotlessI) {
  LocaleScope locale("tr_TR.UTF-8");
  if (!locale.Active()) {
    GTEST_SKIP() << "tr_TR.UTF-8 locale not available (locale-gen tr_TR.UTF-8)";
  }
  const std::vector<LogRecord> records = {
      MakeRecord(0, 0, 0, "", "ISTANBUL", "ISTANBUL"),
      MakeRecord(0, 0, 0, "", "\xC4\xB0stanbul", "\xC4\xB0stanbul"),  // İstanbul
      MakeRecord(0, 0, 0, "", "\xC4\xB1stanbul", "\xC4\xB1stanbul"),  // ıstanbul
  };
  // The lowered "Istanbul" matches records 0 and 2, but not the record that starts with a dotted
  // capital I.
  EXPECT_EQ(Search(records, kField(SearchField::kDescription), "Istanbul"), (Indices{0, 2}));
  // "istanbul" matches only record 1, the one with the dotted capital I.
  EXPECT_EQ(Search(records, kField(SearchField::kDescription), "istanbul"), (Indices{1}));
  EXPECT_EQ(Search(records, kField(SearchField::kMessageId), "ISTANBUL"), (Indices{0, 2}));
  EXPECT_EQ(Search(records, kField(SearchField::kMessageId), "\xC4\xB0STANBUL"), (Indices{1}));
}

}  // namespace
}  // namespace pelmora
