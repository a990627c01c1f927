#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/selection_controller.h"

namespace pelmora {

class LogSet;

// The selection of a list of several logs held as each log's own records, the focus, the anchor
// and the first row shown as a log's record: what stays when the logs are laid out anew. Reading
// a folder again may slot a log in before others, and every position after it moves; the user's
// records must not. Ranges are cut at the runs of the list, never walked record by record: every
// record of a month of logs selected costs what one range does.
class SelectionByLog {
 public:
  // `positions` is the selection in positions of `logs` (all records, whatever rows are shown);
  // `topPosition` the record at the top of the view, when there is one.
  SelectionByLog(const LogSet& logs, const SelectionController& positions,
                 std::optional<uint32_t> topPosition);

  // The same records as positions of `logs` as they are laid out now; a log no longer among
  // them takes its records with it.
  SelectionController In(const LogSet& logs) const;
  std::optional<uint32_t> TopIn(const LogSet& logs) const;

 private:
  struct Place {
    std::string path;
    uint32_t record = 0;
  };
  static std::optional<Place> PlaceAt(const LogSet& logs, int64_t position);
  static int64_t PositionIn(const LogSet& logs, const std::optional<Place>& place);

  std::vector<std::string> paths_;
  std::vector<std::vector<RowRange>> records_;  // each log's selected records, one list a path
  std::optional<Place> focus_;
  std::optional<Place> anchor_;
  std::optional<Place> top_;
};

}  // namespace pelmora
