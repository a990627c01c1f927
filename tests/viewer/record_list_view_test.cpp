/*
 * Qt Test checks of RecordListView, driven through a real log file. Before each test, init writes
 * kRecords records to a temporary log and loads it into an OpenLog. It then wires a RecordRows to
 * that log and a FlaggedList, and shows a 500 by 300 view over those rows. The tests send mouse,
 * key and wheel events and scroll-bar actions, then check the view's selection ranges, focus row,
 * top row, emitted signals, painted pixels and the log's cache-load counter. Changes to the row
 * count go through setRowCount, and cleanup tears everything down in reverse order.
 */
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <vector>

#include "logmodel/flagged_list.h"
#include "logmodel/log_file_support.h"
#include "logmodel/open_log.h"
#include "session/list_columns.h"
#include "session/record_rows.h"
#include "viewer/column_header_controller.h"
#include "viewer/record_list_view.h"

using pelmora::RowRange;
using pelmora::test::MakeRecord;
using pelmora::test::TempLogFile;
using Ranges = std::vector<RowRange>;

namespace pelmora {
// Readable failure messages for QCOMPARE on ranges (found by argument-dependent lookup).
char* toString(const std::vector<RowRange>& ranges) {
  // Builds text such as "{ [2, 3] [9, 9] }". qstrdup hands QTest a new[]-allocated copy, which
  // QTest frees after printing it.
  QByteArray text = "{";
  for (const RowRange& r : ranges) {
    text += " [" + QByteArray::number(r.first) + ", " + QByteArray::number(r.last) + "]";
  }
  return qstrdup(text + " }");
}
}  // namespace pelmora

