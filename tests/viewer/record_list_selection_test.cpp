#include <QTest>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "viewer/list_navigation.h"
#include "viewer/row_selection.h"
#include "viewer/scroll_mapping.h"

namespace {

using Ranges = std::vector<RowRange>;

// The selection's rows, walked through nextAfter from the start.
std::vector<uint32_t> walk(const RowSelection& selection) {
  std::vector<uint32_t> rows;
  for (int64_t row = selection.nextAfter(-1); row >= 0; row = selection.nextAfter(row)) {
    rows.push_back(static_cast<uint32_t>(row));
  }
  return rows;
}

// The ranges must be sorted, disjoint and never adjacent (adjacent ones are merged).
bool wellFormed(const Ranges& ranges) {
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (ranges[i].first > ranges[i].last) {
      return false;
    }
    if (i > 0 && uint64_t{ranges[i - 1].last} + 1 >= ranges[i].first) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Readable failure messages for QCOMPARE on ranges (found by argument-dependent lookup).
char* toString(const Ranges& ranges) {
  QByteArray text = "{";
  for (const RowRange& r : ranges) {
    text += " [" + QByteArray::number(r.first) + ", " + QByteArray::number(r.last) + "]";
  }
  return qstrdup(text + " }");
}

class RecordListSelectionTest : public QObject {
  Q_OBJECT

 private slots:
  void addMergesOverlappingAndAdjacentRanges() {
    RowSelection s;
    s.add(10, 12);
    s.add(20, 22);
    QCOMPARE(s.ranges(), (Ranges{{10, 12}, {20, 22}}));
    s.add(13, 13);  // touches the first range: merged, not a new entry
    QCOMPARE(s.ranges(), (Ranges{{10, 13}, {20, 22}}));
    s.add(19, 19);  // touches the second from below
    QCOMPARE(s.ranges(), (Ranges{{10, 13}, {19, 22}}));
    s.add(16, 5);  // reversed bounds, overlaps the first
    QCOMPARE(s.ranges(), (Ranges{{5, 16}, {19, 22}}));
    s.add(17, 18);  // bridges the gap: one range
    QCOMPARE(s.ranges(), (Ranges{{5, 22}}));
    s.add(0, 100);  // swallows everything
    QCOMPARE(s.ranges(), (Ranges{{0, 100}}));
    QCOMPARE(s.rowCount(), uint64_t{101});
  }

  void addSpanningSeveralRangesKeepsOthers() {
    RowSelection s;
    for (uint32_t r : {1u, 5u, 9u, 13u, 17u}) {
      s.add(r, r);
    }
    s.add(6, 12);
    QCOMPARE(s.ranges(), (Ranges{{1, 1}, {5, 13}, {17, 17}}));
  }

  void removeSplitsAndTrims() {
    RowSelection s;
    s.add(0, 9);
    s.remove(4, 5);  // split in two
    QCOMPARE(s.ranges(), (Ranges{{0, 3}, {6, 9}}));
    s.remove(0, 0);  // trim the front
    QCOMPARE(s.ranges(), (Ranges{{1, 3}, {6, 9}}));
    s.remove(9, 20);  // trim the back, beyond the end
    QCOMPARE(s.ranges(), (Ranges{{1, 3}, {6, 8}}));
    s.remove(3, 6);  // trims both ranges at once
    QCOMPARE(s.ranges(), (Ranges{{1, 2}, {7, 8}}));
    s.remove(4, 5);  // nothing there
    QCOMPARE(s.ranges(), (Ranges{{1, 2}, {7, 8}}));
    s.remove(0, 100);
    QVERIFY(s.empty());
  }

  void toggleSplitsAndRejoins() {
    RowSelection s;
    s.add(3, 7);
    s.toggle(5);
    QCOMPARE(s.ranges(), (Ranges{{3, 4}, {6, 7}}));
    QVERIFY(!s.contains(5));
    s.toggle(5);
    QCOMPARE(s.ranges(), (Ranges{{3, 7}}));
    s.toggle(3);
    s.toggle(7);
    QCOMPARE(s.ranges(), (Ranges{{4, 6}}));
  }

  void extremesOfTheRowRange() {
    RowSelection s;
    s.add(UINT32_MAX, UINT32_MAX);
    s.add(0, 0);
    QCOMPARE(s.ranges(), (Ranges{{0, 0}, {UINT32_MAX, UINT32_MAX}}));
    s.add(UINT32_MAX - 1, UINT32_MAX - 1);  // adjacent to the very last row
    QCOMPARE(s.ranges(), (Ranges{{0, 0}, {UINT32_MAX - 1, UINT32_MAX}}));
    QCOMPARE(s.nextAfter(0), int64_t{UINT32_MAX - 1});
    QCOMPARE(s.nextAfter(UINT32_MAX - 1), int64_t{UINT32_MAX});
    QCOMPARE(s.nextAfter(UINT32_MAX), int64_t{-1});
    s.assign(0, UINT32_MAX);
    QCOMPARE(s.rowCount(), uint64_t{UINT32_MAX} + 1);
    s.remove(1, UINT32_MAX - 1);
    QCOMPARE(s.ranges(), (Ranges{{0, 0}, {UINT32_MAX, UINT32_MAX}}));
  }

  void nextAfterWalksAscendingWhateverTheInsertionOrder() {
    RowSelection s;
    s.add(40, 42);
    s.add(7, 7);
    s.add(2, 3);
    s.toggle(41);
    QCOMPARE(walk(s), (std::vector<uint32_t>{2, 3, 7, 40, 42}));
    QCOMPARE(s.nextAfter(-5), int64_t{2});  // any start before the first row
    QCOMPARE(s.nextAfter(4), int64_t{7});
    QCOMPARE(s.nextAfter(40), int64_t{42});
    QCOMPARE(RowSelection{}.nextAfter(-1), int64_t{-1});
  }

  // Random operations against a plain set of rows: the ranges stay well formed and always hold
  // exactly the rows the set holds.
  void randomOperationsMatchARowSet() {
    std::mt19937 random(12345);
    for (int round = 0; round < 200; ++round) {
      RowSelection s;
      std::set<uint32_t> expected;
      for (int step = 0; step < 60; ++step) {
        const uint32_t a = random() % 64;
        const uint32_t b = random() % 64;
        const uint32_t lo = std::min(a, b);
        const uint32_t hi = std::max(a, b);
        switch (random() % 4) {
          case 0:
            s.add(a, b);
            for (uint32_t r = lo; r <= hi; ++r)
              expected.insert(r);
            break;
          case 1:
            s.remove(a, b);
            for (uint32_t r = lo; r <= hi; ++r)
              expected.erase(r);
            break;
          case 2:
            s.toggle(a);
            if (!expected.erase(a))
              expected.insert(a);
            break;
          default:
            if (random() % 8 == 0) {
              s.assign(a, b);
              expected.clear();
              for (uint32_t r = lo; r <= hi; ++r)
                expected.insert(r);
            }
            break;
        }
        QVERIFY(wellFormed(s.ranges()));
        QCOMPARE(walk(s), std::vector<uint32_t>(expected.begin(), expected.end()));
        QCOMPARE(s.rowCount(), uint64_t{expected.size()});
        const uint32_t probe = random() % 66;
        QCOMPARE(s.contains(probe), expected.count(probe) == 1);
      }
    }
  }

  void navigationKeysMoveTheFocusAsDesktopListsDo() {
    using Target = std::optional<uint32_t>;
    // 100 rows, rows 10..19 shown (a page of 10), focus at 12.
    QCOMPARE(NavigationTarget(Qt::Key_Up, 12, 10, 10, 100), Target(11));
    QCOMPARE(NavigationTarget(Qt::Key_Down, 12, 10, 10, 100), Target(13));
    QCOMPARE(NavigationTarget(Qt::Key_Up, 0, 0, 10, 100), Target(0));
    QCOMPARE(NavigationTarget(Qt::Key_Down, 99, 90, 10, 100), Target(99));
    QCOMPARE(NavigationTarget(Qt::Key_Home, 12, 10, 10, 100), Target(0));
    QCOMPARE(NavigationTarget(Qt::Key_End, 12, 10, 10, 100), Target(99));
    // Page Down: to the bottom of the page, then a page (less one row) further.
    QCOMPARE(NavigationTarget(Qt::Key_PageDown, 12, 10, 10, 100), Target(19));
    QCOMPARE(NavigationTarget(Qt::Key_PageDown, 19, 10, 10, 100), Target(28));
    QCOMPARE(NavigationTarget(Qt::Key_PageDown, 95, 90, 10, 100), Target(99));
    QCOMPARE(NavigationTarget(Qt::Key_PageUp, 12, 10, 10, 100), Target(10));
    QCOMPARE(NavigationTarget(Qt::Key_PageUp, 10, 10, 10, 100), Target(1));
    QCOMPARE(NavigationTarget(Qt::Key_PageUp, 3, 0, 10, 100), Target(0));
    // No focus yet: the arrows start at row 0, Page Down at the bottom of the page.
    QCOMPARE(NavigationTarget(Qt::Key_Down, -1, 0, 10, 100), Target(0));
    QCOMPARE(NavigationTarget(Qt::Key_PageDown, -1, 0, 10, 100), Target(9));
    // A page of one row still moves; no rows or another key: nothing.
    QCOMPARE(NavigationTarget(Qt::Key_PageDown, 5, 5, 1, 100), Target(6));
    QCOMPARE(NavigationTarget(Qt::Key_Down, -1, 0, 10, 0), Target());
    QCOMPARE(NavigationTarget(Qt::Key_A, 5, 0, 10, 100), Target());
    QCOMPARE(NavigationTarget(Qt::Key_End, 0, 0, 10, UINT32_MAX), Target(UINT32_MAX - 1));
  }

  void scrollMappingIsTheIdentityUpToTheUnitLimit() {
    ScrollMapping m;
    m.setMaxTopRow(344'148'020);
    QVERIFY(!m.scaled());
    QCOMPARE(m.maximum(), 344'148'020);
    QCOMPARE(m.valueForRow(1234), 1234);
    QCOMPARE(m.rowForValue(1234), 1234u);
    QCOMPARE(m.pageStep(30), 30);
    QCOMPARE(m.valueForRow(400'000'000), 344'148'020);  // held to the last top row
  }

  void scaledMappingIsExactAtBothEndsAndMonotonic() {
    ScrollMapping m;
    m.setMaxTopRow(UINT32_MAX - 20);
    QVERIFY(m.scaled());
    QCOMPARE(m.maximum(), int(ScrollMapping::kMaxUnits));
    QCOMPARE(m.valueForRow(0), 0);
    QCOMPARE(m.rowForValue(0), 0u);
    QCOMPARE(m.valueForRow(UINT32_MAX - 20), m.maximum());
    QCOMPARE(m.rowForValue(m.maximum()), UINT32_MAX - 20);
    QCOMPARE(m.rowForValue(m.maximum() + 5), UINT32_MAX - 20);
    QCOMPARE(m.rowForValue(-3), 0u);
    QVERIFY(m.pageStep(30) >= 1);
    // A value maps to a row that maps back to the same value, and rows grow with values.
    uint32_t previous = 0;
    for (int value : {1, 2, 1000, 1 << 20, (1 << 29) + 7, int(ScrollMapping::kMaxUnits) - 1}) {
      const uint32_t row = m.rowForValue(value);
      QVERIFY(row >= previous);
      QCOMPARE(m.valueForRow(row), value);
      previous = row;
    }
  }
};

QTEST_APPLESS_MAIN(RecordListSelectionTest)
#include "record_list_selection_test.moc"
