#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QPixmap>
#include <cstdint>
#include <optional>

#include "session/list_columns.h"
#include "session/record_rows.h"

namespace pelmora {
class OpenLog;
class FlaggedList;
}  // namespace pelmora

// The Qt face of a row source (session/record_rows.h): answers the record list's cells on demand
// from the mapped records and stores no rows. Its row count is what its owner last set and, as
// with a virtual list control, it changes only when the owner sets it.
class RecordListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kFlag = 0, kTime, kThread, kObject, kEvent, kIpAddress, kMessageId, kDescription };
  static constexpr int kColumnCount = pelmora::kListColumnCount;

  explicit RecordListModel(QObject* parent = nullptr);

  // Answers from a row source that someone else keeps current (the window's session), which
  // outlives the model; until then the model answers from a row source of its own.
  void setRowSource(pelmora::RecordRows* rows);
  const pelmora::RecordRows& rowSource() const { return *rows_; }

  // The open log and the flags the cells are answered from; both outlive the model.
  void setSources(pelmora::OpenLog* log, const pelmora::FlaggedList* flags);
  void setRowMode(pelmora::RowMode mode);
  bool flaggedOnly() const { return rows_->Mode() == pelmora::RowMode::kFlaggedOnly; }

  // The virtual row count (the list control's item count). Resets the model, which drops the
  // view's selection, as a new item count does with a list control.
  void setItemCount(uint32_t rows);
  uint32_t itemCount() const { return rows_->RowCount(); }
  // The row source changed its row count or its order on its own and took the selection along:
  // the view takes the new count and keeps the selection.
  void rowsRearranged();

  // Record shown at `row`, or nothing (a row beyond the flagged list or the record count).
  std::optional<uint32_t> recordAt(uint32_t row) const;
  // Text of one cell, empty when the row has no record; column 0 has no text.
  QString cellText(uint32_t row, int column) const;
  // Whether the row gets the flag image; nothing when the row has no image answer at all.
  std::optional<bool> rowFlagged(uint32_t row) const;

  // The image list of the first column: image 0 (blank) for an unflagged row, 1 for a flag.
  static QPixmap flagImage(bool flagged);
  // Heading, alignment and initial width of each column of the list.
  static QString columnHeading(int column);
  static Qt::Alignment columnAlignment(int column);
  static int columnWidth(int column);

  int rowCount(const QModelIndex& parent = {}) const override;  // itemCount clamped to int
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  // The whole table's cells changed (new sources or a new row mapping).
  void allCellsChanged();

  pelmora::RecordRows ownRows_;
  pelmora::RecordRows* rows_ = &ownRows_;
};