namespace {

// Walks the selection by starting nextSelectedRow at -1 and stopping at the first negative result.
// For the ranges {2, 3} and {9, 9} this yields 2, 3, 9.
std::vector<int64_t> selectedRows(const RecordListView& view) {
  std::vector<int64_t> rows;
  for (int64_t row = view.nextSelectedRow(-1); row >= 0; row = view.nextSelectedRow(row)) {
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

class RecordListViewTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before every test slot. The file is written before LoadRecords reads it, and
  // RecordRows gets its sources before its row count.
  void init() {
    file_ = std::make_unique<TempLogFile>();
    std::vector<pelmora::LogRecord> records;
    for (int i = 0; i < kRecords; ++i) {
      records.push_back(MakeRecord(i, i, 100 + i, 135, "10.0.0.1", "id", "row text"));
    }
    file_->WriteRecords(records);
    log_ = std::make_unique<pelmora::OpenLog>();
    QVERIFY(log_->LoadRecords(file_->path().c_str()));
    flags_ = std::make_unique<pelmora::FlaggedList>();
    rows_ = std::make_unique<pelmora::RecordRows>();
    rows_->SetSources(log_.get(), flags_.get());
    rows_->SetRowCount(log_->RecordCount());
    view_ = std::make_unique<RecordListView>();
    // At this size the header (column 7 alone is at least 1000 pixels) needs horizontal scrolling,
    // and only a fraction of the 1000 rows fit.
    view_->resize(500, 300);
    view_->setRows(rows_.get());
    view_->show();
    // Row geometry and painting are only meaningful once the window is exposed and sized.
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
  }

  // The view holds a raw pointer to rows_, and rows_ holds raw pointers to log_ and flags_. Each
  // is therefore destroyed before what it points to.
  void cleanup() {
    view_.reset();
    rows_.reset();
    flags_.reset();
    log_.reset();
    file_.reset();
  }

  void headerHasTheColumnsAndScrollsWithTheList() {
    QHeaderView* header = view_->header();
    QCOMPARE(header->count(), 9);
    QVERIFY(header->isSectionHidden(int(pelmora::ListColumn::kLog)));  // one log: no Log column
    QCOMPARE(header->sectionSize(0), 20);
    QCOMPARE(header->sectionSize(7), view_->columns()->layout().widths[7]);  // from the font
    QVERIFY(header->sectionSize(7) >= 1000);
    QVERIFY(!header->sectionsMovable());
    QVERIFY(header->isVisible());
    QVERIFY(header->geometry().bottom() < view_->viewport()->geometry().top());
    QCOMPARE(view_->columnAt(25), 1);  // the Time column starts at 20

    // One pixel past the end of the Time column. With a 20-pixel flag column and a 70-pixel Time
    // column, this is 91, which is the first pixel of column 2.
    const int pastTime = header->sectionSize(0) + header->sectionSize(1) + 1;
    view_->horizontalScrollBar()->setValue(pastTime);
    QCOMPARE(header->offset(), pastTime);
    QCOMPARE(view_->columnAt(0), 2);  // scrolled past the Time column: Thread is first
  }

  // Each painted row costs one address computation in the one-record cache, however many of its
  // cells are drawn.
  void paintingHitsTheCacheOncePerRow() {
    // In this range the scroll bar counts rows, so a value of 40 puts row 40 at the top, as
    // checked below.
    view_->verticalScrollBar()->setValue(40);
    // Every row with a pixel in the viewport, the partly shown bottom row included.
    std::vector<int64_t> shown;
    // Scanning every pixel row collects each distinct row in order, including a bottom row shown
    // only in part.
    for (int y = 0; y < view_->viewport()->height(); ++y) {
      const int64_t row = view_->rowAt(y);
      if (row >= 0 && (shown.empty() || shown.back() != row)) {
        shown.push_back(row);
      }
    }
    QVERIFY(shown.size() > 5);
    QCOMPARE(shown.front(), int64_t{40});
    // Grabbing forces a full paint. The counter must grow by exactly the number of rows found
    // above, not by rows times cells.
    const uint64_t before = log_->CacheLoads();
    view_->viewport()->grab();
    QCOMPARE(log_->CacheLoads() - before, uint64_t{shown.size()});
  }

  void selectAndFocusKeepsOtherRowsAndIteratesAscending() {
    // Each call adds its row without clearing the others, and the focus follows the last call.
    // Adjacent rows 2 and 3 merge into one range.
    for (uint32_t row : {9u, 2u, 5u, 3u}) {
      view_->selectAndFocusRow(row);
    }
    QCOMPARE(view_->focusRow(), int64_t{3});
    QCOMPARE(selectedRows(*view_), (std::vector<int64_t>{2, 3, 5, 9}));
    QCOMPARE(view_->selectedRanges(), (Ranges{{2, 3}, {5, 5}, {9, 9}}));
    // kRecords is one past the last row (0 to 999).
    view_->selectAndFocusRow(kRecords);  // beyond the rows: ignored
    QCOMPARE(view_->selectedRowCount(), uint64_t{4});
    view_->deselectAll();
    QCOMPARE(view_->nextSelectedRow(-1), int64_t{-1});
    // Clearing the selection leaves the focus where it was.
    QCOMPARE(view_->focusRow(), int64_t{3});
  }

  void mouseSelection() {
    auto click = [this](int row, Qt::KeyboardModifiers modifiers = {}) {
      QTest::mouseClick(view_->viewport(), Qt::LeftButton, modifiers, rowPoint(row));
    };
    click(2);
    QCOMPARE(view_->selectedRanges(), (Ranges{{2, 2}}));
    click(5, Qt::ControlModifier);
    QCOMPARE(view_->selectedRanges(), (Ranges{{2, 2}, {5, 5}}));
    // The Ctrl-click on 5 moved the anchor there, so Shift runs 5 to 8.
    click(8, Qt::ShiftModifier);  // from the anchor (5), replacing the rest
    QCOMPARE(view_->selectedRanges(), (Ranges{{5, 8}}));
    QCOMPARE(view_->focusRow(), int64_t{8});
    click(6, Qt::ControlModifier);  // splits the range
    QCOMPARE(view_->selectedRanges(), (Ranges{{5, 5}, {7, 8}}));
    // The Ctrl-click on 6 made 6 the anchor. Adding 2 to 6 onto {5, 5} and {7, 8} fills every gap,
    // giving {2, 8}.
    click(2, Qt::ControlModifier | Qt::ShiftModifier);  // adds anchor (6) .. 2, merging
    QCOMPARE(view_->selectedRanges(), (Ranges{{2, 8}}));
    click(4);
    QCOMPARE(view_->selectedRanges(), (Ranges{{4, 4}}));
    click(1, Qt::ShiftModifier);  // upwards from the anchor
    QCOMPARE(view_->selectedRanges(), (Ranges{{1, 4}}));
    QCOMPARE(selectedRows(*view_), (std::vector<int64_t>{1, 2, 3, 4}));
  }

  void clickBelowTheRowsDeselects() {
    setRowCount(3);
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, rowPoint(1));
    QCOMPARE(view_->selectedRowCount(), uint64_t{1});
    // With three rows, the rectangle for row 5 lies in the empty space below the last row.
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, rowPoint(5));
    QCOMPARE(view_->selectedRowCount(), uint64_t{0});
  }

