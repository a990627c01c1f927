#pragma once

namespace pelmora {

// Which records a Top Values table counts.
enum class TopValueRecords { kFlagged, kAll, kSelected };

}  // namespace pelmora
