/*
 * Writes a log's saved flags as a flag file, and takes saved flags over into an open log.
 * WriteFlagFile first checks the flags against the limits the reader enforces and refuses a target
 * that is the log itself. It then writes the header, the flagged runs, the notes and a closing
 * 'end' line through an OutputFile in blocks of about 64 KiB, committing only when every write
 * succeeded and discarding the file otherwise. SavedFlagsForLog checks the log's fingerprint and
 * extends the saved flags with the saved steps run over records appended since.
 */
#include "logmodel/flag_file.h"

#include <charconv>
#include <cstdio>

#include "logmodel/appended_flags.h"
#include "logmodel/file_identity.h"
#include "logmodel/flag_file_format.h"
#include "logmodel/flag_query.h"
#include "logmodel/open_log.h"
#include "logmodel/percent_text.h"
#include "logmodel/text_encoding.h"
#include "logmodel/utf8_codec.h"

namespace pelmora {
namespace {

constexpr std::size_t kWriteBlockBytes = std::size_t{1} << 16;

void AppendNumber(std::string& out, uint64_t value) {
  char digits[24];
  // 24 bytes hold the 20 digits of the largest uint64_t, so to_chars cannot run out of room.
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

std::string HexOf(uint64_t value) {
  char hex[17];
  // Always 16 lowercase hex digits plus the terminator, the width the parser's Hex64 demands; 255
  // gives 00000000000000ff.
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(value));
  return hex;
}

// Whether the word for `bytes` leaves room on its line for the line's key words.
bool FitsOnALine(std::string_view bytes) {
  constexpr std::size_t kRoomForKeys = 64;
  // With the 65536-byte line limit this allows an escaped word of up to 65472 bytes, leaving 64
  // for the line's key and record number.
  return PercentEncodedWord(bytes).size() <= kMaxFlagFileLineBytes - kRoomForKeys;
}

// What makes `flags` unfit to be written, empty when nothing does: the reader would refuse it.
std::string ProblemOf(const SavedFlags& flags) {
  const LogFingerprint& log = flags.log;
  if (log.recordCount > kMaxRecordCount) {
    return "the log holds more records than a flag file can name";
  }
  // Each record takes at least kRecordSize bytes, and a first-record hash must be present exactly
  // when there are records; the parser rejects a file that breaks either rule.
  if (log.recordCount > log.size / kRecordSize ||
      log.firstRecordHash.has_value() != (log.recordCount > 0)) {
    return "the log's size, record count and first record do not agree";
  }
  if (!FitsOnALine(log.path)) {
    return "the log's path is too long for a flag file";
  }
  if (!flags.encoding.empty() && !TextEncoding::Named(flags.encoding)) {
    return "unknown encoding '" + flags.encoding + "'";
  }
  if (!flags.flagged.Empty() &&
      flags.flagged.At(flags.flagged.Count() - 1) >= flags.log.recordCount) {
    return "a flagged record lies past the log's end";
  }
  for (const FlagStep& step : flags.steps) {
    if (step.field < 0 || step.field >= static_cast<int>(kSearchFieldNames.size())) {
      return "a step names no field";
    }
    if (!FitsOnALine(step.text)) {
      return "a step's text is too long for a flag file";
    }
  }
  for (std::size_t i = 0; i < flags.notes.size(); ++i) {
    if (flags.notes[i].record >= flags.log.recordCount) {
      return "a note lies past the log's end";
    }
    // Strictly ascending record numbers also rule out two notes on one record, matching what the
    // parser accepts.
    if (i > 0 && flags.notes[i].record <= flags.notes[i - 1].record) {
      return "the notes are not in ascending record order, one per record";
    }
    if (!IsValidUtf8(flags.notes[i].text)) {
      return "a note is not UTF-8";
    }
    if (!FitsOnALine(flags.notes[i].text)) {
      return "a note is too long for a flag file";
    }
  }
  return {};
}

std::string HeaderOf(const SavedFlags& flags) {
  std::string text(kFlagFileMagic);
  text += ' ';
  AppendNumber(text, kFlagFileVersion);
  text += "\nlog-path " + PercentEncodedWord(flags.log.path) + "\nlog-size ";
  AppendNumber(text, flags.log.size);
  text += "\nlog-records ";
  AppendNumber(text, flags.log.recordCount);
  text += "\nfirst-record ";
  text += flags.log.firstRecordHash ? HexOf(*flags.log.firstRecordHash) : "none";
  text += '\n';
  if (!flags.encoding.empty()) {
    text += "encoding " + PercentEncodedWord(flags.encoding) + '\n';
  }
  for (const FlagStep& step : flags.steps) {
    text += "step ";
    // kFlagOperationWords is indexed by the operation's value; an invert step is written with no
    // field or text, which is what the parser's TakeStep expects.
    text += kFlagOperationWords[static_cast<std::size_t>(step.operation)];
    if (step.operation != FlagOperation::kInvert) {
      text += ' ' + PercentEncodedWord(kSearchFieldNames[static_cast<std::size_t>(step.field)]);
      text += ' ' + PercentEncodedWord(step.text);
    }
    text += '\n';
  }
  return text;
}

// Writes the text in blocks, so that a log with millions of flagged runs is never one string.
class BlockedOutput {
 public:
  explicit BlockedOutput(OutputFile& file) : file_(file) {}
  std::string& Text() { return text_; }
  // Returns true without writing while the block is below 64 KiB; otherwise it flushes and reports
  // whether the write succeeded.
  [[nodiscard]] bool FlushIfFull() { return text_.size() < kWriteBlockBytes || Flush(); }
  [[nodiscard]] bool Flush() {
    const bool written = file_.Write(text_);
    text_.clear();
    return written;
  }