  void dragExtendsTheRangeBothWays() {
    QWidget* viewport = view_->viewport();
    // The press sets the anchor at 3. Later moves stretch the range from there, so moving to 1
    // gives {1, 3}, not {1, 6}.
    QTest::mousePress(viewport, Qt::LeftButton, {}, rowPoint(3));
    moveWithLeftButton(rowPoint(6));
    QCOMPARE(view_->selectedRanges(), (Ranges{{3, 6}}));
    moveWithLeftButton(rowPoint(1));
    QCOMPARE(view_->selectedRanges(), (Ranges{{1, 3}}));
    QCOMPARE(view_->focusRow(), int64_t{1});
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, rowPoint(1));
    // Control-drag adds to the selection made before.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::ControlModifier, rowPoint(8));
    moveWithLeftButton(rowPoint(10), Qt::ControlModifier);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ControlModifier, rowPoint(10));
    QCOMPARE(view_->selectedRanges(), (Ranges{{1, 3}, {8, 10}}));
    // Dragging below the viewport scrolls and keeps extending.
    QTest::mousePress(viewport, Qt::LeftButton, {}, rowPoint(0));
    // Ten pixels below the viewport. The view scrolls down and keeps the range's end on the focus
    // row, beyond the first page.
    moveWithLeftButton(QPoint(50, viewport->height() + 10));
    QVERIFY(view_->topRow() > 0);
    QCOMPARE(int64_t(view_->selectedRanges().back().last), view_->focusRow());
    QVERIFY(view_->focusRow() >= int64_t{view_->fullyVisibleRowCount()});
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(50, viewport->height() + 10));
  }

  void keyboardSelection() {
    // Key events reach the view only while it has focus.
    view_->setFocus();
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, rowPoint(3));
    QTest::keyClick(view_.get(), Qt::Key_Down);
    QCOMPARE(view_->selectedRanges(), (Ranges{{4, 4}}));
    QTest::keyClick(view_.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view_.get(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(view_->selectedRanges(), (Ranges{{4, 6}}));
    QTest::keyClick(view_.get(), Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(view_->selectedRanges(), (Ranges{{4, 5}}));
    QCOMPARE(view_->focusRow(), int64_t{5});
    // Control moves only the focus; Control+Space toggles the focused row.
    QTest::keyClick(view_.get(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(view_.get(), Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(view_->focusRow(), int64_t{7});
    QCOMPARE(view_->selectedRanges(), (Ranges{{4, 5}}));
    QTest::keyClick(view_.get(), Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(view_->selectedRanges(), (Ranges{{4, 5}, {7, 7}}));
    QTest::keyClick(view_.get(), Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(view_.get(), Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(view_->selectedRanges(), (Ranges{{4, 7}}));

    // End selects only the last row and scrolls it fully into view. Shift+Home then extends from
    // that anchor up to row 0, selecting all 1000 rows and scrolling to the top.
    QTest::keyClick(view_.get(), Qt::Key_End);
    QCOMPARE(view_->selectedRanges(), (Ranges{{kRecords - 1, kRecords - 1}}));
    QVERIFY(rowFullyVisible(kRecords - 1));
    QTest::keyClick(view_.get(), Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(view_->selectedRowCount(), uint64_t{kRecords});
    QCOMPARE(view_->topRow(), 0u);

    // Page Down goes to the bottom of the page first, then a page further.
    QTest::keyClick(view_.get(), Qt::Key_Home);
    // With room for 12 whole rows, the first Page Down lands on row 11 without scrolling. The
    // second lands on 22 and scrolls until 22 is whole. Page Up then moves the focus to the new
    // top row.
    const uint32_t page = view_->fullyVisibleRowCount();
    QTest::keyClick(view_.get(), Qt::Key_PageDown);
    QCOMPARE(view_->focusRow(), int64_t{page - 1});
    QCOMPARE(view_->topRow(), 0u);
    QTest::keyClick(view_.get(), Qt::Key_PageDown);
    QCOMPARE(view_->focusRow(), int64_t{2 * (page - 1)});
    QVERIFY(rowFullyVisible(2 * (page - 1)));
    QTest::keyClick(view_.get(), Qt::Key_PageUp);
    QCOMPARE(view_->focusRow(), int64_t{view_->topRow()});
    QCOMPARE(view_->selectedRowCount(), uint64_t{1});

    QTest::keyClick(view_.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(view_->selectedRanges(), (Ranges{{0, kRecords - 1}}));
  }

  void typingHandsTheCharacterOnAndKeepsThePlace() {
    view_->setFocus();
    // Row 500 is scrolled into view so that a nonzero top row can be shown to stay put.
    view_->selectAndFocusRow(500);
    view_->ensureRowVisible(500);
    const uint32_t top = view_->topRow();
    QVERIFY(top > 0);
    QSignalSpy typed(view_.get(), &RecordListView::searchTyped);
    // A plain letter is passed on through searchTyped. The focus, selection and scroll position
    // are all left alone.
    QTest::keyClick(view_.get(), Qt::Key_K, Qt::NoModifier);
    QCOMPARE(typed.count(), 1);
    QCOMPARE(typed.at(0).at(0).toString(), QString("k"));
    QCOMPARE(view_->focusRow(), int64_t{500});
    QCOMPARE(view_->selectedRanges(), (Ranges{{500, 500}}));
    QCOMPARE(view_->topRow(), top);
    // A shortcut is not typing.
    QTest::keyClick(view_.get(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(typed.count(), 1);
  }

  void doubleClickReportsTheCell() {
    // The extra 200 pixels give empty space right of the last column, used for the third
    // double-click.
    view_->resize(view_->header()->length() + 200, 300);  // wider than all the columns
    QSignalSpy spy(view_.get(), &RecordListView::cellDoubleClicked);
    const int timeX = view_->header()->sectionViewportPosition(1) + 10;
    const int eventX = view_->header()->sectionViewportPosition(4) + 10;
    QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, QPoint(timeX, rowPoint(1).y()));
    QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, QPoint(eventX, rowPoint(2).y()));
    QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {},
                       QPoint(view_->header()->length() + 100, rowPoint(2).y()));
    QCOMPARE(rows_->CellText(2, 4), std::string("135"));  // what the window copies into the search
    // After shrinking to two rows, row 5 is below the last row, so the fourth click reports row
    // -1.
    setRowCount(2);
    QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, QPoint(eventX, rowPoint(5).y()));
    QCOMPARE(spy.count(), 4);
    // Pairs each emission's row argument with its column argument.
    auto report = [&spy](int i) {
      return std::make_pair(spy.at(i).at(0).value<int64_t>(), spy.at(i).at(1).toInt());
    };
    QCOMPARE(report(0), std::make_pair(int64_t{1}, 1));  // the Time column is still reported
    QCOMPARE(report(1), std::make_pair(int64_t{2}, 4));
    QCOMPARE(report(2), std::make_pair(int64_t{2}, -1));  // right of the last column
    QCOMPARE(report(3), std::make_pair(int64_t{-1}, 4));  // below the last row
  }

  void ensureVisibleIsFull() {
    const uint32_t page = view_->fullyVisibleRowCount();
    view_->ensureRowVisible(700);
    QVERIFY(rowFullyVisible(700));
    // With 12 whole rows on a page, the top becomes 689, so row 700 is the last fully visible row.
    QCOMPARE(view_->topRow(), 700 - page + 1);  // the least scrolling that shows it whole
    // A row above the page becomes the top row.
    view_->ensureRowVisible(650);
    QCOMPARE(view_->topRow(), 650u);
    view_->ensureRowVisible(651);  // already visible: no scrolling
    QCOMPARE(view_->topRow(), 650u);
  }

  // A 100 GiB sparse log: 344 M rows. The last row can be reached and shown whole, and painting
  // there reads only the rows shown.
  void ensureVisibleAtTheLastRowOfAHugeLog() {
    // The file is created empty, then extended to 100 GiB, and LoadRecords derives the record
    // count from that size.
    TempLogFile huge("huge.pmlog");
    huge.WriteBytes({});
    huge.Resize(uint64_t{100} << 30);
    pelmora::OpenLog log;
    QVERIFY(log.LoadRecords(huge.path().c_str()));
    const uint32_t count = log.RecordCount();
    QCOMPARE(count, 344'148'020u);
    // The view now reads the local log. The sources are pointed back at log_ and the count reset
    // before this function ends, because the local log is destroyed then.
    rows_->SetSources(&log, flags_.get());
    setRowCount(count);
    view_->selectAndFocusRow(count - 1);
    view_->ensureRowVisible(count - 1);
    QVERIFY(rowFullyVisible(count - 1));
    // The top row is the last one that still shows the final row whole, and the scroll bar sits at
    // its maximum.
    QCOMPARE(view_->topRow(), count - view_->fullyVisibleRowCount());
    QCOMPARE(view_->verticalScrollBar()->value(), view_->verticalScrollBar()->maximum());
    QCOMPARE(view_->nextSelectedRow(-1), int64_t{count - 1});
    const uint64_t before = log.CacheLoads();
    view_->viewport()->grab();
    // Painting near the end loads at most the whole rows plus one partial row, however far down
    // they are.
    QVERIFY(log.CacheLoads() - before <= view_->fullyVisibleRowCount() + 1);
    QCOMPARE(rows_->CellText(count - 1, int(pelmora::ListColumn::kTime)).size(), std::size_t{8});
    view_->ensureRowVisible(0);
    QCOMPARE(view_->verticalScrollBar()->value(), 0);
    rows_->SetSources(log_.get(), flags_.get());
    setRowCount(0);
  }

  // Beyond the int range the scroll bar is scaled, yet both ends are exact and steps are rows.
  void scaledScrollBarAtFourBillionRows() {
    // With no sources, only the row count matters, and UINT32_MAX rows exceed the scroll bar's int
    // range.
    rows_->SetSources(nullptr, nullptr);
    setRowCount(UINT32_MAX);
    QScrollBar* bar = view_->verticalScrollBar();
    // Rows run from 0 to UINT32_MAX - 1, so this is the largest top row that still shows the last
    // row whole.
    const uint32_t maxTop = UINT32_MAX - view_->fullyVisibleRowCount();
    view_->ensureRowVisible(UINT32_MAX - 1);
    QVERIFY(rowFullyVisible(UINT32_MAX - 1));
    QCOMPARE(view_->topRow(), maxTop);
    QCOMPARE(bar->value(), bar->maximum());
    // Even on the scaled bar, a single step moves exactly one row each way.
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(view_->topRow(), maxTop - 1);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(view_->topRow(), maxTop);
    bar->setValue(bar->maximum() / 2);  // as a drag of the thumb does
    // A value in the middle of the scaled bar maps to within 8 rows of the middle top row.
    QVERIFY(view_->topRow() > maxTop / 2 - 8 && view_->topRow() < maxTop / 2 + 8);
    bar->setValue(0);
    QCOMPARE(view_->topRow(), 0u);
    bar->setValue(bar->maximum());
    QCOMPARE(view_->topRow(), maxTop);
    QTest::keyClick(view_.get(), Qt::Key_End);
    QCOMPARE(view_->focusRow(), int64_t{UINT32_MAX - 1});
    // Row rectangles and rowAt must map back to each other even at row numbers this large.
    QCOMPARE(view_->rowAt(view_->visualRowRect(UINT32_MAX - 1).center().y()),
             int64_t{UINT32_MAX - 1});
  }

  void paintedFlagOnlyOnFlaggedRows() {
    // Rows 1 and 3 are flagged. repaintRows makes the view draw the new flags.
    flags_->Merge({1, 3});
    view_->repaintRows();
    const QImage shot = view_->viewport()->grab().toImage();
    auto blueInFlagCell = [&](uint32_t row) {
      // Clips each row's rectangle to the 20-pixel flag column at the left.
      const QRect cell = view_->visualRowRect(row).intersected(QRect(0, 0, 20, 10000));
      int blue = 0;
      for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
          const QColor c = shot.pixelColor(x, y);
          // Counts strongly blue pixels: blue above 200, red and green below 80.
          blue += (c.blue() > 200 && c.red() < 80 && c.green() < 80) ? 1 : 0;
        }
      }
      return blue;
    };
    QVERIFY(blueInFlagCell(1) > 0);
    QVERIFY(blueInFlagCell(3) > 0);
    QCOMPARE(blueInFlagCell(0), 0);
    QCOMPARE(blueInFlagCell(2), 0);
  }

  void wheelScrollsByLines() {
    const QPoint at(50, 50);
    // An angle delta of -120 is one downward notch, which scrolls wheelScrollLines rows.
    QWheelEvent notch(at, view_->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view_->viewport(), &notch);
    QCOMPARE(view_->topRow(), uint32_t(QApplication::wheelScrollLines()));
    // Half notches (touchpads) add up to a whole one.
    QWheelEvent half(at, view_->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 60), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    // The first +60 moves nothing. The second completes a notch up and returns the top to 0.
    QApplication::sendEvent(view_->viewport(), &half);
    QCOMPARE(view_->topRow(), uint32_t(QApplication::wheelScrollLines()));
    QApplication::sendEvent(view_->viewport(), &half);
    QCOMPARE(view_->topRow(), 0u);
  }

  // With "show selection always", a selected row keeps its highlight when the list has no focus.
  void selectionShowsWithoutFocus() {
    view_->clearFocus();
    QVERIFY(!view_->hasFocus());
    view_->selectAndFocusRow(1);
    const QImage shot = view_->viewport()->grab().toImage();
    const QRect row = view_->visualRowRect(1);
    const QColor shown = shot.pixelColor(10, row.center().y());  // flag column, no image there
    const QColor unselected = shot.pixelColor(10, view_->visualRowRect(3).center().y());
    // With the view unfocused, the selected row is drawn in the inactive Highlight color.
    QCOMPARE(shown, view_->palette().color(QPalette::Inactive, QPalette::Highlight));
    QVERIFY(shown != unselected);
  }

 private:
  // Gives rows 0 to 999. The tests use values near 1000 (700, 500, kRecords - 1) that rely on this
  // size.
  static constexpr int kRecords = 1000;

  // The horizontal centre of the vertical span of a row, 50 pixels in, within the flag and Time
  // columns.
  QPoint rowPoint(int row) const {
    return QPoint(50, view_->visualRowRect(static_cast<uint32_t>(row)).center().y());
  }

  // True only when both the top and bottom pixels of the row lie inside the viewport.
  bool rowFullyVisible(uint32_t row) const {
    const QRect rect = view_->visualRowRect(row);
    return rect.top() >= 0 && rect.bottom() < view_->viewport()->height();
  }

  // The move carries LeftButton in its buttons, so the view treats it as a drag. QTest::mouseMove
  // does not set that state.
  void moveWithLeftButton(QPoint position, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* viewport = view_->viewport();
    QMouseEvent move(QEvent::MouseMove, position, viewport->mapToGlobal(position), Qt::NoButton,
                     Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &move);
  }

  std::unique_ptr<TempLogFile> file_;
  std::unique_ptr<pelmora::OpenLog> log_;
  std::unique_ptr<pelmora::FlaggedList> flags_;
  // The row count changes as the session changes it: the source first, then the view follows.
  void setRowCount(uint32_t count) {
    rows_->SetRowCount(count);
    view_->rowsChanged();
  }

  std::unique_ptr<pelmora::RecordRows> rows_;
  std::unique_ptr<RecordListView> view_;
};

// QTEST_MAIN creates the QApplication and runs the slots. The moc include supplies the Q_OBJECT
// code for a class defined in this .cpp.
QTEST_MAIN(RecordListViewTest)
#include "record_list_view_test.moc"
