#include "session/record_rows.h"

#include <charconv>

#include "logmodel/encoded_text.h"
#include "logmodel/flagged_list.h"
#include "logmodel/locale_encoding.h"
#include "logmodel/log_record.h"
#include "logmodel/open_log.h"
#include "logmodel/record_notes.h"
#include "logmodel/utf8_codec.h"
#include "session/list_columns.h"
#include "session/log_set.h"
#include "session/unflagged_rows.h"

namespace pelmora {
namespace {

void AppendNumber(std::string& out, int32_t value) {
  char digits[16];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end.ptr);
}

}  // namespace

void RecordRows::SetSources(OpenLog* log, const FlaggedList* flags) {
  log_ = log;
  logs_ = nullptr;
  flags_ = flags;
  EncodingChanged();
}

void RecordRows::SetLogs(LogSet* logs, const FlaggedList* flags) {
  log_ = nullptr;
  logs_ = logs;
  flags_ = flags;
  EncodingChanged();
}

uint32_t RecordRows::SourceRecordCount() const {
  if (logs_ != nullptr) {
    return logs_->RecordCount();
  }
  return log_ != nullptr ? log_->RecordCount() : 0;
}

const TextEncoding& RecordRows::Encoding() const {
  return logs_ != nullptr ? logs_->First().Encoding() : log_->Encoding();
}

bool RecordRows::SeveralLogs() const {
  return logs_ != nullptr && logs_->Several();
}

std::string RecordRows::LogNameOf(uint32_t row) const {
  if (logs_ == nullptr || !logs_->Several() || row >= rowCount_) {
    return {};
  }
  const std::optional<uint32_t> position = RecordAt(row);
  const std::optional<LogTimeline::Place> place =
      position ? logs_->PlaceOf(*position) : std::nullopt;
  return place ? logs_->NameOf(place->log) : std::string();
}

void RecordRows::EncodingChanged() {
  // Taken when a log arrives rather than at construction: by then the front end has set the
  // locale its cells are decoded in.
  decode_ =
      HasSource() && (Encoding().GetKind() != TextEncoding::Kind::kLocale || !LogTextIsUtf8());
  controlForm_ = decode_ ? ControlFormForUtf8Text() : ControlFormForLocale();
}

void RecordRows::AppendText(std::string& out, std::string_view text, CellForm form) const {
  if (!decode_) {
    if (form == CellForm::kVisible) {
      AppendVisibleText(out, text, controlForm_);
    } else {
      out.append(text);
    }
    return;
  }
  if (form == CellForm::kExact) {
    AppendUtf8(out, text, Encoding());
    return;
  }
  decoded_.clear();
  AppendUtf8(decoded_, text, Encoding());
  AppendVisibleText(out, decoded_, controlForm_);
}

uint32_t RecordRows::NaturalRowCount() const {
  if (mode_ == RowMode::kFlaggedOnly) {
    return flags_ != nullptr ? flags_->Count() : 0;
  }
  const uint32_t records = SourceRecordCount();
  if (mode_ == RowMode::kUnflaggedOnly && flags_ != nullptr) {
    return UnflaggedCount(*flags_, records);
  }
  return records;
}

std::optional<uint32_t> RecordRows::RecordAt(uint32_t row) const {
  if (mode_ == RowMode::kFlaggedOnly) {
    if (flags_ == nullptr || row >= flags_->Count()) {
      return std::nullopt;
    }
    return flags_->At(row);
  }
  const uint32_t records = SourceRecordCount();
  if (row >= records) {
    return std::nullopt;
  }
  if (mode_ == RowMode::kUnflaggedOnly && flags_ != nullptr) {
    return UnflaggedRecordAt(*flags_, records, row);
  }
  return row;
}

std::optional<uint32_t> RecordRows::RecordAfter(uint32_t row, uint32_t previous) const {
  if (mode_ != RowMode::kUnflaggedOnly || flags_ == nullptr || !HasSource()) {
    return RecordAt(row);
  }
  const uint32_t count = SourceRecordCount();
  uint64_t record = uint64_t{previous} + 1;
  while (record < count && flags_->Contains(static_cast<uint32_t>(record))) {
    ++record;
  }
  if (record >= count) {
    return std::nullopt;
  }
  return static_cast<uint32_t>(record);
}

