/*
 * Checks the flag operations against plain std::set arithmetic. Shaped builds seeded random index
 * sets whose 65,536-index groups are scattered, dense, one long run or empty, and ListOf turns
 * them into a FlaggedList through Merge. The first test compares the results of kUnflag, kKeep and
 * kInvert, and At and Rank afterwards, with a difference, an intersection and a complement worked
 * out index by index. The second test inverts at the edges of the record range. The third runs
 * step sequences over a loaded log with ApplyFlagSteps and checks them against the
 * record-by-record FlaggedByStepsAmong.
 */
#include "logmodel/flag_operation.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "logmodel/flag_query.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"

namespace pelmora {
namespace {

using test::MakeRecord;

// A set of indices below `limit` with every shape a group takes: a few scattered (array), dense
// halves (bitmap) and long runs, each in its own 65,536-index group, and some groups left empty.
std::set<uint32_t> Shaped(uint32_t seed, uint32_t limit) {
  // A seeded mt19937 gives the same set for a seed on every run, so a failure reported with its
  // seed can be reproduced.
  std::mt19937 random(seed);
  std::set<uint32_t> indices;
  for (uint32_t group = 0; group * 65536 < limit; ++group) {
    const uint32_t base = group * 65536;
    // Each group draws its own shape, so one list mixes every shape next to the others.
    switch (random() % 4) {
      case 0:
        for (int i = 0; i < 50; ++i) {
          // Repeated draws collapse in the set, so a group of this shape holds at most 50 indices.
          indices.insert(base + random() % 65536);
        }
        break;
      case 1:
        for (uint32_t low = 0; low < 65536; ++low) {
          // About half of the group's 65,536 positions are taken, which makes the group dense.
          if (random() % 2 == 0) {
            indices.insert(base + low);
          }
        }
        break;
      case 2: {
        // first stays below 30000, so the run ends below 60000 and never spills into the next
        // group: first 29999 gives the lows 29999 to 59998.
        const uint32_t first = random() % 30000;
        for (uint32_t low = first; low < first + 30000; ++low) {
          indices.insert(base + low);
        }
        break;
      }
      default:
        break;  // nothing in this group
    }
  }
  // Groups are filled whole even past limit; this trims them. With kRecords = 9 * 65536 + 1234,
  // group 9 keeps only its lows below 1234.
  std::erase_if(indices, [limit](uint32_t index) { return index >= limit; });
  return indices;
}

FlaggedList ListOf(const std::set<uint32_t>& indices) {
  FlaggedList list;
  // Iterating the std::set hands the indices to Merge in ascending order.
  list.Merge(std::vector<uint32_t>(indices.begin(), indices.end()));
  return list;
}

std::vector<uint32_t> VectorOf(const std::set<uint32_t>& indices) {
  return {indices.begin(), indices.end()};
}

TEST(FlagOperationTest, UnflagKeepAndInvertAgreeWithPlainSets) {
  // Ten groups, the tenth holding 1234 indices, so inversion has to stop partway through a group.
  constexpr uint32_t kRecords = 9 * 65536 + 1234;  // the last group cut short
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    const std::set<uint32_t> mine = Shaped(seed, kRecords);
    // A different seed gives the second operand of each binary operation.
    const std::set<uint32_t> theirs = Shaped(seed + 100, kRecords);
    std::set<uint32_t> difference;
    std::set<uint32_t> both;
    std::set<uint32_t> inverse;
    // The expected results are built by brute force over every index below kRecords, independent
    // of any group layout.
    for (uint32_t index = 0; index < kRecords; ++index) {
      const bool inMine = mine.contains(index);
      const bool inTheirs = theirs.contains(index);
      if (inMine && !inTheirs) {
        difference.insert(index);
      }
      if (inMine && inTheirs) {
        both.insert(index);
      }
      if (!inMine) {
        inverse.insert(index);
      }
    }
    FlaggedList unflagged = ListOf(mine);
    ApplyFlagOperation(unflagged, FlagOperation::kUnflag, ListOf(theirs), kRecords);
    EXPECT_EQ(unflagged.Indices(), VectorOf(difference)) << "seed " << seed;
    FlaggedList kept = ListOf(mine);
    ApplyFlagOperation(kept, FlagOperation::kKeep, ListOf(theirs), kRecords);
    EXPECT_EQ(kept.Indices(), VectorOf(both)) << "seed " << seed;
    FlaggedList inverted = ListOf(mine);
    // Inversion takes an empty operand and complements within the first kRecords indices.
    ApplyFlagOperation(inverted, FlagOperation::kInvert, {}, kRecords);
    EXPECT_EQ(inverted.Count(), inverse.size()) << "seed " << seed;
    EXPECT_EQ(inverted.Indices(), VectorOf(inverse)) << "seed " << seed;
    // Rank and At work on what the operations leave (the groups' counts were redone).
    if (!inverse.empty()) {
      // The largest unflagged index must be the last flagged one after inversion, so At(Count() -
      // 1) returns it and Rank maps it back to Count() - 1.
      const uint32_t last = *inverse.rbegin();
      EXPECT_EQ(inverted.At(inverted.Count() - 1), last);
      EXPECT_EQ(inverted.Rank(last), inverted.Count() - 1);
    }
  }
}

TEST(FlagOperationTest, InvertingTwiceAndAtTheEdgesOfTheRecords) {
  FlaggedList none;
  // Inverting over zero records leaves nothing flagged.
  none.Invert(0);
  EXPECT_TRUE(none.Empty());
  FlaggedList all;
  all.Invert(2 * 65536);  // exactly two groups: every record, as two runs
  EXPECT_EQ(all.Count(), 2u * 65536);
  // Fewer than 1024 bytes for 131,072 flagged indices rules out storing one entry per index.
  EXPECT_LT(all.MemoryBytes(), 1024u);
  all.Invert(2 * 65536);
  EXPECT_TRUE(all.Empty());
  FlaggedList some;
  // The indices sit on both sides of the first group boundary, and 70000 is the last record of the
  // 70001-record range.
  some.Merge({0, 5, 65535, 65536, 70000});
  some.Invert(70001);
  // Two inversions over the same range give back the original indices.
  some.Invert(70001);
  EXPECT_EQ(some.Indices(), (std::vector<uint32_t>{0, 5, 65535, 65536, 70000}));
  FlaggedList everything;
  everything.Invert(UINT32_MAX);  // the largest log: one count short of every 32-bit value
  // Count must hold the full UINT32_MAX without wrapping.
  EXPECT_EQ(everything.Count(), UINT32_MAX);
}

TEST(FlagOperationTest, StepsOnALogAgreeWithStepsRecordByRecord) {
  std::vector<LogRecord> records;
  for (int i = 0; i < 300; ++i) {
    records.push_back(MakeRecord(i, i % 7, 1000 + i % 11, i % 3 == 0 ? 135 : 101,
                                 i % 2 == 0 ? "10.1.2.3" : "192.168.0.9", "",
                                 i % 5 == 0 ? "Spam from mailer" : "Ham"));
  }
  test::TempLogFile file;
  file.WriteRecords(records);
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  constexpr int kEvent = static_cast<int>(SearchField::kEventId);
  constexpr int kIp = static_cast<int>(SearchField::kIpAddress);
  constexpr int kDescription = static_cast<int>(SearchField::kDescription);
  // Each case applies its steps in order. The fourth case starts by unflagging from an empty list,
  // and the fifth starts with an inversion.
  const std::vector<std::vector<FlagStep>> cases = {
      {{FlagOperation::kFlag, kEvent, "135"}, {FlagOperation::kUnflag, kIp, "10.1"}},
      {{FlagOperation::kFlag, kEvent, "135"}, {FlagOperation::kKeep, kDescription, "spam"}},
      {{FlagOperation::kFlag, kDescription, "spam"}, {FlagOperation::kInvert, 0, ""}},
      {{FlagOperation::kUnflag, kIp, "10.1"}, {FlagOperation::kFlag, kEvent, "135"}},
      {{FlagOperation::kInvert, 0, ""},
       {FlagOperation::kKeep, kIp, "192"},
       {FlagOperation::kUnflag, kDescription, "ham"}},
  };
  for (const std::vector<FlagStep>& steps : cases) {
    const std::optional<FlaggedList> flags = ApplyFlagSteps(log, steps);
    ASSERT_TRUE(flags.has_value());
    // The record-by-record evaluation is the reference for the whole sequence.
    EXPECT_EQ(flags->Indices(), FlaggedByStepsAmong(log.Records(), log.RecordCount(), steps));
  }
  // Event 135 without the 10.1 addresses: every third record, the odd ones among them.
  const std::optional<FlaggedList> first = ApplyFlagSteps(log, cases[0]);
  EXPECT_EQ(first->Count(), 50u);
}

}  // namespace
}  // namespace pelmora
