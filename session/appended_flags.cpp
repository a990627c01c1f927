#include "session/appended_flags.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "logmodel/flag_search.h"
#include "logmodel/open_log.h"

namespace pelmora {

std::vector<uint32_t> FlagAppendedRecords(const OpenLog& log, const std::vector<FlagRule>& rules,
                                          uint32_t first) {
  std::vector<uint32_t> flagged;
  const uint32_t count = log.RecordCount();
  if (rules.empty() || first >= count || log.Records() == nullptr) {
    return flagged;
  }
  // The same test as the search that made the rule, applied to the new records only.
  for (const FlagRule& rule : rules) {
    const std::optional<std::vector<uint32_t>> found =
        FlagSearch(log.Records() + first, count - first, MakeFlagQuery(rule.field, rule.text));
    if (!found || found->empty()) {
      continue;
    }
    std::vector<uint32_t> merged;
    merged.reserve(flagged.size() + found->size());
    std::set_union(flagged.begin(), flagged.end(), found->begin(), found->end(),
                   std::back_inserter(merged));
    flagged.swap(merged);
  }
  for (uint32_t& index : flagged) {
    index += first;
  }
  return flagged;
}

}  // namespace pelmora
