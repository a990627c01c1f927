/*
 * Tests each DescriptionScanner kernel against the plain rule of lowering a record's description
 * up to its NUL and searching it for a lowered needle. Every case builds a FoldedNeedle for the
 * locale that LocaleScope sets. It checks Scan, ScanBounded and ScanMany on hand-made records for
 * field edges, terminators and UTF-8 lower-case forms of other lengths, then on random records and
 * needles. Each test runs once per kernel and is skipped where the CPU lacks that kernel.
 */
#include "logmodel/description_scanner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "locale_scope.h"
#include "logmodel/text_case.h"
#include "random_records.h"

namespace pelmora {
namespace {

using Kernel = DescriptionScanner::Kernel;
using testing::LocaleScope;
using testing::RandomRecords;

// The plain rule: lower the text before the NUL, then look for the needle.
bool PlainContains(const LogRecord& record, std::string_view needle) {
  // The needle must already be lowered; an upper-case needle never matches here, as the scanner
  // tests expect of the scanner too.
  return LowerCase(DescriptionText(record)).find(needle) != std::string::npos;
}

class DescriptionScannerKernels : public ::testing::TestWithParam<Kernel> {
 protected:
  // This runs before every parameterised test, so a kernel the CPU lacks is reported as skipped
  // rather than failing.
  void SetUp() override {
    if (!DescriptionScanner::KernelSupported(GetParam())) {
      GTEST_SKIP() << "kernel not supported on this CPU";
    }
  }

