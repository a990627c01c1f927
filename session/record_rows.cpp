#include "session/record_rows.h"

#include <charconv>

#include "logmodel/encoded_text.h"
#include "logmodel/flagged_list.h"
#include "logmodel/locale_encoding.h"
#include "logmodel/log_record.h"
#include "logmodel/open_log.h"
#include "session/list_columns.h"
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
  flags_ = flags;
  EncodingChanged();
}

void RecordRows::EncodingChanged() {
  // Taken when a log arrives rather than at construction: by then the front end has set the
  // locale its cells are decoded in.
  decode_ = log_ != nullptr &&
            (log_->Encoding().GetKind() != TextEncoding::Kind::kLocale || !LogTextIsUtf8());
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
    AppendUtf8(out, text, log_->Encoding());
    return;
  }
  decoded_.clear();
  AppendUtf8(decoded_, text, log_->Encoding());
  AppendVisibleText(out, decoded_, controlForm_);
}

uint32_t RecordRows::NaturalRowCount() const {
  if (mode_ == RowMode::kFlaggedOnly) {
    return flags_ != nullptr ? flags_->Count() : 0;
  }
  const uint32_t records = log_ != nullptr ? log_->RecordCount() : 0;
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
  if (log_ == nullptr || row >= log_->RecordCount()) {
    return std::nullopt;
  }
  if (mode_ == RowMode::kUnflaggedOnly && flags_ != nullptr) {
    return UnflaggedRecordAt(*flags_, log_->RecordCount(), row);
  }
  return row;
}

std::optional<uint32_t> RecordRows::RecordAfter(uint32_t row, uint32_t previous) const {
  if (mode_ != RowMode::kUnflaggedOnly || flags_ == nullptr || log_ == nullptr) {
    return RecordAt(row);
  }
  const uint32_t count = log_->RecordCount();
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
  if (log_ == nullptr || row >= rowCount_ || !IsListColumn(column) ||
      column == static_cast<int>(ListColumn::kFlag)) {
    return false;
  }
  const std::optional<uint32_t> recordIndex = RecordAt(row);
  if (!recordIndex) {
    return false;
  }
  // Every cell of a row goes through the one-record cache, so a row costs one address computation.
  const LogRecord* record = log_->CachedRecord(*recordIndex);
  if (record == nullptr) {
    return false;
  }
  switch (static_cast<ListColumn>(column)) {
    case ListColumn::kTime: {
      char time[9];
      log_->FormatRecordTime(record->time, time);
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
