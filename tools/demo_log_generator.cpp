/*
 * Produces a reproducible mail-server activity log from a seed: one random sequence advances a set
 * of concurrent SMTP sessions, each a small state machine that emits one record per step, with
 * occasional housekeeping records. Record times spread evenly over one day by record number, so
 * Next must be called in order from the first record. Non-ASCII text comes from a separate hash of
 * the record number, leaving the events unchanged, and a single-byte encoding is applied last.
 * WriteDemoLog streams the records to a file in blocks, and DemoConversationRecords replays the
 * same sequence to find one conversation's records.
 */
#include "tools/demo_log_generator.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logmodel/encoded_text.h"
#include "logmodel/utf8_codec.h"

namespace pelmora {
namespace {

constexpr std::array<std::string_view, 10> kLocalUsers = {
    "alice", "bob", "carol", "dave", "erin", "frank", "grace", "heidi", "ivan", "judy"};
constexpr std::array<std::string_view, 8> kRemoteUsers = {
    "newsletter", "orders", "j.smith", "support", "info", "m.rossi", "noreply", "billing"};
constexpr std::array<std::string_view, 6> kRemoteDomains = {
    "example.org",  "example.net",       "mail.example.com",
    "shop.example", "lists.example.org", "partner.example.net"};
constexpr std::array<std::string_view, 4> kSpamDomains = {"cheap-meds.example", "win-big.example",
                                                          "crypto-gain.example", "lotto.example"};
// Subjects and names as mail from Greece, Russia, Turkey, Germany and France brings them.
constexpr std::array<std::string_view, 12> kSubjects = {
    "ΕΠΕΓΕΙΓΟΝ: Προσφορά για σάς",
    "Τιμολόγιο αρ. 4711 – Σεπτέμβριος",
    "Счёт на оплату № 2231 от ООО «Ромашка»",
    "СРОЧНО: подтвердите учётную запись",
    "Встреча в четверг, повестка дня",
    "İstanbul ofisi: ısıtma arızası hakkında",
    "Siparişiniz gönderildi – KARGO TAKİP",
    "Grüße aus München: Änderung der Straße",
    "Résumé de la réunion, année fiscale à réviser",
    "¡Oferta especial! Señor Peña, año nuevo",
    "Νέα ενημέρωση λογαριασμού ΚΑΙ κωδικού",
    "Передача данных завершена успешно"};
constexpr std::array<std::string_view, 10> kSenderNames = {
    "Γιώργος Παπαδόπουλος", "Μαρία Κωνσταντίνου", "Александр Иванов", "Екатерина Смирнова",
    "ООО «ТехноСервис»",    "Şükrü Öztürk",       "Işıl Yıldız",      "Jürgen Straßer",
    "Françoise Lévêque",    "José Muñoz"};
constexpr std::string_view kLocalDomain = "pelmora.example";
constexpr std::array<int32_t, 8> kWorkerThreads = {4012, 4016, 4020, 4024, 4028, 4032, 4036, 4040};
constexpr int32_t kMainThread = 3996;

// Bytes of records buffered before each write of the demo log.
constexpr std::size_t kWriteBlockRecords = 16384;

// Text longer than N - 1 bytes is cut short at that length.
template <std::size_t N>
void PutText(char (&field)[N], const char* format, auto... args) {
  // snprintf always leaves a terminator, and the record was zeroed, so the field stays bounded.
  std::snprintf(field, N, format, args...);
}

// Text without arguments is copied, never read as a format.
template <std::size_t N>
void PutText(char (&field)[N], const char* text) {
  std::snprintf(field, N, "%s", text);
}

// Rewrites the UTF-8 text of `field` in the single-byte `encoding`, each character as one byte
// ('?' where the set has none), so it never grows; the bytes after it become zero.
template <std::size_t N>
void EncodeField(char (&field)[N], const TextEncoding& encoding) {
  // The text ends at its first NUL, or fills all N bytes when there is none.
  const auto length = static_cast<std::size_t>(std::find(field, field + N, '\0') - field);
  const std::string_view utf8(field, length);
  std::string encoded;
  for (std::size_t at = 0; at < length;) {
    std::size_t invalidLength = 0;
    // A result of 0 means no valid UTF-8 starts here; invalidLength then gives how many bytes to
    // replace with one '?'.
    const std::size_t sequence = ValidUtf8Sequence(utf8.substr(at), invalidLength);
    if (sequence == 0) {
      encoded.push_back('?');
      at += invalidLength;
      continue;
    }
    const std::optional<std::string> byte = EncodedFromUtf8(utf8.substr(at, sequence), encoding);
    // Any character whose encoding is not exactly one byte becomes '?': a two-byte UTF-8 letter
    // turns into one byte, so the result is never longer than the input.
    encoded.push_back(byte && byte->size() == 1 ? (*byte)[0] : '?');
    at += sequence;
  }
  // Zeroing the whole field first clears the bytes past the shorter text; the copy fits because
  // encoded never exceeds length, which never exceeds N.
  std::memset(field, 0, N);
  std::memcpy(field, encoded.data(), encoded.size());
}

}  // namespace

// total_ is at least 1, so TimeOf's total_ - 1 and its division hold even for an empty log.
DemoLogGenerator::DemoLogGenerator(uint64_t seed, uint64_t totalRecords, Language language,
                                   const TextEncoding& encoding)
    : state_(seed),
      total_(std::max<uint64_t>(totalRecords, 1)),
      language_(language),
      encoding_(encoding),
      textSeed_(seed ^ 0x5DEECE66Dull) {
  // Sessions start one after another, so each later one passes over threads that earlier ones
  // already hold.
  for (Session& session : sessions_) {
    StartSession(session);
  }
}

// splitmix64: tiny, fast and good enough to make logs look varied.
uint64_t DemoLogGenerator::Random() {
  // The state moves by a fixed step and the output is mixed from it, so the same seed always gives
  // the same log.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint32_t DemoLogGenerator::TimeOf(uint64_t index) const {
  // Example: with 1000 records, record 500 gets 500 * kSecondsPerDay / 1000, the middle of the
  // day; an index past the end is treated as the last record.
  const uint64_t clamped = std::min(index, total_ - 1);
  // index * 86400 stays far below 2^64 for any file that fits on a disk (2^47 records = 40 PiB).
  const uint64_t second = std::min<uint64_t>(clamped * kSecondsPerDay / total_, kSecondsPerDay - 1);
  return kLogStart + static_cast<uint32_t>(second);
}

void DemoLogGenerator::StartSession(Session& session) {
  // The session is reset first, so its own former thread counts as free in the search below.
  session = Session{};
  // A worker thread serves one connection at a time, as the server's do: a thread another
  // session holds is passed over (there are more threads than sessions).
  auto busy = [this](int32_t thread) {
    return std::any_of(std::begin(sessions_), std::end(sessions_),
                       [thread](const Session& other) { return other.thread == thread; });
  };
  // The search starts at a random thread and walks on to the next free one.
  std::size_t pick = Below(kWorkerThreads.size());
  while (busy(kWorkerThreads[pick])) {
    pick = (pick + 1) % kWorkerThreads.size();
  }
  session.thread = kWorkerThreads[pick];
  session.object = nextObject_++;
  // Mostly private client networks, a few public-looking ones for spam sources.
  session.spam = Below(100) < 14;
  session.deleteSpam = session.spam && Below(3) == 0;
  if (session.spam) {
    // Spam sources get a first octet of 180 to 219; other clients get 10.1.x.x to 10.4.x.x, with a
    // last octet from 1 to 254.
    session.ip[0] = static_cast<uint8_t>(180 + Below(40));
    session.ip[1] = static_cast<uint8_t>(Below(256));
  } else {
    session.ip[0] = 10;
    session.ip[1] = static_cast<uint8_t>(1 + Below(4));
  }
  session.ip[2] = static_cast<uint8_t>(Below(256));
  session.ip[3] = static_cast<uint8_t>(1 + Below(254));
  // One to three recipients, with one delivery record each for accepted mail.
  session.recipientsLeft = 1 + static_cast<int>(Below(3));
  session.deliveriesLeft = session.recipientsLeft;
  session.messageSize = 800 + Below(250000);
  // Sixteen uppercase hex digits, taken from the top 32 bits of two draws.
  std::snprintf(session.messageId, sizeof session.messageId, "%08X%08X",
                static_cast<unsigned>(Random() >> 32), static_cast<unsigned>(Random() >> 32));
  if (session.spam) {
    const std::string_view domain = kSpamDomains[Below(kSpamDomains.size())];
    std::snprintf(session.sender, sizeof session.sender, "offer%u@%.*s", Below(1000),
                  static_cast<int>(domain.size()), domain.data());
  } else {
    const std::string_view user = kRemoteUsers[Below(kRemoteUsers.size())];
    const std::string_view domain = kRemoteDomains[Below(kRemoteDomains.size())];
    std::snprintf(session.sender, sizeof session.sender, "%.*s@%.*s", static_cast<int>(user.size()),
                  user.data(), static_cast<int>(domain.size()), domain.data());
  }
}

void DemoLogGenerator::Next(LogRecord& out) {
  // Zeroing the record keeps every text field terminated and its unused bytes zero, which PutText
  // and EncodeField rely on.
  std::memset(&out, 0, sizeof out);
  lastConversation_.clear();
  out.time = TimeOf(made_);
  // The first record is always the log start, from the main thread.
  if (made_ == 0) {
    out.thread = kMainThread;
    out.event = kEventLogStart;
    // The number after the first space at or past byte 8 is the zone correction.
    PutText(out.description, "Log start %d Pelmora mail server 4.1.0, activity log opened",
            static_cast<int>(kZoneCorrection));
  } else if (Below(40) == 0) {
    FillHousekeeping(out);
  } else {
    FillSessionRecord(sessions_[Below(kActiveSessions)], out);
  }
  // Added after the event is chosen, and never to the start record.
  if (made_ != 0 && language_ == Language::kMostlyNonAscii) {
    AddNonAsciiText(out);
  }
  // Encoding comes last, so the added non-ASCII text is converted too.
  EncodeText(out);
  ++made_;
}

void DemoLogGenerator::EncodeText(LogRecord& out) const {
  if (encoding_.GetKind() != TextEncoding::Kind::kSingleByte) {
    return;  // the text is made in UTF-8 already
  }
  // Only the IP address, Message Id and description are re-encoded.
  EncodeField(out.ipAddress, encoding_);
  EncodeField(out.messageId, encoding_);
  EncodeField(out.description, encoding_);
}

void DemoLogGenerator::FillHousekeeping(LogRecord& out) {
  out.thread = kMainThread;
  out.event = kEventQueueRun;
  PutText(out.description, "Queue run: %u messages waiting, %u deferred", Below(40), Below(6));
}

void DemoLogGenerator::FillSessionRecord(Session& s, LogRecord& out) {
  // A session's records count as its conversation from MAIL FROM on, including the close record,
  // whose Message Id field stays empty.
  if (s.step != Step::kConnect && s.step != Step::kHelo) {
    lastConversation_ = BoundedText(s.messageId, sizeof s.messageId);
  }
  out.thread = s.thread;
  out.object = s.object;
  PutText(out.ipAddress, "%u.%u.%u.%u", s.ip[0], s.ip[1], s.ip[2], s.ip[3]);
  // Drawn on every step, whether or not the step uses it.
  const std::string_view user = kLocalUsers[Below(kLocalUsers.size())];
  // Steps run connect, EHLO, MAIL FROM, one RCPT TO per recipient, DATA, outcome, then one
  // delivery per recipient for accepted mail, and close.
  switch (s.step) {
    case Step::kConnect:
      out.event = kEventConnect;
      PutText(out.description, "SMTP connection from %u.%u.%u.%u", s.ip[0], s.ip[1], s.ip[2],
              s.ip[3]);
      s.step = Step::kHelo;
      break;
    case Step::kHelo:
      out.event = kEventHelo;
      // The sender always holds an '@', as StartSession writes it, so this is the domain after it.
      PutText(out.description, "EHLO %s", std::strchr(s.sender, '@') + 1);
      s.step = Step::kMailFrom;
      break;
    case Step::kMailFrom:
      out.event = kEventMailFrom;
      std::memcpy(out.messageId, s.messageId, sizeof out.messageId);
      PutText(out.description, "MAIL FROM:<%s> SIZE=%u", s.sender, s.messageSize);
      s.step = Step::kRcptTo;
      break;
    case Step::kRcptTo:
      out.event = kEventRcptTo;
      std::memcpy(out.messageId, s.messageId, sizeof out.messageId);
      PutText(out.description, "RCPT TO:<%.*s@%.*s>", static_cast<int>(user.size()), user.data(),
              static_cast<int>(kLocalDomain.size()), kLocalDomain.data());
      // The session stays at this step until every recipient is named: with two recipients, two
      // RCPT TO records come before DATA.
      if (--s.recipientsLeft == 0) {
        s.step = Step::kData;
      }
      break;
    case Step::kData:
      out.event = kEventData;
      std::memcpy(out.messageId, s.messageId, sizeof out.messageId);
      PutText(out.description, "DATA received, %u bytes", s.messageSize);
      s.step = Step::kOutcome;
      break;
    case Step::kOutcome:
      std::memcpy(out.messageId, s.messageId, sizeof out.messageId);
      if (s.spam && s.deleteSpam) {
        out.event = kEventSpamDeleted;
        // Deleted spam scores 8.0 to 19.9; rejected spam scores 6.0 to 15.9.
        PutText(out.description, "UbeBlock: spam deleted, score %u.%u, sender <%s>", 8 + Below(12),
                Below(10), s.sender);
        s.step = Step::kClose;
      } else if (s.spam) {
        out.event = kEventSpamRejected;
        PutText(out.description, "UbeBlock: message rejected as Spam, score %u.%u, 550 5.7.1",
                6 + Below(10), Below(10));
        s.step = Step::kClose;
      } else {
        out.event = kEventAccepted;
        PutText(out.description, "Message accepted for delivery");
        s.step = Step::kDelivery;
      }
      break;
    case Step::kDelivery:
      std::memcpy(out.messageId, s.messageId, sizeof out.messageId);
      // About one delivery in five is relayed; the rest go to a local mailbox.
      if (Below(5) == 0) {
        out.event = kEventRelayed;
        PutText(out.description, "Relayed to mx%u.example.net, 250 OK", 1 + Below(3));
      } else {
        out.event = kEventDeliveredLocal;
        PutText(out.description, "Delivered to local mailbox %.*s", static_cast<int>(user.size()),
                user.data());
      }
      if (--s.deliveriesLeft == 0) {
        s.step = Step::kClose;
      }
      break;
    case Step::kClose:
      out.event = kEventClosed;
      PutText(out.description, "SMTP connection closed, QUIT");
      // The slot starts a new conversation at once, with a new object number and a fresh sender
      // and message id.
      StartSession(s);
      break;
  }
}

void DemoLogGenerator::AddNonAsciiText(LogRecord& out) {
  // Drawn from a hash of the record's number rather than from the main sequence, so that the
  // events stay those of the English log of the same seed.
  uint64_t z = textSeed_ + made_ * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  if (z % 10 >= 8) {
    return;  // a fifth of the records stay plain ASCII
  }
  // Different bit ranges of the hash pick the subject and the name.
  const std::string_view subject = kSubjects[(z >> 8) % kSubjects.size()];
  const std::string_view name = kSenderNames[(z >> 24) % kSenderNames.size()];
  const std::size_t used = std::strlen(out.description);
  // room counts the terminator, so the addition goes in only when it fits whole: with 100 bytes of
  // room, a 99-byte addition is appended and a 100-byte one is left out.
  const int room = static_cast<int>(sizeof out.description - used);
  const int wanted = std::snprintf(nullptr, 0, " \"%.*s\" (%.*s)", static_cast<int>(subject.size()),
                                   subject.data(), static_cast<int>(name.size()), name.data());
  if (wanted < room) {  // never cut a character in half
    std::snprintf(out.description + used, static_cast<std::size_t>(room), " \"%.*s\" (%.*s)",
                  static_cast<int>(subject.size()), subject.data(), static_cast<int>(name.size()),
                  name.data());
  }
}

std::vector<uint64_t> DemoConversationRecords(uint64_t seed, uint64_t recordCount,
                                              std::string_view messageId) {
  std::vector<uint64_t> records;
  // The language and encoding only change text, and LastConversation comes from the session's own
  // id, so the indices found hold for a log of the same seed and count in any language or
  // encoding.
  DemoLogGenerator generator(seed, recordCount);
  LogRecord record;
  for (uint64_t i = 0; i < recordCount; ++i) {
    generator.Next(record);
    // An empty id matches nothing, but every record is still generated.
    if (!messageId.empty() && generator.LastConversation() == messageId) {
      records.push_back(i);
    }
  }
  return records;
}

bool WriteDemoLog(const std::string& path, uint64_t recordCount, uint64_t seed, std::string& error,
                  DemoLogGenerator::Language language, const TextEncoding& encoding) {
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  // The deleter closes the file on every early return.
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  DemoLogGenerator generator(seed, recordCount, language, encoding);
  // At least one record long, so the vector is never empty; 40000 records are written in blocks of
  // 16384, 16384 and 7232.
  std::vector<LogRecord> block(static_cast<std::size_t>(
      std::min<uint64_t>(std::max<uint64_t>(recordCount, 1), kWriteBlockRecords)));
  uint64_t left = recordCount;
  while (left > 0) {
    const auto n = static_cast<std::size_t>(std::min<uint64_t>(left, block.size()));
    for (std::size_t i = 0; i < n; ++i) {
      generator.Next(block[i]);
    }
    if (std::fwrite(block.data(), sizeof(LogRecord), n, file.get()) != n) {
      error = path + ": " + std::strerror(errno);
      return false;
    }
    left -= n;
  }
  // The file is released before closing so the deleter cannot close it a second time, and the
  // result of the final flush is checked.
  if (std::fclose(file.release()) != 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace pelmora
