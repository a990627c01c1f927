// A log of any bytes: it loads, every field search gives the plain rule's result through the
// mapping and from the file, and every record's export line reads back as that record.
//
// Input: [flags][text length][text][log file bytes]. Bit 0 of flags picks the C.UTF-8 locale
// instead of C (lower-casing follows the locale); the rest of the byte is one more field number,
// tried besides the eight real ones.

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "logmodel/export_text.h"
#include "logmodel/flag_search.h"
#include "logmodel/open_log.h"
#include "logmodel/visible_text.h"

namespace {

using pelmora::LogRecord;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "log_search_fuzzer: %s\n", what);
  std::abort();
}

const std::string& LogPath() {
  static const std::string path = "/tmp/pelmora-fuzz-" + std::to_string(getpid()) + ".pmlog";
  return path;
}

void WriteLog(std::string_view bytes) {
  const int fd = open(LogPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Fail("cannot write the log file");
  }
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written <= 0) {
      Fail("cannot write the log file");
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  close(fd);
}

// Takes `expected` off the front of `line`.
bool Take(std::string_view& line, std::string_view expected) {
  if (!line.starts_with(expected)) {
    return false;
  }
  line.remove_prefix(expected.size());
  return true;
}

bool TakeNumber(std::string_view& line, int32_t expected) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
  if (error != std::errc() || value != expected) {
    return false;
  }
  line.remove_prefix(static_cast<size_t>(end - line.data()));
  return true;
}

bool IsTimeText(std::string_view time) {
  if (time == "--:--:--") {
    return true;
  }
  auto two = [&](size_t at, int limit) {
    const char a = time[at];
    const char b = time[at + 1];
    return a >= '0' && a <= '9' && b >= '0' && b <= '9' && (a - '0') * 10 + (b - '0') < limit;
  };
  return time[2] == ':' && time[5] == ':' && two(0, 24) && two(3, 60) && two(6, 61);
}

std::string Visible(std::string_view text) {
  std::string out;
  pelmora::AppendVisibleText(out, text, pelmora::ControlFormForLocale());
  return out;
}

// The export line read back field by field must give the record's own values, its texts in their
// visible form, and be one line with no control character but tab before its CR LF.
void CheckExportLine(std::string_view line, const LogRecord& record) {
  if (line.find('\0') != std::string_view::npos) {
    Fail("NUL byte in an export line");
  }
  for (std::size_t i = 0; i + 2 < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
      Fail("control character inside an export line");
    }
  }
  if (line.size() < 10 || !IsTimeText(line.substr(0, 8))) {
    Fail("export line without its time");
  }
  line.remove_prefix(8);
  const bool whole = Take(line, ",  ") && TakeNumber(line, record.thread) && Take(line, ",  ") &&
                     TakeNumber(line, record.object) && Take(line, ",  ") &&
                     TakeNumber(line, record.event) && Take(line, ",  ") &&
                     Take(line, Visible(pelmora::IpAddressText(record))) && Take(line, ",  ") &&
                     Take(line, Visible(pelmora::MessageIdText(record))) && Take(line, ",  ") &&
                     Take(line, Visible(pelmora::DescriptionText(record))) && line == "\r\n";
  if (!whole) {
    Fail("export line does not read back as its record");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit([] { unlink(LogPath().c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) {
    return 0;
  }
  const uint8_t flags = data[0];
  std::setlocale(LC_ALL, (flags & 1) != 0 ? "C.UTF-8" : "C");
  const size_t textLength = std::min<size_t>(data[1] % 64, size - 2);
  const std::string_view text(reinterpret_cast<const char*>(data + 2), textLength);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 2 + textLength),
                               size - 2 - textLength);
  WriteLog(bytes);

  pelmora::OpenLog log;
  if (!log.LoadRecords(LogPath().c_str())) {
    Fail("a regular file did not load");
  }
  const uint32_t count = log.RecordCount();
  if (count != bytes.size() / pelmora::kRecordSize) {
    Fail("wrong record count");
  }
  const LogRecord* records = log.Records();

  std::vector<int> fields = {0, 1, 2, 3, 4, 5, 6, 7, static_cast<int8_t>(flags) >> 1};
  for (const int field : fields) {
    const pelmora::FlagQuery query = pelmora::MakeFlagQuery(field, text);
    std::vector<uint32_t> plain;
    for (uint32_t i = 0; i < count; ++i) {
      if (pelmora::RecordMatches(records[i], query)) {
        plain.push_back(i);
      }
    }
    const auto mapped = pelmora::FlagSearch(records, count, query);
    const auto fromFile = pelmora::FlagSearch(log, query);
    if (!mapped || *mapped != plain) {
      Fail("the search through the mapping differs from the plain rule");
    }
    if (!fromFile || *fromFile != plain) {
      Fail("the search from the file differs from the plain rule");
    }
  }

  for (uint32_t i = 0; i < count; ++i) {
    std::string line;
    pelmora::AppendExportLine(line, records[i], log.TimeBase());
    CheckExportLine(line, records[i]);
  }
  return 0;
}
