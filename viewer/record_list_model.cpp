/*
 * Adapts a RecordRows row source to Qt's table model. Every cell, flag image, heading and
 * alignment is asked of the row source or the column table only when a view wants it, so nothing
 * is cached per row. The owner picks the row source with setRowSource, then passes the log and
 * flags with setSources and the row count with setItemCount. Source and mode changes only
 * re-announce all cells, which keeps the view's selection; a count change resets the model, which
 * drops it.
 */
#include "viewer/record_list_model.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

#include "res/pelmora_resources.h"

namespace {

bool validColumn(int column) {
  return pelmora::IsListColumn(column);
}

// Record text is in the locale's 8-bit encoding; bytes it cannot decode become U+FFFD.
QString decode(const std::string& text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

RecordListModel::RecordListModel(QObject* parent) : QAbstractTableModel(parent) {
  // flagImage calls this too, since its static pixmaps can be built before any model exists.
  InitPelmoraResources();
}

void RecordListModel::setRowSource(pelmora::RecordRows* rows) {
  beginResetModel();
  // A null pointer falls back to the model's own row source, so rows_ is never null.
  rows_ = rows != nullptr ? rows : &ownRows_;
  endResetModel();
}

void RecordListModel::setSources(pelmora::OpenLog* log, const pelmora::FlaggedList* flags) {
  // Goes to whichever row source is current, so setRowSource must come first for the sources to
  // reach a shared one.
  rows_->SetSources(log, flags);
  allCellsChanged();
}

void RecordListModel::setRowMode(pelmora::RowMode mode) {
  // An unchanged mode returns early and spares the view a whole-table dataChanged.
  if (rows_->Mode() == mode) {
    return;
  }
  rows_->SetMode(mode);
  allCellsChanged();
}

void RecordListModel::setItemCount(uint32_t rows) {
  beginResetModel();
  rows_->SetRowCount(rows);
  endResetModel();
}

void RecordListModel::rowsRearranged() {
  emit layoutAboutToBeChanged();
  emit layoutChanged();
}

void RecordListModel::allCellsChanged() {
  const int rows = rowCount();
  // An empty table sends nothing, since index(-1, …) would be invalid.
  if (rows > 0) {
    emit dataChanged(index(0, 0), index(rows - 1, kColumnCount - 1));
  }
}

std::optional<uint32_t> RecordListModel::recordAt(uint32_t row) const {
  return rows_->RecordAt(row);
}

QString RecordListModel::cellText(uint32_t row, int column) const {
  // One buffer per thread, passed to CellText on every call, so its storage can be reused while
  // many cells are painted.
  thread_local std::string text;
  if (!rows_->CellText(row, column, text)) {
    return {};
  }
  return decode(text);
}

std::optional<bool> RecordListModel::rowFlagged(uint32_t row) const {
  return rows_->RowFlagged(row);
}

QPixmap RecordListModel::flagImage(bool flagged) {
  InitPelmoraResources();
  // Function statics load each image once, on first use.
  static const QPixmap clear(QStringLiteral(":/flags/clear.png"));
  static const QPixmap set(QStringLiteral(":/flags/set.png"));
  return flagged ? set : clear;
}

QString RecordListModel::columnHeading(int column) {
  if (!validColumn(column)) {
    return {};
  }
  const std::string_view heading = pelmora::kListColumns[column].heading;
  // The heading bytes are taken as Latin-1; a string_view need not end in a null, so the size is
  // passed.
  return QString::fromLatin1(heading.data(), static_cast<qsizetype>(heading.size()));
}

Qt::Alignment RecordListModel::columnAlignment(int column) {
  const bool right = validColumn(column) &&
                     pelmora::kListColumns[column].alignment == pelmora::ColumnAlignment::kRight;
  return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

int RecordListModel::columnWidth(int column) {
  return validColumn(column) ? pelmora::kListColumns[column].width : 0;
}

int RecordListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) {
    return 0;
  }
  // Qt rows are int, so larger counts show as INT_MAX rows; e.g. 3,000,000,000 records show
  // 2,147,483,647 rows.
  return static_cast<int>(std::min<uint32_t>(itemCount(), INT_MAX));
}

int RecordListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
  // Negative rows and columns outside the column table get no data for any role.
  if (!index.isValid() || index.row() < 0 || !validColumn(index.column())) {
    return {};
  }
  const auto row = static_cast<uint32_t>(index.row());
  switch (role) {
    case Qt::DisplayRole:
      // The flag column has no text; it shows only its image under DecorationRole.
      if (index.column() == kFlag) {
        return {};
      }
      return cellText(row, index.column());
    case Qt::DecorationRole: {
      if (index.column() != kFlag) {
        return {};
      }
      const std::optional<bool> flagged = rowFlagged(row);
      // No answer means no image at all, which differs from the blank image of an unflagged row.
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
      // The width is the column's initial width from the column table.
      return QSize(columnWidth(section), 0);
    default:
      return {};
  }
}
