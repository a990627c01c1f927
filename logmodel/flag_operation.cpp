/*
 * Turns flag steps into flags. Each step's search gives a FlaggedList of matches, which
 * ApplyFlagOperation folds into the running flags by union, subtraction or intersection; Invert
 * instead flips the flags against the record count. ApplyFlagStepsTo works on a copy and assigns
 * it back only after every step has finished. A cancelled search therefore leaves the caller's
 * flags as they were. FlaggedByStepsAmong applies the same steps one record at a time through
 * FlaggedBySteps and RecordMatches, without the log-wide search.
 */
#include "logmodel/flag_operation.h"

#include "logmodel/flag_query.h"
#include "logmodel/message_trace.h"
#include "logmodel/open_log.h"

namespace pelmora {

void ApplyFlagOperation(FlaggedList& flags, FlagOperation operation, const FlaggedList& matches,
                        uint32_t recordCount) {
  switch (operation) {
    case FlagOperation::kFlag:
    // Trace adds its matches just as Flag does; only its search differs.
    case FlagOperation::kTrace:
      flags.MergeList(matches);
      break;
    case FlagOperation::kUnflag:
      flags.Subtract(matches);
      break;
    case FlagOperation::kKeep:
      flags.Intersect(matches);
      break;
    case FlagOperation::kInvert:
      // Invert ignores `matches`; recordCount bounds the records it can newly flag.
      flags.Invert(recordCount);
      break;
  }
}

std::optional<FlaggedList> StepMatches(const OpenLog& log, const FlagStep& step,
                                       const SearchProgress& progress, unsigned threads) {
  // Trace hands the step's text to TraceMessage and does not consult the step's field.
  if (step.operation == FlagOperation::kTrace) {
    return TraceMessage(log, step.text, progress, threads);
  }
  return FlagSearchSet(log, MakeFlagQuery(step.field, step.text, log.Encoding()), progress,
                       threads);
}

std::optional<FlaggedList> ApplyFlagSteps(const OpenLog& log, const std::vector<FlagStep>& steps,
                                          const SearchProgress& progress, unsigned threads) {
  FlaggedList flags;
  if (!ApplyFlagStepsTo(flags, log, steps, progress, threads)) {
    return std::nullopt;
  }
  return flags;
}

bool ApplyFlagStepsTo(FlaggedList& flags, const OpenLog& log, const std::vector<FlagStep>& steps,
                      const SearchProgress& progress, unsigned threads) {
  // The steps work on a copy, so returning false on a cancelled search leaves `flags` untouched.
  FlaggedList result = flags;
  const FlaggedList none;
  for (const FlagStep& step : steps) {
    // Invert runs even on empty flags, since it needs no search: empty flags inverted become every
    // record.
    if (step.operation == FlagOperation::kInvert) {
      ApplyFlagOperation(result, step.operation, none, log.RecordCount());
      continue;
    }
    // Unflag and Keep change nothing without flags: their search is skipped.
    if (result.Empty() && step.operation != FlagOperation::kFlag &&
        step.operation != FlagOperation::kTrace) {
      continue;
    }
    std::optional<FlaggedList> matches = StepMatches(log, step, progress, threads);
    if (!matches) {
      return false;
    }
    ApplyFlagOperation(result, step.operation, *matches, log.RecordCount());
  }
  flags = std::move(result);
  return true;
}

std::vector<uint32_t> FlaggedByStepsAmong(const LogRecord* records, uint32_t count,
                                          const std::vector<FlagStep>& steps,
                                          const TextEncoding& encoding) {
  std::vector<FlagQuery> queries;
  queries.reserve(steps.size());
  for (const FlagStep& step : steps) {
    queries.push_back(MakeFlagQuery(step.field, step.text, encoding));
  }
  std::vector<uint32_t> flagged;
  for (uint32_t i = 0; i < count; ++i) {
    // Each record starts unflagged. Because FlaggedBySteps short-circuits, a step's query runs
    // only when it can change the outcome. Here a Trace step is matched by its own field and text,
    // like any search.
    if (FlaggedBySteps(steps, false, [&](std::size_t step) {
          return RecordMatches(records[i], queries[step]);
        })) {
      flagged.push_back(i);
    }
  }
  return flagged;
}

}  // namespace pelmora
