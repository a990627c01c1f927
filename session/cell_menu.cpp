#include "session/cell_menu.h"

#include <array>
#include <string_view>

#include "logmodel/flag_query.h"
#include "logmodel/open_log.h"
#include "session/list_columns.h"
#include "session/log_session.h"

namespace pelmora {
namespace {

// The five fields a cell's value can be flagged by, with the column that shows each and the
// mnemonic of its name where the menu lists several fields.
struct ValueField {
  SearchField field;
  ListColumn column;
  std::string_view name;  // with its mnemonic
};
constexpr std::array<ValueField, 5> kValueFields{{
    {SearchField::kThreadId, ListColumn::kThread, "&Thread Id"},
    {SearchField::kObjectId, ListColumn::kObject, "&Object Id"},
    {SearchField::kEventId, ListColumn::kEvent, "&Event Id"},
    {SearchField::kIpAddress, ListColumn::kIpAddress, "&IP Address"},
    {SearchField::kMessageId, ListColumn::kMessageId, "&MessageId"},
}};

const ValueField* FieldOfColumn(int column) {
  for (const ValueField& field : kValueFields) {
    if (static_cast<int>(field.column) == column) {
      return &field;
    }
  }
  return nullptr;
}

std::string WithoutMnemonic(std::string_view name) {
  std::string plain;
  for (const char c : name) {
    if (c != '&') {
      plain.push_back(c);
    }
  }
  return plain;
}

// Whether the file still holds record `index` whole; a size that cannot be read counts as held,
// as the list shows it.
bool StillInFile(const OpenLog& log, uint32_t index) {
  uint64_t size = 0;
  if (!log.File().CurrentFileSize(size)) {
    return true;
  }
  return (uint64_t{index} + 1) * kRecordSize <= size;
}

}  // namespace

CellMenu CellMenu::For(const LogSession& session, int64_t row, int column) {
  CellMenu menu;
  if (!session.HasLog() || row < 0 || row >= int64_t{session.RowCount()}) {
    return menu;
  }
  const RecordRows& rows = session.Rows();
  const auto shownRow = static_cast<uint32_t>(row);
  const std::optional<uint32_t> record = rows.RecordAt(shownRow);
  if (!record || *record >= session.Log().RecordCount() || !StillInFile(session.Log(), *record)) {
    menu.items_.push_back({"Record no longer in the file", false, false, std::nullopt});
    return menu;
  }
  // The exact bytes a double-click puts into the Containing box, so that each item is the step
  // the user would make by typing the value and pressing the button.
  auto valueOf = [&](const ValueField& field) {
    return rows.ExactCellText(shownRow, static_cast<int>(field.column));
  };
  const ValueField* own = FieldOfColumn(column);
  if (own != nullptr && !valueOf(*own).empty()) {
    const std::string name = WithoutMnemonic(own->name);
    const std::string value = valueOf(*own);
    const int field = static_cast<int>(own->field);
    menu.items_.push_back({"&Flag Records with This " + name, true, false,
                           FlagStep{FlagOperation::kFlag, field, value}});
    menu.items_.push_back({"&Unflag Records with This " + name, true, false,
                           FlagStep{FlagOperation::kUnflag, field, value}});
    menu.items_.push_back({"&Keep Flagged Records with This " + name, true, false,
                           FlagStep{FlagOperation::kKeep, field, value}});
  } else {
    for (const ValueField& field : kValueFields) {
      const std::string value = valueOf(field);
      if (!value.empty()) {
        menu.items_.push_back(
            {"Flag Records with This " + std::string(field.name), true, false,
             FlagStep{FlagOperation::kFlag, static_cast<int>(field.field), value}});
      }
    }
  }
  const std::string messageId = valueOf(kValueFields.back());
  if (!messageId.empty()) {
    menu.items_.push_back(
        {"T&race This Message", true, !menu.items_.empty(),
         FlagStep{FlagOperation::kTrace, static_cast<int>(SearchField::kMessageId), messageId}});
  }
  if (!session.SeveralLogs()) {
    menu.items_.push_back({"&Note...", true, !menu.items_.empty(), std::nullopt, true});
  }
  return menu;
}

std::optional<FlagStep> CellMenu::StepOf(std::size_t item) const {
  if (item >= items_.size() || !items_[item].enabled) {
    return std::nullopt;
  }
  return items_[item].step;
}

}  // namespace pelmora