  // Every record of `records` scanned as the search does (the last one bounded), against the
  // plain rule, for `rounds` needles drawn from the records.
  void ExpectPlainRuleOnRandomNeedles(RandomRecords& random, const std::vector<LogRecord>& records,
                                      int rounds) {
    int usable = 0;
    for (int round = 0; round < rounds; ++round) {
      // SearchText may hold a NUL; cutting the needle there keeps it to text the plain rule can
      // see, since that rule never looks past a NUL.
      std::string needle = LowerCase(random.SearchText(records));
      needle = needle.substr(0, needle.find('\0'));
      const FoldedNeedle folded = FoldedNeedle::ForCurrentLocale(needle);
      // A needle the locale cannot fold is passed over and not counted toward `usable`.
      if (!folded.Usable()) {
        continue;
      }
      ++usable;
      const DescriptionScanner scanner(folded, GetParam());
      // ScanMany covers every record but the last, reading one field per kRecordSize stride. Like
      // Scan, it is used only where a further record follows in memory, and the last record goes
      // through ScanBounded.
      std::vector<uint8_t> many(records.size() - 1);
      scanner.ScanMany(records[0].description, kRecordSize, many.size(), many.data());
      for (std::size_t i = 0; i < records.size(); ++i) {
        const bool found = i + 1 < records.size() ? scanner.Scan(records[i].description)
                                                  : scanner.ScanBounded(records[i].description);
        ASSERT_EQ(found, PlainContains(records[i], needle))
            << "record " << i << " needle '" << needle << "'";
        if (i < many.size()) {
          ASSERT_EQ(many[i] != 0, found) << "ScanMany, record " << i;
        }
      }
    }
    // At least 101 of 200 needles must be usable, so the check cannot pass while testing almost
    // nothing.
    EXPECT_GT(usable, rounds / 2);
  }
};

TEST_P(DescriptionScannerKernels, FindsNeedlesAtTheEdgesOfTheText) {
  LocaleScope locale("C");
  ASSERT_TRUE(locale.Active());
  const std::vector<LogRecord> records = {
      testing::MakeRecord(0, 0, 0, "", "", "Spam at the start"),
      testing::MakeRecord(0, 0, 0, "", "", "at the end: SPAM"),
      testing::MakeRecord(0, 0, 0, "", "", std::string(252, '.') + "sPaM"),  // no NUL
      testing::MakeRecord(0, 0, 0, "", "", std::string(31, '.') + "spam"),   // across 32 bytes
      testing::MakeRecord(0, 0, 0, "", "", "spa"),
      testing::MakeRecord(0, 0, 0, "", "", ""),
  };
  const FoldedNeedle needle = FoldedNeedle::ForCurrentLocale("spam");
  const DescriptionScanner scanner(needle, GetParam());
  // Mixed case still matches, since the text is lowered; 'spa' is one letter short, and the empty
  // field holds nothing.
  const bool expected[] = {true, true, true, true, false, false};
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(scanner.ScanBounded(records[i].description), expected[i]) << i;
  }
}

TEST_P(DescriptionScannerKernels, StopsAtTheTerminatorAndTheFieldEnd) {
  LocaleScope locale("C");
  ASSERT_TRUE(locale.Active());
  std::vector<LogRecord> records = {
      testing::MakeRecord(0, 0, 0, "", "", "ab"),
      testing::MakeRecord(0, 0, 0, "", "", std::string(256, 'x')),
      testing::MakeRecord(0, 0, 0, "", "", ""),
  };
  std::memcpy(records[0].description + 3, "spam", 4);  // after the NUL
  std::memcpy(&records[2].time, "spam", 4);            // right after record 1's field
  const FoldedNeedle spamNeedle = FoldedNeedle::ForCurrentLocale("spam");
  const DescriptionScanner spam(spamNeedle, GetParam());
  // The 'spam' after the NUL is not text, so it is not found.
  EXPECT_FALSE(spam.Scan(records[0].description));
  EXPECT_FALSE(spam.Scan(records[1].description));
  const FoldedNeedle crossingNeedle = FoldedNeedle::ForCurrentLocale("xsp");
  const DescriptionScanner crossing(crossingNeedle, GetParam());
  // 'x' ends record 1's full field and 'sp' starts the bytes after it; a match must lie wholly
  // inside the field.
  EXPECT_FALSE(crossing.Scan(records[1].description));
  EXPECT_FALSE(crossing.ScanBounded(records[1].description));
}

TEST_P(DescriptionScannerKernels, Utf8FormsOfOtherLengthsAndBlocks) {
  LocaleScope locale("C.UTF-8");
  if (!locale.Active()) {
    GTEST_SKIP() << "C.UTF-8 locale not available";
  }
  // Record 3 ends in a lone lead byte. Record 4's Kelvin sign takes the field's last three bytes,
  // so its one-byte lowered form ends the text.
  const std::vector<LogRecord> records = {
      testing::MakeRecord(0, 0, 0, "", "",
                          "300 \xE2\x84\xAA"
                          "elvin"),                                               // Kelvin sign
      testing::MakeRecord(0, 0, 0, "", "", "\xD0\xA1\xD0\x9F\xD0\x90\xD0\x9C!"),  // СПАМ
      testing::MakeRecord(0, 0, 0, "", "", "\xC4\xB0stanbul"),                    // İ lowers to i
      testing::MakeRecord(0, 0, 0, "", "", std::string(254, 'x') + "\xC3"),       // cut short
      testing::MakeRecord(0, 0, 0, "", "", std::string(253, '.') + "\xE2\x84\xAA"),
      testing::MakeRecord(0, 0, 0, "", "", ""),
  };
  struct Case {
    const char* needle;
    std::vector<bool> expected;
  };
  // The Kelvin sign lowers to a one-byte 'k', so '0 k' and '.k' match text whose lowered form is
  // shorter than its bytes. 'x\xC3\xA4' meets only the first two of its bytes at the end of record
  // 3 and fails.
  const Case cases[] = {
      {"kelvin", {true, false, false, false, false, false}},
      {"0 k", {true, false, false, false, false, false}},
      {"\xD1\x81\xD0\xBF\xD0\xB0\xD0\xBC", {false, true, false, false, false, false}},
      {"\xD0\xBC!", {false, true, false, false, false, false}},
      {"istanbul", {false, false, true, false, false, false}},
      {"x\xC3\xA4", {false, false, false, false, false, false}},
      {".k", {false, false, false, false, true, false}},
  };
  for (const Case& c : cases) {
    const FoldedNeedle needle = FoldedNeedle::ForCurrentLocale(c.needle);
    ASSERT_TRUE(needle.Usable()) << c.needle;
    const DescriptionScanner scanner(needle, GetParam());
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(scanner.ScanBounded(records[i].description), c.expected[i])
          << "'" << c.needle << "' record " << i;
      // The same expected row holds for the plain rule, so each case pins both the scanner and the
      // rule.
      EXPECT_EQ(PlainContains(records[i], c.needle), c.expected[i]) << "plain, record " << i;
    }
  }
}

