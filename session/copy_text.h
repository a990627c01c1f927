#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace pelmora {

class LogSet;
class RecordRows;
class RowSelection;

enum class CopyOutcome { kDone, kCancelled, kTooLarge, kOutOfMemory, kBusy };

struct CopyText {
  CopyOutcome outcome = CopyOutcome::kDone;
  std::string text;  // complete only when the outcome is kDone
  // Another program cut the log short while the rows were read: the text ends with the last
  // record the file still held, never with rows that are no longer records.
  bool logCut = false;
};

// Reports the number of selected rows handled so far; returning false cancels.
using CopyProgress = std::function<bool(uint64_t rowsDone)>;

// The header line, then one line per selected row in ascending row order for every row that has a
// record behind it. Stops with kTooLarge before the text would exceed `maxBytes`, so a huge
// selection never takes the memory it would need.
CopyText BuildCopyText(const LogSet& logs, const RecordRows& rows, const RowSelection& selection,
                       uint64_t maxBytes, const CopyProgress& progress);

}  // namespace pelmora
