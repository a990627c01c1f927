#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logmodel/log_record.h"
#include "logmodel/text_encoding.h"

namespace pelmora {

// Produces a believable day of mail-server activity, one record at a time: SMTP sessions from
// several client addresses handled by a pool of worker threads, their messages accepted and
// delivered or refused as spam, and the odd housekeeping event. The same seed always gives the
// same records, so a benchmark file can be rebuilt bit for bit.
class DemoLogGenerator {
 public:
  // The demo server runs one hour east of UTC (central Europe in November). As a real server
  // does, it writes that zone correction into record 0's Description: the number the time base
  // is computed from, so that rows show the server's wall clock wherever they are read.
  static constexpr int32_t kZoneCorrection = -3600;
  // The day the demo log covers begins at 2023-11-15 00:00:00 on the server's clock.
  static constexpr uint32_t kLocalStart = 1700006400;
  // Times are true instants, seconds since 1970-01-01 UTC: record 0's is the local midnight above,
  // and every later Time adds the second of the day, so the rows read as times of that day.
  static constexpr uint32_t kLogStart = kLocalStart + kZoneCorrection;
  static constexpr uint32_t kSecondsPerDay = 86400;

  // Event codes the generator writes.
  static constexpr int32_t kEventLogStart = 1;
  static constexpr int32_t kEventQueueRun = 20;
  static constexpr int32_t kEventConnect = 100;
  static constexpr int32_t kEventHelo = 101;
  static constexpr int32_t kEventMailFrom = 102;
  static constexpr int32_t kEventRcptTo = 103;
  static constexpr int32_t kEventData = 104;
  static constexpr int32_t kEventAccepted = 105;
  static constexpr int32_t kEventClosed = 106;
  static constexpr int32_t kEventDeliveredLocal = 110;
  static constexpr int32_t kEventRelayed = 111;
  static constexpr int32_t kEventSpamRejected = 135;
  static constexpr int32_t kEventSpamDeleted = 136;

  // kMostlyNonAscii adds a mail subject and a sender name in Greek, Cyrillic or accented Latin
  // to most descriptions, as the logs of servers abroad carry them.
  enum class Language { kEnglish, kMostlyNonAscii };

  // `totalRecords` spreads the records over one day (at least one record is always made).
  // `encoding`: the text is made in UTF-8 and, for a single-byte set, written in that set, a
  // character it lacks as '?'; the records are otherwise those of the UTF-8 log of the seed.
  DemoLogGenerator(uint64_t seed, uint64_t totalRecords, Language language = Language::kEnglish,
                   const TextEncoding& encoding = TextEncoding());

  // Fills `out` with the next record; every byte is written (unused text bytes are zero).
  void Next(LogRecord& out);

  uint64_t RecordsMade() const { return made_; }
  // The MessageId of the conversation the last record belongs to once the conversation has one
  // (from its MAIL FROM to its closing record); empty for housekeeping and for a conversation's
  // records before MAIL FROM.
  std::string_view LastConversation() const { return lastConversation_; }

 private:
  static constexpr int kActiveSessions = 6;

  enum class Step { kConnect, kHelo, kMailFrom, kRcptTo, kData, kOutcome, kDelivery, kClose };

  struct Session {
    Step step = Step::kConnect;
    int32_t thread = 0;
    int32_t object = 0;
    uint8_t ip[4] = {};
    int recipientsLeft = 0;
    int deliveriesLeft = 0;
    bool spam = false;
    bool deleteSpam = false;
    uint32_t messageSize = 0;
    char messageId[LogRecord::kMessageIdWidth] = {};
    char sender[48] = {};
    char recipient[48] = {};
  };

  uint64_t Random();
  uint32_t Below(uint32_t bound) { return static_cast<uint32_t>(Random() % bound); }
  uint32_t TimeOf(uint64_t index) const;
  void StartSession(Session& session);
  void FillSessionRecord(Session& session, LogRecord& out);
  void FillHousekeeping(LogRecord& out);
  void AddNonAsciiText(LogRecord& out);
  void EncodeText(LogRecord& out) const;

  uint64_t state_;
  uint64_t total_;
  Language language_;
  TextEncoding encoding_;
  uint64_t textSeed_;
  uint64_t made_ = 0;
  std::string lastConversation_;
  int32_t nextObject_ = 20001;
  Session sessions_[kActiveSessions];
};

// For checking a trace: the indices of the records of the demo log of `seed` and `recordCount`
// that belong to the conversation of `messageId`, from its first record that carries the
// MessageId to its closing record (or the log's end, which may cut it), ascending.
std::vector<uint64_t> DemoConversationRecords(uint64_t seed, uint64_t recordCount,
                                              std::string_view messageId);

// Writes `recordCount` generated records to `path` (replacing it) in large blocks. Returns false
// with a reason in `error` when the file cannot be created or written.
bool WriteDemoLog(const std::string& path, uint64_t recordCount, uint64_t seed, std::string& error,
                  DemoLogGenerator::Language language = DemoLogGenerator::Language::kEnglish,
                  const TextEncoding& encoding = TextEncoding());

}  // namespace pelmora