 private:
  OutputFile& file_;
  std::string text_;
};

[[nodiscard]] bool WriteRanges(const FlaggedList& flagged, BlockedOutput& out) {
  bool written = true;
  uint64_t first = 0;
  uint64_t last = 0;
  bool open = false;
  // Appends the current run as 'flagged FIRST-LAST' with both ends inclusive, so records 3, 4 and
  // 5 give 'flagged 3-5'; a failed flush is kept in written.
  auto close = [&] {
    out.Text() += "flagged ";
    AppendNumber(out.Text(), first);
    out.Text() += '-';
    AppendNumber(out.Text(), last);
    out.Text() += '\n';
    written = out.FlushIfFull();
  };
  // The callback returns written, which is false once a flush has failed; extending the current
  // run writes nothing and returns true.
  flagged.ForEach([&](uint32_t index) {
    if (open && index == last + 1) {
      last = index;
      return true;
    }
    if (open) {
      close();
    }
    first = last = index;
    open = true;
    return written;
  });
  // The last run is still open after the walk, and it is written only if nothing failed before.
  if (open && written) {
    close();
  }
  return written;
}

[[nodiscard]] bool WriteNotes(const std::vector<FlagNote>& notes, BlockedOutput& out) {
  for (const FlagNote& note : notes) {
    out.Text() += "note ";
    AppendNumber(out.Text(), note.record);
    out.Text() += ' ' + PercentEncodedWord(note.text) + '\n';
    if (!out.FlushIfFull()) {
      return false;
    }
  }
  return true;
}

bool NamesTheLog(const std::string& path, const std::string& logPath) {
  const std::optional<FileIdentity> target = IdentityOfPath(path.c_str());
  const std::optional<FileIdentity> log = IdentityOfPath(logPath.c_str());
  // Both paths must resolve, so a target that does not exist yet can never count as the log.
  return target && log && *target == *log;
}

}  // namespace

FlagFileWrite WriteFlagFile(const std::string& path, const SavedFlags& flags,
                            ReadOnlyTarget readOnly) {
  FlagFileWrite result;
  if (const std::string problem = ProblemOf(flags); !problem.empty()) {
    result.error = path + ": " + problem;
    return result;
  }
  if (!flags.log.path.empty() && NamesTheLog(path, flags.log.path)) {
    result.error = path + ": this is the log the flags belong to";
    return result;
  }
  OutputFile file;
  if (!file.Create(path, readOnly)) {
    result.error = file.Error();
    result.refusedReadOnly = file.RefusedReadOnly();
    return result;
  }
  BlockedOutput out(file);
  out.Text() = HeaderOf(flags);
  // Each stage runs only if the one before succeeded; the header is flushed on its own before any
  // range is written.
  bool written = out.Flush() && WriteRanges(flags.flagged, out) && WriteNotes(flags.notes, out);
  if (written) {
    out.Text() += "end\n";
    written = out.Flush();
  }
  // Commit is reached only when every write succeeded; on any failure the partial file is
  // discarded.
  if (!written || !file.Commit()) {
    result.error = file.Error();
    file.Discard();
    return result;
  }
  result.ok = true;
  return result;
}

FlagsForLog SavedFlagsForLog(const SavedFlags& flags, const OpenLog& log) {
  FlagsForLog result;
  result.error = WhyAnotherLog(flags.log, log);
  if (!result.error.empty()) {
    return result;
  }
  FlaggedList flagged = flags.flagged;
  const auto saved = static_cast<uint32_t>(flags.log.recordCount);
  // Records up to the saved count keep their saved flags; only records beyond it are run through
  // the saved steps, and their flags are appended after the saved ones.
  if (log.RecordCount() > saved) {
    // Read, not touched through the mapping: the log may be cut meanwhile.
    flagged.AppendAscending(FlagAppendedRecords(log, flags.steps, saved));
  }
  result.flagged = std::move(flagged);
  return result;
}

}  // namespace pelmora
