/*
 * Checks RecordListModel, which turns records from a loaded OpenLog and flags from a FlaggedList
 * into Qt table cells: headings, column widths, alignment, cell text and the flag image in column
 * 0. Each test writes records to a TempLogFile, loads them with OpenLog::LoadRecords, then calls
 * setSources and setItemCount before reading any cell. The row count comes only from the item
 * count, never from the log. Rows past the log's last record therefore answer with blank text. In
 * flagged-only mode a row maps to the flagged record at that position, so clearing the flags
 * empties rows until the count is set again.
 */
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <climits>
#include <string>
#include <vector>

#include "logmodel/flagged_list.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"
#include "viewer/record_list_model.h"

using pelmora::test::MakeRecord;
using pelmora::test::ScopedTimeZone;
using pelmora::test::TempLogFile;

namespace {

// Reads the cell the way a view does, through an index and the display role.
QString text(const RecordListModel& model, int row, int column) {
  return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

// The image a cell shows: 0 blank, 1 flag, -1 no image answer at all.
int imageOf(const RecordListModel& model, int row) {
  // Asks for the decoration role on the flag column, where the model puts its image.
  const QVariant decoration =
      model.data(model.index(row, RecordListModel::kFlag), Qt::DecorationRole);
  if (!decoration.isValid()) {
    return -1;
  }
  // Compares pixels against the model's own two images, so -2 means some image other than those
  // two.
  const QImage shown = decoration.value<QPixmap>().toImage();
  if (shown == RecordListModel::flagImage(true).toImage()) {
    return 1;
  }
  if (shown == RecordListModel::flagImage(false).toImage()) {
    return 0;
  }
  return -2;
}

}  // namespace

class RecordListModelTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test starts from a new temporary file and no flags; models keep a pointer to flags_, so
  // it is reset here rather than replaced.
  void init() {
    file_ = std::make_unique<TempLogFile>();
    flags_ = pelmora::FlaggedList{};
  }

  void cleanup() { file_.reset(); }

  // Only the numeric columns Thread, Object and Event are right-aligned; Description is given the
  // 1000-pixel width.
  void headingsAlignmentsAndWidths() {
    RecordListModel model;
    QCOMPARE(model.columnCount(), 8);
    const QStringList headings{"",      "Time",       "Thread",    "Object",
                               "Event", "IP Address", "MessageId", "Description"};
    const int widths[] = {20, 75, 60, 60, 60, 90, 150, 1000};
    for (int column = 0; column < 8; ++column) {
      QCOMPARE(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
               headings[column]);
      QCOMPARE(RecordListModel::columnWidth(column), widths[column]);
      const bool right = column >= RecordListModel::kThread && column <= RecordListModel::kEvent;
      const int alignment = model.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
      QCOMPARE(bool(alignment & Qt::AlignRight), right);
    }
  }

