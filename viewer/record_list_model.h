#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QPixmap>
#include <cstdint>
#include <optional>

namespace pelmora {
class OpenLog;
class FlaggedList;
}  // namespace pelmora

// Answers the record list's cells on demand from the mapped records; it stores no rows. Its row
// count is what the window last set (the record count, or the flagged count in flagged-only
// mode) and, as with a virtual list control, it changes only when the window sets it.
class RecordListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kFlag = 0, kTime, kThread, kObject, kEvent, kIpAddress, kMessageId, kDescription };
  static constexpr int kColumnCount = 8;

  explicit RecordListModel(QObject* parent = nullptr);

  // The open log and the flags the cells are answered from; both outlive the model.
  void setSources(pelmora::OpenLog* log, const pelmora::FlaggedList* flags);
  void setFlaggedOnly(bool flaggedOnly);
  bool flaggedOnly() const { return flaggedOnly_; }

  // The virtual row count (the list control's item count). Resets the model.
  void setItemCount(uint32_t rows);
  uint32_t itemCount() const { return itemCount_; }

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

  pelmora::OpenLog* log_ = nullptr;
  const pelmora::FlaggedList* flags_ = nullptr;
  bool flaggedOnly_ = false;
  uint32_t itemCount_ = 0;
};
