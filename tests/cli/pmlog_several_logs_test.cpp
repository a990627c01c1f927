#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli/pmlog_fixture.h"
#include "logmodel/utf8_path.h"

namespace pelmora::test {
namespace {

// Logs in one folder, record 0 of each saying time base 0 ("x"), so under TZ=UTC a Time shows
// as itself and the logs' instants compare as their Times.
class SeveralLogsTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::vector<LogRecord>& records) {
    // Joined as the folder's listing joins them, with the platform's separator.
    const std::string path = Utf8FromPath(PathFromUtf8(folder_.directory()) / PathFromUtf8(name));
    std::ofstream out(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(records.data()),
              static_cast<std::streamsize>(records.size() * sizeof(LogRecord)));
    return path;
  }
  static ProcessResult Run(const std::vector<std::string>& arguments) {
    const ProcessResult r = Pmlog(arguments);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r;
  }

  TempLogFile folder_{"readme.txt"};  // a file that is no log: the folder takes only .pmlog ones
};

std::string WithoutHeader(const std::string& dump) {
  return dump.substr(std::string(kHeader).size());
}

// A rotated log (B starts after A ends) dumps as A followed by B's records, whatever order the
// two are named in, and a folder of them the same.
TEST_F(SeveralLogsTest, RotatedLogsDumpEndToEnd) {
  folder_.WriteRecords({MakeRecord(0, 1, 0, 135, "10.0.0.1", "", "x")});
  const std::string a = Write("a.pmlog", {MakeRecord(100, 1, 0, 135, "10.0.0.1", "", "x"),
                                          MakeRecord(150, 1, 1, 136, "10.0.0.2", "", "Grüße")});
  const std::string b = Write("Günlük b.pmlog", {MakeRecord(200, 2, 0, 135, "10.1.0.1", "", "x"),
                                                 MakeRecord(250, 2, 1, 135, "10.1.0.2", "", "ş")});
  const std::string expected = Run({"dump", a}).out + WithoutHeader(Run({"dump", b}).out);
  EXPECT_EQ(Run({"dump", b, a}).out, expected);
  EXPECT_EQ(Run({"dump", folder_.directory()}).out, expected);
  EXPECT_EQ(Run({"dump", folder_.directory(), "--first", "1", "--count", "2"}).out,
            std::string(kHeader) + "00:02:30,  1,  1,  136,  10.0.0.2,  ,  Grüße\r\n" +
                "00:03:20,  2,  0,  135,  10.1.0.1,  ,  x\r\n");
  EXPECT_EQ(Run({"info", folder_.directory()}).out,
            "records: 4\nlog: 2 0 " + b + "\nlog: 2 0 " + a + "\n");
}

// Overlapping logs (two servers) come in time order, equal times in the order named.
TEST_F(SeveralLogsTest, OverlappingLogsInterleaveByTimeTiesInNamingOrder) {
  const std::string a = Write(
      "a.pmlog", {MakeRecord(10, 1, 0, 1, "", "", "x"), MakeRecord(20, 1, 1, 1, "", "", "a20"),
                  MakeRecord(30, 1, 2, 1, "", "", "a30")});
  const std::string b =
      Write("b.pmlog", {MakeRecord(5, 2, 0, 1, "", "", "x"), MakeRecord(20, 2, 1, 1, "", "", "b20"),
                        MakeRecord(40, 2, 2, 1, "", "", "b40")});
  const auto line = [](const char* time, int thread, int object, const char* text) {
    return std::string(time) + ",  " + std::to_string(thread) + ",  " + std::to_string(object) +
           ",  1,  ,  ,  " + text + "\r\n";
  };
  EXPECT_EQ(Run({"dump", a, b}).out,
            std::string(kHeader) + line("00:00:05", 2, 0, "x") + line("00:00:10", 1, 0, "x") +
                line("00:00:20", 1, 1, "a20") + line("00:00:20", 2, 1, "b20") +
                line("00:00:30", 1, 2, "a30") + line("00:00:40", 2, 2, "b40"));
  EXPECT_EQ(Run({"dump", b, a}).out,
            std::string(kHeader) + line("00:00:05", 2, 0, "x") + line("00:00:10", 1, 0, "x") +
                line("00:00:20", 2, 1, "b20") + line("00:00:20", 1, 1, "a20") +
                line("00:00:30", 1, 2, "a30") + line("00:00:40", 2, 2, "b40"));
}

// flag over a folder counts what the logs count one by one; its records and positions are those
// of the timeline.
TEST_F(SeveralLogsTest, FlagOverSeveralLogsCountsTheSumInTimelineOrder) {
  const std::string a = Write("a.pmlog", {MakeRecord(10, 1, 0, 135, "10.0.0.1", "", "x"),
                                          MakeRecord(30, 1, 1, 136, "10.0.0.1", "", "x"),
                                          MakeRecord(50, 1, 2, 135, "10.1.0.1", "", "x")});
  const std::string b = Write("b.pmlog", {MakeRecord(20, 2, 0, 135, "10.0.0.9", "", "x"),
                                          MakeRecord(40, 2, 1, 135, "10.1.0.9", "", "x")});
  EXPECT_EQ(Run({"flag", folder_.directory(), "Event Id", "135", "--count"}).out, "4\n");
  EXPECT_EQ(
      Run({"flag", a, "Event Id", "135", "--unflag", "IP Address", "10.1", "--log", b, "--indices"})
          .out,
      "0\n1\n");
  const std::string records =
      Run({"flag", a, "--log", b, "Event Id", "135", "--keep", "IP Address", "10.1"}).out;
  EXPECT_EQ(records, std::string(kHeader) + "00:00:40,  2,  1,  135,  10.1.0.9,  ,  x\r\n" +
                         "00:00:50,  1,  2,  135,  10.1.0.1,  ,  x\r\n");
}

