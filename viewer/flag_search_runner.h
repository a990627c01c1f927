#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "logmodel/flag_search.h"

class QWidget;
namespace pelmora {
class OpenLog;
}

// Tests every record of the open log against `query`. A search still running after
// `showProgressAfter` shows a progress dialog over `parent`; its Cancel gives std::nullopt.
std::optional<std::vector<uint32_t>> RunFlagSearch(QWidget* parent, const pelmora::OpenLog& log,
                                                   const pelmora::FlagQuery& query,
                                                   std::chrono::milliseconds showProgressAfter);
