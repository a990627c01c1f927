#include "session/top_values_table.h"

#include <gtest/gtest.h>

#include "logmodel/flag_query.h"
#include "logmodel/flag_search.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"
#include "session/number_text.h"

namespace pelmora {
namespace {

using test::MakeRecord;
using test::TempLogFile;

class TopValuesTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // "Grüße" in windows-1252: a table shows it in UTF-8 and flags it back in the log's bytes.
    file_.WriteRecords({
        MakeRecord(0, 1, 2, 135, "10.0.0.1", "a",
                   "Gr\xFC\xDF"
                   "e aus M\xFCnchen"),
        MakeRecord(1, 1, 2, 135, "10.0.0.2", "b",
                   "Gr\xFC\xDF"
                   "e zur\xFC"
                   "ck"),
        MakeRecord(2, 1, 2, 136, "10.0.0.1", "c", "RCPT TO:<a@b>"),
        MakeRecord(3, 1, 2, 135, "10.0.0.1", "d", "\"quoted\", word"),
    });
    ASSERT_TRUE(log_.LoadRecords(file_.path().c_str()));
    log_.SetEncoding(*TextEncoding::Named("windows-1252"));
  }

  TopValuesTable Table(StatisticKey key) {
    TopValuesTable table;
    table.Fill(CountRecords(log_, key, nullptr, 1, {}), key, log_.Encoding());
    return table;
  }

  TempLogFile file_;
  OpenLog log_;
};

TEST_F(TopValuesTableTest, RowsAreTheMostFrequentWithSharesAndBars) {
  const TopValuesTable table = Table(StatisticKey::kIpAddress);
  ASSERT_EQ(table.Rows().size(), 2u);
  EXPECT_EQ(table.Rows()[0].value, "10.0.0.1");
  EXPECT_EQ(table.Rows()[0].count, 3u);
  EXPECT_DOUBLE_EQ(table.Rows()[0].share, 0.75);
  EXPECT_DOUBLE_EQ(table.Rows()[0].bar, 1.0);
  EXPECT_DOUBLE_EQ(table.Rows()[1].bar, 1.0 / 3);
  EXPECT_EQ(table.Summary(), "2 values in 4 records");
}

// A double-click flags what the field box's search for the value flags: the same records.
TEST_F(TopValuesTableTest, ADoubleClickFlagsTheValuesRecordsInTheLogsEncoding) {
  const TopValuesTable words = Table(StatisticKey::kFirstWord);
  ASSERT_FALSE(words.Rows().empty());
  EXPECT_EQ(words.Rows()[0].value, "Grüße");
  const FlagStep flag = words.StepFor(0, false).value();
  EXPECT_EQ(flag.operation, FlagOperation::kFlag);
  EXPECT_EQ(flag.field, static_cast<int>(SearchField::kDescription));
  const auto found = FlagSearch(log_.Records(), log_.RecordCount(),
                                MakeFlagQuery(flag.field, flag.text, log_.Encoding()));
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, (std::vector<uint32_t>{0, 1}));

  const TopValuesTable events = Table(StatisticKey::kEvent);
  const FlagStep unflag = events.StepFor(0, true).value();
  EXPECT_EQ(unflag.operation, FlagOperation::kUnflag);
  EXPECT_EQ(unflag.field, static_cast<int>(SearchField::kEventId));
  EXPECT_EQ(unflag.text, "135");
}

TEST_F(TopValuesTableTest, CsvQuotesValuesAndGivesSharesInPerCent) {
  EXPECT_EQ(Table(StatisticKey::kEvent).CsvText(),
            "Value,Count,Share\r\n\"135\",3,75.00\r\n\"136\",1,25.00\r\n");
  const std::string words = Table(StatisticKey::kFirstWord).CsvText();
  EXPECT_NE(words.find("\"\"\"quoted\"\",\",1,25.00\r\n"), std::string::npos) << words;
}