// export over several logs numbers the records by their place in the timeline and names each
// one's log in a last field; it never writes over one of the logs it reads.
TEST_F(SeveralLogsTest, ExportOfSeveralLogsNamesEachRecordsLog) {
  const std::string a = Write("a.pmlog", {MakeRecord(10, 1, 0, 135, "10.0.0.1", "", "x"),
                                          MakeRecord(30, 1, 1, 136, "10.0.0.1", "", "Grüße")});
  const std::string b = Write("b.pmlog", {MakeRecord(20, 2, 0, 135, "10.0.0.9", "", "x")});
  EXPECT_EQ(Run({"export", a, b, "--format", "csv"}).out,
            "Record,DateTime,Time,Thread,Object,Event,IP,MessageId,Description,Log\r\n"
            "0,\"1970-01-01T00:00:10\",\"00:00:10\",1,0,135,\"10.0.0.1\",\"\",\"x\",\"" +
                a +
                "\"\r\n"
                "1,\"1970-01-01T00:00:20\",\"00:00:20\",2,0,135,\"10.0.0.9\",\"\",\"x\",\"" +
                b +
                "\"\r\n"
                "2,\"1970-01-01T00:00:30\",\"00:00:30\",1,1,136,\"10.0.0.1\",\"\",\"Grüße\",\"" +
                a + "\"\r\n");
  const std::string jsonl =
      Run({"export", a, "--log", b, "--flag", "Event Id", "136", "--format", "jsonl"}).out;
  EXPECT_EQ(jsonl.substr(0, 11), "{\"record\":2");
  EXPECT_NE(jsonl.find(",\"log\":"), std::string::npos) << jsonl;

  const ProcessResult overLog = Pmlog({"export", a, b, "--format", "csv", "--output", b});
  EXPECT_EQ(overLog.exitCode, 1);
  EXPECT_NE(overLog.err.find("one of the logs"), std::string::npos) << overLog.err;
  EXPECT_EQ(Run({"dump", b}).out,
            std::string(kHeader) + "00:00:20,  2,  0,  135,  10.0.0.9,  ,  x\r\n");
}

// stats over several logs counts each value over all of them: the sums of the counts of each
// log, with the flag operations applied to every log, whichever way the logs are named.
TEST_F(SeveralLogsTest, StatsOverSeveralLogsSumsEachLogsCounts) {
  const std::string a = Write("a.pmlog", {MakeRecord(10, 1, 0, 135, "10.0.0.1", "", "x"),
                                          MakeRecord(30, 1, 1, 136, "10.0.0.1", "", "Grüße"),
                                          MakeRecord(50, 1, 2, 135, "10.1.0.1", "", "x")});
  const std::string b = Write("Günlük b.pmlog", {MakeRecord(20, 2, 0, 135, "10.0.0.1", "", "x"),
                                                 MakeRecord(40, 2, 1, 135, "10.1.0.9", "", "x")});
  EXPECT_EQ(Run({"stats", a, b, "--by", "ip"}).out, "3\t10.0.0.1\n1\t10.1.0.1\n1\t10.1.0.9\n");
  EXPECT_EQ(Run({"stats", "--by", "ip", b, "--log", a, "--top", "1"}).out, "3\t10.0.0.1\n");
  EXPECT_EQ(Run({"stats", folder_.directory(), "--by", "event", "--flag", "IP Address", "10.0",
                 "--unflag", "Event Id", "136"})
                .out,
            "2\t135\n");
  EXPECT_EQ(Run({"stats", a, b, "--by", "word", "--format", "csv"}).out,
            Run({"stats", folder_.directory(), "--by", "word", "--format", "csv"}).out);
  EXPECT_EQ(Run({"stats", a, b, "--by", "minute"}).out, "5\t1970-01-01T00:00:00\n");
}

TEST_F(SeveralLogsTest, AFolderWithoutLogsAndCommandsOfOneLogSaySo) {
  const ProcessResult none = Pmlog({"dump", folder_.directory()});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.err.find("holds no .pmlog file"), std::string::npos) << none.err;
  const std::string a = Write("a.pmlog", {MakeRecord(10, 1, 0, 135, "", "", "x")});
  const ProcessResult flagsFile =
      Pmlog({"flag", folder_.directory(), "Event Id", "135", "--save-flags", a + ".pmflags"});
  EXPECT_EQ(flagsFile.exitCode, 2);
  EXPECT_NE(flagsFile.err.find("one log"), std::string::npos) << flagsFile.err;
}

}  // namespace
}  // namespace pelmora::test
