/*
 * Turns a selection in list positions into per-log record ranges and back again, keyed by log path
 * so that a new layout of the same logs keeps the same records selected. Both directions walk the
 * list's runs with ForEachRun and clip the range lists to each run with Intersect, emitting pieces
 * through AddRun. Focus, anchor and top row travel separately as a path and record through PlaceAt
 * and PositionIn.
 */
#include "session/selection_by_log.h"

#include <algorithm>

#include "session/log_set.h"

namespace pelmora {
namespace {

void AddRun(std::vector<RowRange>& out, uint64_t first, uint64_t last) {
  // A piece starting right after the last one extends it, so runs that meet end up as one range.
  if (!out.empty() && uint64_t{out.back().last} + 1 == first) {
    out.back().last = static_cast<uint32_t>(last);
  } else {
    out.push_back({static_cast<uint32_t>(first), static_cast<uint32_t>(last)});
  }
}

// Calls cut(from, to) for the part of each range of `ranges` (ascending) that lies in
// [first, last], starting at `*next`, which moves past the ranges that end before `last`.
template <typename Cut>
void Intersect(const std::vector<RowRange>& ranges, std::size_t& next, uint64_t first,
               uint64_t last, Cut&& cut) {
  // Ranges ending before `first` are passed for good; ranges reaching past `last` keep `next` on
  // them, so the following run sees them again.
  while (next < ranges.size() && ranges[next].last < first) {
    ++next;
  }
  for (std::size_t at = next; at < ranges.size() && ranges[at].first <= last; ++at) {
    cut(std::max<uint64_t>(ranges[at].first, first), std::min<uint64_t>(ranges[at].last, last));
  }
}

int64_t IndexOf(const std::vector<std::string>& paths, const std::string& path) {
  const auto found = std::find(paths.begin(), paths.end(), path);
  // -1 when the path is not among them.
  return found == paths.end() ? -1 : found - paths.begin();
}

}  // namespace

SelectionByLog::SelectionByLog(const LogSet& logs, const SelectionController& positions,
                               std::optional<uint32_t> topPosition)
    : paths_(logs.Paths()),
      records_(logs.LogCount()),
      focus_(PlaceAt(logs, positions.FocusRow())),
      anchor_(PlaceAt(logs, positions.AnchorRow())),
      top_(topPosition ? PlaceAt(logs, *topPosition) : std::nullopt) {
  const std::vector<RowRange>& selected = positions.Selection().Ranges();
  std::size_t next = 0;
  logs.ForEachRun([&](const LogTimeline::Run& run, uint64_t position) {
    // With a run at position 100, count 5, firstRecord 40 and selected 102..110, the cut is
    // 102..104 and records 42..44 of run.log are kept.
    const uint64_t last = position + run.count - 1;
    Intersect(selected, next, position, last, [&](uint64_t from, uint64_t to) {
      AddRun(records_[run.log], run.firstRecord + (from - position),
             run.firstRecord + (to - position));
    });
    // Returning false stops the walk once every selected range has been passed.
    return next < selected.size();
  });
}

std::optional<SelectionByLog::Place> SelectionByLog::PlaceAt(const LogSet& logs, int64_t position) {
  // A focus or anchor of -1 (none) and values beyond uint32_t have no place.
  if (position < 0 || position > UINT32_MAX) {
    return std::nullopt;
  }
  const std::optional<LogTimeline::Place> place = logs.PlaceOf(static_cast<uint32_t>(position));
  if (!place) {
    return std::nullopt;
  }
  return Place{logs.PathOf(place->log), place->record};
}

int64_t SelectionByLog::PositionIn(const LogSet& logs, const std::optional<Place>& place) {
  // A log no longer present gives -1, so focus, anchor or top is dropped.
  const int64_t log = place ? IndexOf(logs.Paths(), place->path) : -1;
  if (log < 0) {
    return -1;
  }
  const std::optional<uint32_t> position =
      logs.PositionOf(static_cast<uint32_t>(log), place->record);
  return position ? int64_t{*position} : -1;
}

SelectionController SelectionByLog::In(const LogSet& logs) const {
  // Which kept list each log of the new layout takes its records from.
  std::vector<int64_t> keptOf(logs.LogCount(), -1);
  for (std::size_t log = 0; log < keptOf.size(); ++log) {
    // A log new to the layout gets -1: none of its records was selected.
    keptOf[log] = IndexOf(paths_, logs.PathOf(log));
  }
  // A log's runs come in the order of its records, so one cursor a log walks its ranges once.
  std::vector<std::size_t> next(paths_.size(), 0);
  std::vector<RowRange> selected;
  logs.ForEachRun([&](const LogTimeline::Run& run, uint64_t position) {
    // Runs of such logs are skipped but the walk goes on.
    if (keptOf[run.log] < 0) {
      return true;
    }
    const auto kept = static_cast<std::size_t>(keptOf[run.log]);
    const uint64_t lastRecord = run.firstRecord + run.count - 1;
    Intersect(
        records_[kept], next[kept], run.firstRecord, lastRecord, [&](uint64_t from, uint64_t to) {
          // Each record piece goes back to positions by its offset in the run; pieces from
          // different logs that meet in the list merge into one range.
          AddRun(selected, position + (from - run.firstRecord), position + (to - run.firstRecord));
        });
    return true;
  });
  SelectionController selection;
  // Replace also ends any drag and clears its saved selection; focus or anchor may be -1 here.
  selection.Replace(std::move(selected), PositionIn(logs, focus_), PositionIn(logs, anchor_));
  return selection;
}

std::optional<uint32_t> SelectionByLog::TopIn(const LogSet& logs) const {
  const int64_t position = PositionIn(logs, top_);
  // An empty or vanished top gives no row to show.
  if (position < 0) {
    return std::nullopt;
  }
  return static_cast<uint32_t>(position);
}

}  // namespace pelmora