// Two-byte letters: the prefilter tests their second bytes, so the window's start lies one byte
// before the first byte it tests; at the field's start and end, and across a NUL.
TEST_P(DescriptionScannerKernels, FindsTwoByteLettersFromTheirSecondBytes) {
  LocaleScope locale("C.UTF-8");
  if (!locale.Active()) {
    GTEST_SKIP() << "C.UTF-8 locale not available";
  }
  const std::string count = "\xD0\xA1\xD0\xA7\xD0\x81\xD0\xA2";       // СЧЁТ
  const std::string countMixed = "\xD1\x81\xD0\xA7\xD1\x91\xD0\xA2";  // сЧёТ
  const std::string otherE = "\xD0\xA1\xD0\xA7\xD0\x95\xD0\xA2";      // СЧЕТ
  std::vector<LogRecord> records = {
      testing::MakeRecord(0, 0, 0, "", "", count + " 12"),
      testing::MakeRecord(0, 0, 0, "", "", std::string(248, '.') + countMixed),  // no NUL
      testing::MakeRecord(0, 0, 0, "", "", "x " + otherE),
      testing::MakeRecord(0, 0, 0, "", "", "ab"),
      testing::MakeRecord(0, 0, 0, "", "", "\xD0\xA1\xD0\xA7"),
      testing::MakeRecord(0, 0, 0, "", "", std::string(60, 'x') + "\xC4\xB1stanbul"),  // ıstanbul
      testing::MakeRecord(0, 0, 0, "", "", ""),
  };
  std::memcpy(records[3].description + 3, count.data(), count.size());  // after the NUL
  std::memcpy(records[4].description + 5, "\xD0\x81\xD0\xA2", 4);       // ЁТ after a NUL
  struct Case {
    const char* needle;
    std::vector<bool> expected;
  };
  // Each needle is a lowered form of `count` or a part of it. It matches record 0's upper case and
  // record 1's mixed case, but not `otherE`, and not the halves in records 3 and 4 that lie after
  // or around a NUL.
  const Case cases[] = {
      {"\xD1\x81\xD1\x87\xD1\x91\xD1\x82", {true, true, false, false, false, false, false}},
      {"\xD1\x87\xD1\x91", {true, true, false, false, false, false, false}},
      {"\xC4\xB1stanbul", {false, false, false, false, false, true, false}},
      {"x\xC4\xB1s", {false, false, false, false, false, true, false}},
  };
  for (const Case& c : cases) {
    const FoldedNeedle needle = FoldedNeedle::ForCurrentLocale(c.needle);
    ASSERT_TRUE(needle.Usable()) << c.needle;
    const DescriptionScanner scanner(needle, GetParam());
    std::vector<uint8_t> many(records.size() - 1);
    scanner.ScanMany(records[0].description, kRecordSize, many.size(), many.data());
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(scanner.ScanBounded(records[i].description), c.expected[i])
          << "'" << c.needle << "' record " << i;
      EXPECT_EQ(PlainContains(records[i], c.needle), c.expected[i]) << "plain, record " << i;
      if (i < many.size()) {
        EXPECT_EQ(many[i] != 0, c.expected[i]) << "'" << c.needle << "' ScanMany, record " << i;
      }
    }
  }
}

// A needle with a character that nothing lowers to (upper case, as no lowered needle is) is
// never found, even in text that holds it as it stands.
TEST_P(DescriptionScannerKernels, NeverFindsANeedleThatNothingLowersTo) {
  // Each locale runs if it is present; a missing one is passed over without a skip.
  for (const char* name : {"C", "C.UTF-8"}) {
    LocaleScope locale(name);
    if (!locale.Active()) {
      continue;
    }
    const FoldedNeedle needle = FoldedNeedle::ForCurrentLocale("SPAM");
    ASSERT_TRUE(needle.Usable()) << name;
    // Unmatchable marks a folded needle holding a letter that no lowered text contains.
    ASSERT_TRUE(needle.Unmatchable()) << name;
    const DescriptionScanner scanner(needle, GetParam());
    const std::vector<LogRecord> records = {testing::MakeRecord(0, 0, 0, "", "", "SPAM spam"),
                                            testing::MakeRecord(0, 0, 0, "", "", "SPAM")};
    // Starting at 1 shows that ScanMany writes a 0 rather than leaving the slot untouched.
    uint8_t found[1] = {1};
    scanner.ScanMany(records[0].description, kRecordSize, 1, found);
    EXPECT_EQ(found[0], 0) << name;
    EXPECT_FALSE(scanner.ScanBounded(records[1].description)) << name;
  }
}

TEST_P(DescriptionScannerKernels, AgreesWithThePlainRuleInTheCLocale) {
  LocaleScope locale("C");
  ASSERT_TRUE(locale.Active());
  // A fixed seed makes the random records and needles the same on every run.
  RandomRecords random(99);
  ExpectPlainRuleOnRandomNeedles(random, random.Records(1500), 200);
}

TEST_P(DescriptionScannerKernels, AgreesWithThePlainRuleOnMostlyNonAsciiText) {
  // A missing locale prints a note and moves on, so the locales that exist are still tested.
  for (const char* name : {"C.UTF-8", "tr_TR.UTF-8", "C"}) {
    LocaleScope locale(name);
    if (!locale.Active()) {
      std::printf("[  SKIPPED ] locale %s not available (locale-gen %s)\n", name, name);
      continue;
    }
    SCOPED_TRACE(name);
    RandomRecords random(17, RandomRecords::Alphabet::kMostlyNonAscii);
    ExpectPlainRuleOnRandomNeedles(random, random.Records(1500), 200);
  }
}

// Every kernel is listed on every machine; SetUp skips those the CPU cannot run.
INSTANTIATE_TEST_SUITE_P(AllKernels, DescriptionScannerKernels,
                         ::testing::Values(Kernel::kScalar, Kernel::kSse2, Kernel::kAvx2),
                         [](const ::testing::TestParamInfo<Kernel>& info) {
                           // The default case names kScalar.
                           switch (info.param) {
                             case Kernel::kSse2:
                               return std::string("Sse2");
                             case Kernel::kAvx2:
                               return std::string("Avx2");
                             default:
                               return std::string("Scalar");
                           }
                         });

}  // namespace
}  // namespace pelmora
