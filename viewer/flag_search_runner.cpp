/*
 * Runs FlagSearch over the whole log behind a progress gate sized to the record count, handing
 * each tested-count report to the gate and the gate's answer back to the search.
 */
#include "viewer/flag_search_runner.h"

#include "logmodel/open_log.h"
#include "viewer/progress_gate.h"

std::optional<std::vector<uint32_t>> RunFlagSearch(QWidget* parent, const pelmora::OpenLog& log,
                                                   const pelmora::FlagQuery& query,
                                                   std::chrono::milliseconds showProgressAfter) {
  const uint32_t count = log.RecordCount();
  ProgressGate progress(parent, QStringLiteral("Flagging matching records..."), count,
                        showProgressAfter);
  return pelmora::FlagSearch(log, query,
                             [&progress](uint64_t tested) { return progress.update(tested); });
}