// Both windows show these texts: the count grouped as the status bar groups numbers (by the
// locale), the share as the CSV gives it.
TEST(TopValuesTableCellsTest, CellsGroupTheCountsAndGiveSharesToTwoPlacesAndBarsInTheirCell) {
  std::vector<LogRecord> records;
  for (uint32_t i = 0; i < 1203; ++i) {
    records.push_back(MakeRecord(i, 1, 2, 100, i < 1200 ? "10.0.0.1" : "10.0.0.2", "", "x"));
  }
  TempLogFile file;
  file.WriteRecords(records);
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  TopValuesTable table;
  table.Fill(CountRecords(log, StatisticKey::kIpAddress, nullptr, 1, {}), StatisticKey::kIpAddress,
             log.Encoding());
  ASSERT_EQ(table.Rows().size(), 2u);
  EXPECT_EQ(table.CellText(0, TopValueColumn::kValue), "10.0.0.1");
  EXPECT_EQ(table.CellText(0, TopValueColumn::kCount), GroupedNumber(1200));
  EXPECT_EQ(table.CellText(0, TopValueColumn::kShare), "99.75");
  EXPECT_EQ(table.CellText(1, TopValueColumn::kCount), "3");
  EXPECT_EQ(table.CellText(1, TopValueColumn::kShare), "0.25");
  EXPECT_EQ(table.CellText(0, TopValueColumn::kBar), "");
  EXPECT_EQ(table.CellText(2, TopValueColumn::kValue), "");
  EXPECT_NE(table.CsvText().find(",1200,99.75\r\n"), std::string::npos) << table.CsvText();

  // The largest count's bar fills its cell less the inset; a small one's may be no pixel.
  const PixelRect cell{10, 20, 104, 18};
  EXPECT_EQ(table.BarIn(0, cell), (PixelRect{12, 23, 100, 12}));
  EXPECT_EQ(table.BarIn(1, cell).width, 0);
  EXPECT_TRUE(table.BarIn(2, cell).Empty());
  EXPECT_TRUE(table.BarIn(0, {0, 0, 3, 4}).Empty());
}

// Records without the field's value are a row of their own, named as such and never a blank;
// a double-click flags them only where a search can tell them apart (an empty search for an
// address or a word matches every record).
TEST(TopValuesTableNoValueTest, RecordsWithoutTheValueAreNamedAndFlaggedOnlyWhereASearchCan) {
  TempLogFile file;
  file.WriteRecords({MakeRecord(0, 1, 2, 100, "", "", "x"), MakeRecord(1, 1, 2, 100, "", "", "y"),
                     MakeRecord(2, 1, 2, 100, "10.0.0.1", "m1", "")});
  OpenLog log;
  ASSERT_TRUE(log.LoadRecords(file.path().c_str()));
  for (const StatisticKey key :
       {StatisticKey::kIpAddress, StatisticKey::kMessageId, StatisticKey::kFirstWord}) {
    TopValuesTable table;
    table.Fill(CountRecords(log, key, nullptr, 1, {}), key, log.Encoding());
    std::size_t row = 0;
    while (row < table.Rows().size() && !table.Rows()[row].none) {
      ++row;
    }
    ASSERT_LT(row, table.Rows().size());
    EXPECT_EQ(table.Rows()[row].value, kNoValueLabel);
    EXPECT_EQ(table.Rows()[row].count, key == StatisticKey::kFirstWord ? 1u : 2u);
    EXPECT_EQ(table.StepFor(row, false).has_value(), key == StatisticKey::kMessageId);
    EXPECT_NE(table.CsvText().find("\r\n\"\","), std::string::npos) << table.CsvText();  // empty
  }
  TopValuesTable ids;
  ids.Fill(CountRecords(log, StatisticKey::kMessageId, nullptr, 1, {}), StatisticKey::kMessageId,
           log.Encoding());
  const FlagStep step = ids.StepFor(0, false).value();
  const auto found = FlagSearch(log.Records(), log.RecordCount(),
                                MakeFlagQuery(step.field, step.text, log.Encoding()));
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, (std::vector<uint32_t>{0, 1}));
}

}  // namespace
}  // namespace pelmora
