#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "logmodel/local_date_time.h"
#include "logmodel/log_record.h"
#include "logmodel/record_notes.h"
#include "logmodel/text_encoding.h"
#include "logmodel/visible_text.h"

namespace pelmora {

enum class ExportFormat {
  kCsv,        // RFC 4180: header, CR LF, text fields quoted, UTF-8; the exact text, for programs
  kJsonLines,  // one JSON object per line, UTF-8
  // Exactly what Edit > Copy puts on the clipboard: UTF-8 for a log whose encoding was chosen
  // (the window always chooses one), else the log's own bytes as the locale reads them (dump).
  kCopyText,
  // kCsv for spreadsheets: a text field that a spreadsheet would take for a formula (one that
  // begins with =, +, -, @, tab or CR) gets a ' in front, which spreadsheets show as text.
  kCsvSpreadsheet,
};

// Every format with its name (as `pmlog export --format` takes it), its usual file-name
// extension with its dot, and what an export form shows for it, in the order a form lists them.
struct ExportFormatEntry {
  ExportFormat format;
  std::string_view name;
  std::string_view extension;
  std::string_view label;
};
inline constexpr std::array<ExportFormatEntry, 4> kExportFormats = {{
    {ExportFormat::kCsvSpreadsheet, "csv-spreadsheet", ".csv", "CSV for spreadsheets (UTF-8)"},
    {ExportFormat::kCsv, "csv", ".csv", "CSV, exact text (RFC 4180, UTF-8)"},
    {ExportFormat::kJsonLines, "jsonl", ".jsonl", "JSON Lines (UTF-8)"},
    {ExportFormat::kCopyText, "text", ".txt", "Text as copied"},
}};

// One of the names in kExportFormats; nothing for anything else.
std::optional<ExportFormat> ExportFormatNamed(std::string_view name);
std::string_view ExportFormatName(ExportFormat format);
std::string_view ExportFormatExtension(ExportFormat format);
std::string_view ExportFormatLabel(ExportFormat format);

// Renders records in one export format. Besides the seven fields that Copy gives, CSV and JSON
// Lines carry the record's number and its date and time as ISO 8601 on the local clock
// (2024-07-03T22:00:05, the Time column with its date; empty or null when the time cannot be
// converted).
class ExportLineWriter {
 public:
  // `encoding`: the log's; CSV and JSON Lines are UTF-8 whatever it is, and so is the Copy text
  // where the encoding was chosen or the platform's default text is not UTF-8.
  ExportLineWriter(ExportFormat format, int64_t timeBase,
                   const TextEncoding& encoding = TextEncoding());

  // Several logs exported as one: CSV gains a last column Log and JSON Lines a key "log", holding
  // `name` (UTF-8) for this writer's records. The Copy text keeps its seven columns.
  void SetLogColumn(std::string_view name);
  // The notes on the log's records: with at least one, CSV gains a column Note after
  // Description and JSON Lines a key "note" (null where a record has none), found by the index
  // AppendRecord is given. Without notes the output stays as it always was. `notes` outlives the
  // writer; the Copy text has no note.
  void SetNotes(const RecordNotes* notes);

  // The header line (none for JSON Lines).
  void AppendHeader(std::string& out) const;
  // The record's line, ended by CR LF (CSV, Copy text) or LF (JSON Lines); `index` is the number
  // CSV and JSON Lines give it (its place in the log, or in the timeline of several).
  void AppendRecord(std::string& out, uint64_t index, const LogRecord& record);

 private:
  void AppendCsv(std::string& out, uint64_t index, const LogRecord& record);
  void AppendJson(std::string& out, uint64_t index, const LogRecord& record);
  // "YYYY-MM-DDTHH:MM:SS" into dateTime_; false when the instant cannot be converted.
  bool FormatDateTime(uint32_t time);

  ExportFormat format_;
  int64_t timeBase_;
  ControlForm controlForm_;
  TextEncoding encoding_;
  bool decodeCopyText_ = false;
  bool logColumn_ = false;
  const RecordNotes* notes_ = nullptr;  // non-empty when set
  std::string logName_;
  std::string scratch_;
  char dateTime_[20] = {};
  // The local clock at the start of the last quarter hour converted: zone offsets are whole
  // quarter hours, so every instant of that quarter hour is this clock plus its seconds.
  int64_t cachedQuarter_ = -1;
  LocalDateTime cachedClock_;
};

}  // namespace pelmora