bool RecordRows::CellText(uint32_t row, int column, std::string& out) const {
  return AppendCellText(row, column, out, CellForm::kVisible);
}

std::string RecordRows::ExactCellText(uint32_t row, int column) const {
  std::string text;
  [[maybe_unused]] const bool shown =
      AppendCellText(row, column, text, CellForm::kExact);  // empty if not
  return text;
}

bool RecordRows::AppendCellText(uint32_t row, int column, std::string& out, CellForm form) const {
  out.clear();
  if (!HasSource() || row >= rowCount_ || !IsListColumn(column) ||
      column == static_cast<int>(ListColumn::kFlag)) {
    return false;
  }
  const std::optional<uint32_t> recordIndex = RecordAt(row);
  if (!recordIndex) {
    return false;
  }
  // Every cell of a row goes through the one-record cache, so a row costs one address computation.
  const LogRecord* record =
      logs_ != nullptr ? logs_->CachedRecord(*recordIndex) : log_->CachedRecord(*recordIndex);
  if (record == nullptr) {
    return false;
  }
  switch (static_cast<ListColumn>(column)) {
    case ListColumn::kTime: {
      char time[9];
      if (logs_ != nullptr) {
        logs_->FormatRecordTime(*recordIndex, record->time, time);
      } else {
        log_->FormatRecordTime(record->time, time);
      }
      out.assign(time);
      break;
    }
    case ListColumn::kThread:
      AppendNumber(out, record->thread);
      break;
    case ListColumn::kObject:
      AppendNumber(out, record->object);
      break;
    case ListColumn::kEvent:
      AppendNumber(out, record->event);
      break;
    case ListColumn::kIpAddress:
      AppendText(out, IpAddressText(*record), form);
      break;
    case ListColumn::kMessageId:
      AppendText(out, MessageIdText(*record), form);
      break;
    case ListColumn::kDescription:
      AppendText(out, DescriptionText(*record), form);
      break;
    case ListColumn::kLog: {
      // A file name, not log text: UTF-8 on Windows and, in the usual locale, on Linux, where a
      // byte that is not becomes U+FFFD rather than reaching the window undecoded.
      if (!SeveralLogs()) {
        return false;
      }
      std::string name;
      AppendValidUtf8(name, LogNameOf(row));
      if (form == CellForm::kVisible) {
        AppendVisibleText(out, name, ControlFormForUtf8Text());
      } else {
        out = std::move(name);
      }
      break;
    }
    case ListColumn::kFlag:
      return false;
  }
  return true;
}

std::string RecordRows::CellText(uint32_t row, int column) const {
  std::string text;
  CellText(row, column, text);
  return text;
}

bool RecordRows::RowTinted(uint32_t row, bool selected) const {
  return !selected && Mode() == RowMode::kAllRecords && RowFlagged(row).value_or(false);
}

const std::string* RecordRows::RowNote(uint32_t row) const {
  if (notes_ == nullptr || notes_->Empty() || row >= rowCount_) {
    return nullptr;
  }
  const std::optional<uint32_t> record = RecordAt(row);
  return record ? notes_->Find(*record) : nullptr;
}

std::optional<bool> RecordRows::RowFlagged(uint32_t row) const {
  if (row >= rowCount_) {
    return std::nullopt;
  }
  if (mode_ == RowMode::kFlaggedOnly) {
    // Every row of the flagged view with a flag behind it shows the flag; a row past the flagged
    // list gets no image at all.
    if (flags_ == nullptr || row >= flags_->Count()) {
      return std::nullopt;
    }
    return true;
  }
  if (mode_ == RowMode::kUnflaggedOnly) {
    // No row of the unflagged view carries a flag; a row past its records gets no image.
    return RecordAt(row) ? std::optional<bool>(false) : std::nullopt;
  }
  // A row beyond the record count still gets an image answer: the flag test needs only the index.
  return flags_ != nullptr && flags_->Contains(row);
}

}  // namespace pelmora
