#include "viewer/record_list_model.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>

#include "logmodel/flagged_list.h"
#include "logmodel/log_record.h"
#include "logmodel/open_log.h"
#include "res/pelmora_resources.h"

namespace {

struct ColumnInfo {
  const char* heading;
  Qt::Alignment alignment;
  int width;
};

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

const std::array<ColumnInfo, RecordListModel::kColumnCount> kColumns{{
    {"", kLeft, 20},
    {"Time", kLeft, 75},
    {"Thread", kRight, 60},
    {"Object", kRight, 60},
    {"Event", kRight, 60},
    {"IP Address", kLeft, 90},
    {"MessageId", kLeft, 150},
    {"Description", kLeft, 1000},
}};

bool validColumn(int column) {
  return column >= 0 && column < RecordListModel::kColumnCount;
}

// Record text is in the locale's 8-bit encoding; bytes it cannot decode become U+FFFD.
QString decode(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

RecordListModel::RecordListModel(QObject* parent) : QAbstractTableModel(parent) {
  InitPelmoraResources();
}

void RecordListModel::setSources(pelmora::OpenLog* log, const pelmora::FlaggedList* flags) {
  log_ = log;
  flags_ = flags;
  allCellsChanged();
}

void RecordListModel::setFlaggedOnly(bool flaggedOnly) {
  if (flaggedOnly_ == flaggedOnly) {
    return;
  }
  flaggedOnly_ = flaggedOnly;
  allCellsChanged();
}

void RecordListModel::setItemCount(uint32_t rows) {
  beginResetModel();
  itemCount_ = rows;
  endResetModel();
}

void RecordListModel::allCellsChanged() {
  const int rows = rowCount();
  if (rows > 0) {
    emit dataChanged(index(0, 0), index(rows - 1, kColumnCount - 1));
  }
}

std::optional<uint32_t> RecordListModel::recordAt(uint32_t row) const {
  if (flaggedOnly_) {
    if (flags_ == nullptr || row >= flags_->Count()) {
      return std::nullopt;
    }
    return flags_->At(row);
  }
  if (log_ == nullptr || row >= log_->RecordCount()) {
    return std::nullopt;
  }
  return row;
}

QString RecordListModel::cellText(uint32_t row, int column) const {
  if (log_ == nullptr || row >= itemCount_ || column <= kFlag || column >= kColumnCount) {
    return {};
  }
  const std::optional<uint32_t> recordIndex = recordAt(row);
  if (!recordIndex) {
    return {};
  }
  // Every cell of a row goes through the one-record cache, so a row costs one address computation.
  const pelmora::LogRecord* record = log_->CachedRecord(*recordIndex);
  if (record == nullptr) {
    return {};
  }
  switch (column) {
    case kTime: {
      char time[9];
      log_->FormatRecordTime(record->time, time);
      return QString::fromLatin1(time);
    }
    case kThread:
      return QString::number(record->thread);
    case kObject:
      return QString::number(record->object);
    case kEvent:
      return QString::number(record->event);
    case kIpAddress:
      return decode(pelmora::IpAddressText(*record));
    case kMessageId:
      return decode(pelmora::MessageIdText(*record));
    case kDescription:
      return decode(pelmora::DescriptionText(*record));
    default:
      return {};
  }
}

std::optional<bool> RecordListModel::rowFlagged(uint32_t row) const {
  if (row >= itemCount_) {
    return std::nullopt;
  }
  if (flaggedOnly_) {
    // Every row of the flagged view that still has a flag behind it shows the flag; rows past
    // the flagged list (after the flags were cleared) get no image at all.
    if (flags_ == nullptr || row >= flags_->Count()) {
      return std::nullopt;
    }
    return true;
  }
  // A row beyond the record count still gets an image answer: the flag test does not need the
  // record, only its index.
  return flags_ != nullptr && flags_->Contains(row);
}

QPixmap RecordListModel::flagImage(bool flagged) {
  InitPelmoraResources();
  static const QPixmap clear(QStringLiteral(":/flags/clear.png"));
  static const QPixmap set(QStringLiteral(":/flags/set.png"));
  return flagged ? set : clear;
}

QString RecordListModel::columnHeading(int column) {
  return validColumn(column) ? QString::fromLatin1(kColumns[column].heading) : QString();
}

Qt::Alignment RecordListModel::columnAlignment(int column) {
  return validColumn(column) ? kColumns[column].alignment : kLeft;
}

int RecordListModel::columnWidth(int column) {
  return validColumn(column) ? kColumns[column].width : 0;
}

int RecordListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) {
    return 0;
  }
  return static_cast<int>(std::min<uint32_t>(itemCount_, INT_MAX));
}

int RecordListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || !validColumn(index.column())) {
    return {};
  }
  const auto row = static_cast<uint32_t>(index.row());
  switch (role) {
    case Qt::DisplayRole:
      if (index.column() == kFlag) {
        return {};
      }
      return cellText(row, index.column());
    case Qt::DecorationRole: {
      if (index.column() != kFlag) {
        return {};
      }
      const std::optional<bool> flagged = rowFlagged(row);
      if (!flagged) {
        return {};
      }
      return flagImage(*flagged);
    }
    case Qt::TextAlignmentRole:
      return static_cast<int>(columnAlignment(index.column()));
    default:
      return {};
  }
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || !validColumn(section)) {
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
      return columnHeading(section);
    case Qt::TextAlignmentRole:
      return static_cast<int>(columnAlignment(section));
    case Qt::SizeHintRole:
      return QSize(columnWidth(section), 0);
    default:
      return {};
  }
}