  void flagImagesAreSixteenPixelsAndDistinct() {
    const QImage blank = RecordListModel::flagImage(false).toImage();
    const QImage flag = RecordListModel::flagImage(true).toImage();
    QCOMPARE(blank.size(), QSize(16, 16));
    QCOMPARE(flag.size(), QSize(16, 16));
    // Every pixel of the unflagged image must be fully transparent, so an unflagged row shows
    // nothing.
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        QCOMPARE(qAlpha(blank.pixel(x, y)), 0);  // image 0 is fully transparent
      }
    }
    // The pennant sits in the right half of its cell and is blue.
    int leftInk = 0;
    int blue = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const QRgb pixel = flag.pixel(x, y);
        if (qAlpha(pixel) == 0)
          continue;
        // Any opaque pixel in columns 0 to 7 is left-half ink.
        if (x < 8)
          ++leftInk;
        // A pixel counts as blue when its blue part is above 200 and its red part is below 80; at
        // least six are needed.
        if (qBlue(pixel) > 200 && qRed(pixel) < 80)
          ++blue;
      }
    }
    QCOMPARE(leftInk, 0);
    QVERIFY(blue >= 6);
  }

  void everyColumnFromAGeneratedLog() {
    // With UTC, time 59 shows as 00:00:59, and 3661 = 3600 + 60 + 1 shows as 01:01:01.
    ScopedTimeZone utc("UTC");
    file_->WriteRecords({
        MakeRecord(0, 1, 2, 3, "10.0.0.1", "first", "start"),
        MakeRecord(59, 7, -1, 135, "192.168.100.200", "", "x"),
        MakeRecord(3661, INT32_MIN, INT32_MAX, 0, "1.2.3.4", "id-3", std::string(255, 'd')),
    });
    pelmora::OpenLog log;
    QVERIFY(log.LoadRecords(file_->path().c_str()));
    RecordListModel model;
    // Sources come first; the model has no rows until setItemCount gives it three.
    model.setSources(&log, &flags_);
    model.setItemCount(log.RecordCount());
    QCOMPARE(model.rowCount(), 3);

    // The flag column carries an image, never text.
    QCOMPARE(text(model, 1, RecordListModel::kFlag), QString());
    QCOMPARE(text(model, 1, RecordListModel::kTime), QString("00:00:59"));
    QCOMPARE(text(model, 1, RecordListModel::kThread), QString("7"));
    QCOMPARE(text(model, 1, RecordListModel::kObject), QString("-1"));
    QCOMPARE(text(model, 1, RecordListModel::kEvent), QString("135"));
    QCOMPARE(text(model, 1, RecordListModel::kIpAddress), QString("192.168.100.200"));
    QCOMPARE(text(model, 1, RecordListModel::kMessageId), QString());
    QCOMPARE(text(model, 1, RecordListModel::kDescription), QString("x"));
    QCOMPARE(text(model, 2, RecordListModel::kTime), QString("01:01:01"));
    QCOMPARE(text(model, 2, RecordListModel::kThread), QString("-2147483648"));
    QCOMPARE(text(model, 2, RecordListModel::kObject), QString("2147483647"));
    QCOMPARE(text(model, 2, RecordListModel::kDescription), QString(255, 'd'));
    QCOMPARE(text(model, 0, RecordListModel::kMessageId), QString("first"));
    // The same answers come through the fast path the view paints with.
    QCOMPARE(model.cellText(2, RecordListModel::kIpAddress), QString("1.2.3.4"));
    QCOMPARE(model.cellText(0, RecordListModel::kFlag), QString());
    // A column number outside the eight gives empty text.
    QCOMPARE(model.cellText(0, 99), QString());

    // Numeric cells align right and centre vertically.
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    QCOMPARE(model.data(model.index(0, RecordListModel::kEvent), Qt::TextAlignmentRole).toInt(),
             right);
    QVERIFY(
        !(model.data(model.index(0, RecordListModel::kDescription), Qt::TextAlignmentRole).toInt() &
          Qt::AlignRight));
  }

  void fullFieldsAndUndecodableBytesNeverBreakARow() {
    pelmora::LogRecord record = MakeRecord(0, 1, 1, 1, "", "", "");
    // The Message ID fills its whole width with no terminator. The expected 20 characters show
    // that reading stops at the field's end instead of running into the next field.
    const std::string fullId(pelmora::LogRecord::kMessageIdWidth, 'M');  // no terminator
    std::copy(fullId.begin(), fullId.end(), record.messageId);
    const std::string badText = "ok \xFF\xC3 end";  // an invalid byte and a cut sequence
    std::copy(badText.begin(), badText.end(), record.description);
    pelmora::LogRecord neighbour = MakeRecord(0, 2, 2, 2, "", "NEXT", "");
    file_->WriteRecords({record, neighbour});
    pelmora::OpenLog log;
    QVERIFY(log.LoadRecords(file_->path().c_str()));
    RecordListModel model;
    model.setSources(&log, &flags_);
    model.setItemCount(log.RecordCount());

    QCOMPARE(text(model, 0, RecordListModel::kMessageId), QString(20, 'M'));
    const QString description = text(model, 0, RecordListModel::kDescription);
    QVERIFY(description.startsWith("ok "));
    QVERIFY(description.endsWith(" end"));
    QVERIFY(description.contains(QChar(QChar::ReplacementCharacter)));
    // The neighbouring record still reads correctly after the full field and the bad bytes.
    QCOMPARE(text(model, 1, RecordListModel::kMessageId), QString("NEXT"));
  }

  void flagImageOnlyForFlaggedRecords() {
    file_->WriteRecords(std::vector<pelmora::LogRecord>(6, MakeRecord()));
    pelmora::OpenLog log;
    QVERIFY(log.LoadRecords(file_->path().c_str()));
    // Records 1 and 4 are flagged, so rows 1 and 4 expect image 1 and the others image 0.
    flags_.Merge({1, 4});
    RecordListModel model;
    model.setSources(&log, &flags_);
    model.setItemCount(log.RecordCount());
    const std::vector<int> expected{0, 1, 0, 0, 1, 0};
    for (int row = 0; row < 6; ++row) {
      QCOMPARE(imageOf(model, row), expected[row]);
      QCOMPARE(model.rowFlagged(row), std::optional<bool>(expected[row] == 1));
    }
    // Only column 0 carries an image.
    QVERIFY(!model.data(model.index(1, RecordListModel::kTime), Qt::DecorationRole).isValid());
  }

  void rowsBeyondTheRecordCountAreBlank() {
    file_->WriteRecords({MakeRecord(5, 11, 12, 13, "1.1.1.1", "m", "d"),
                         MakeRecord(6, 21, 22, 23, "2.2.2.2", "n", "e")});
    pelmora::OpenLog log;
    QVERIFY(log.LoadRecords(file_->path().c_str()));
    // Record 3 is flagged although the file holds only records 0 and 1.
    flags_.Merge({3});
    RecordListModel model;
    model.setSources(&log, &flags_);
    // More rows than records, as after the file shrank under a list that kept its count.
    model.setItemCount(5);
    QCOMPARE(text(model, 1, RecordListModel::kThread), QString("21"));
    for (int row = 2; row < 5; ++row) {
      for (int column = 1; column < 8; ++column) {
        QCOMPARE(text(model, row, column), QString());
      }
      // Rows past the log's records map to no record.
      QVERIFY(!model.recordAt(row).has_value());
    }
    // The image still answers from the index alone.
    QCOMPARE(imageOf(model, 2), 0);
    // Row 3 shows the flag because record 3 is flagged, even though there is no record to show.
    QCOMPARE(imageOf(model, 3), 1);
    // Rows at or beyond the item count answer nothing at all.
    QCOMPARE(model.cellText(5, RecordListModel::kThread), QString());
    QVERIFY(!model.rowFlagged(5).has_value());
    QVERIFY(!model.index(5, 1).isValid());
  }

  // Each record's Thread equals its index, so the Thread text shows which record a row maps to.
  void flaggedOnlyRowsShowTheFlaggedRecords() {
    std::vector<pelmora::LogRecord> records;
    for (int i = 0; i < 30; ++i) {
      records.push_back(MakeRecord(0, i, 0, 0));
    }
    file_->WriteRecords(records);
    pelmora::OpenLog log;
    QVERIFY(log.LoadRecords(file_->path().c_str()));
    flags_.Merge({4, 10, 25});
    RecordListModel model;
    model.setSources(&log, &flags_);
    model.setRowMode(pelmora::RowMode::kFlaggedOnly);
    // In flagged-only mode the caller sets the item count to the number of flags.
    model.setItemCount(flags_.Count());
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(text(model, 0, RecordListModel::kThread), QString("4"));
    QCOMPARE(text(model, 1, RecordListModel::kThread), QString("10"));
    QCOMPARE(text(model, 2, RecordListModel::kThread), QString("25"));
    QCOMPARE(model.recordAt(2), std::optional<uint32_t>(25));
    for (int row = 0; row < 3; ++row) {
      QCOMPARE(imageOf(model, row), 1);
    }

    // After the flags are cleared the rows stay until the count is set again: no text and no
    // image answer.
    flags_.Clear();
    // With no flags left, each row maps to nothing, and the image answers -1 here. Past the log's
    // end in all-records mode it answers 0 instead.
    for (int row = 0; row < 3; ++row) {
      QCOMPARE(text(model, row, RecordListModel::kThread), QString());
      QCOMPARE(imageOf(model, row), -1);
      QVERIFY(!model.recordAt(row).has_value());
    }

    model.setRowMode(pelmora::RowMode::kAllRecords);
    model.setItemCount(log.RecordCount());
    // Back in all-records mode, row 2 is record 2 again.
    QCOMPARE(text(model, 2, RecordListModel::kThread), QString("2"));
  }

  // Setting the count resets the model once. The full 32-bit count is kept, while rowCount is held
  // to INT_MAX because Qt counts rows in an int.
  void itemCountResetsTheModelAndIsClampedForQt() {
    RecordListModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setItemCount(UINT32_MAX);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.itemCount(), UINT32_MAX);
    QCOMPARE(model.rowCount(), INT_MAX);
    // No sources: every cell is empty and nothing crashes.
    QCOMPARE(model.cellText(123, RecordListModel::kDescription), QString());
    // Without sources a row inside the count reads as unflagged, not as unknown.
    QCOMPARE(model.rowFlagged(123), std::optional<bool>(false));
  }

 private:
  // Owned for one test and removed in cleanup.
  std::unique_ptr<TempLogFile> file_;
  pelmora::FlaggedList flags_;
};

// Creates the QApplication that the models' images need.
QTEST_MAIN(RecordListModelTest)
#include "record_list_model_test.moc"
