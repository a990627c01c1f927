#include "logmodel/description_scanner.h"

#include <gtest/gtest.h>

#include <vector>

#include "logmodel/text_case.h"
#include "random_records.h"

namespace pelmora {
namespace {

using Kernel = DescriptionScanner::Kernel;

// What the scanner promises: the A-Z-folded text before the NUL contains the needle.
bool FoldedContains(const LogRecord& record, std::string_view needle) {
  std::string folded(DescriptionText(record));
  for (char& c : folded) {
    c = AsciiFold(c);
  }
  return folded.find(needle) != std::string::npos;
}

bool HasNonAscii(const LogRecord& record) {
  for (const char c : DescriptionText(record)) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      return true;
    }
  }
  return false;
}

class DescriptionScannerKernels : public ::testing::TestWithParam<Kernel> {
 protected:
  void SetUp() override {
    if (!DescriptionScanner::KernelSupported(GetParam())) {
      GTEST_SKIP() << "kernel not supported on this CPU";
    }
  }
};

TEST_P(DescriptionScannerKernels, FindsNeedlesAtTheEdgesOfTheText) {
  const std::vector<LogRecord> records = {
      testing::MakeRecord(0, 0, 0, "", "", "Spam at the start"),
      testing::MakeRecord(0, 0, 0, "", "", "at the end: SPAM"),
      testing::MakeRecord(0, 0, 0, "", "", std::string(252, '.') + "sPaM"),  // no NUL
      testing::MakeRecord(0, 0, 0, "", "", std::string(31, '.') + "spam"),   // across 32 bytes
      testing::MakeRecord(0, 0, 0, "", "", "spa"),
      testing::MakeRecord(0, 0, 0, "", "", ""),
  };
  const DescriptionScanner scanner("spam", GetParam());
  const bool expected[] = {true, true, true, true, false, false};
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(scanner.ScanBounded(records[i].description).found, expected[i]) << i;
  }
}

TEST_P(DescriptionScannerKernels, StopsAtTheTerminatorAndTheFieldEnd) {
  std::vector<LogRecord> records = {
      testing::MakeRecord(0, 0, 0, "", "", "ab"),
      testing::MakeRecord(0, 0, 0, "", "", std::string(256, 'x')),
      testing::MakeRecord(0, 0, 0, "", "", ""),
  };
  std::memcpy(records[0].description + 3, "spam", 4);  // after the NUL
  std::memcpy(&records[2].time, "spam", 4);            // right after record 1's field
  const DescriptionScanner spam("spam", GetParam());
  EXPECT_FALSE(spam.Scan(records[0].description).found);
  EXPECT_FALSE(spam.Scan(records[1].description).found);
  const DescriptionScanner crossing("xsp", GetParam());
  EXPECT_FALSE(crossing.Scan(records[1].description).found);
  EXPECT_FALSE(crossing.ScanBounded(records[1].description).found);
}

TEST_P(DescriptionScannerKernels, AgreesWithAFoldedSubstringSearch) {
  testing::RandomRecords random(99);
  const std::vector<LogRecord> records = random.Records(2000);
  for (int round = 0; round < 300; ++round) {
    std::string needle = random.SearchText(records).substr(0, LogRecord::kDescriptionWidth);
    for (char& c : needle) {
      c = AsciiFold(c);
    }
    needle = needle.substr(0, needle.find('\0'));
    const DescriptionScanner scanner(needle, GetParam());
    for (std::size_t i = 0; i < records.size(); ++i) {
      const DescriptionScanner::Result result = i + 1 < records.size()
                                                    ? scanner.Scan(records[i].description)
                                                    : scanner.ScanBounded(records[i].description);
      ASSERT_EQ(result.found, FoldedContains(records[i], needle))
          << "record " << i << " '" << needle << "'";
      if (!result.found) {
        ASSERT_EQ(result.nonAscii, HasNonAscii(records[i])) << "record " << i;
      }
    }
  }
}

TEST_P(DescriptionScannerKernels, ScanManyGivesTheResultsOfSingleScans) {
  testing::RandomRecords random(5);
  const std::vector<LogRecord> records = random.Records(500);
  for (const std::string_view needle : {"s", "spam", "a k", "\xC3\xA4", "."}) {
    const DescriptionScanner scanner(needle, GetParam());
    std::vector<uint8_t> results(records.size() - 1);
    scanner.ScanMany(records[0].description, kRecordSize, results.size(), results.data());
    for (std::size_t i = 0; i < results.size(); ++i) {
      const DescriptionScanner::Result single = scanner.Scan(records[i].description);
      ASSERT_EQ((results[i] & DescriptionScanner::kFoundBit) != 0, single.found) << i;
      if (!single.found) {
        ASSERT_EQ((results[i] & DescriptionScanner::kNonAsciiBit) != 0, single.nonAscii) << i;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllKernels, DescriptionScannerKernels,
                         ::testing::Values(Kernel::kScalar, Kernel::kSse2, Kernel::kAvx2),
                         [](const ::testing::TestParamInfo<Kernel>& info) {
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
