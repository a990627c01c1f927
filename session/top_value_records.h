#pragma once

#include <array>
#include <string_view>

namespace pelmora {

// Which records a Top Values table counts, in the order of the dialog's box.
enum class TopValueRecords { kFlagged, kAll, kSelected };

inline constexpr std::array<std::string_view, 3> kTopValueRecordLabels = {
    "Flagged records", "All records", "Selected rows"};

// The Top Values dialog's title, column headings and buttons, the same in both windows.
inline constexpr std::string_view kTopValuesTitle = "Top Values";
inline constexpr std::array<std::string_view, 4> kTopValueColumns = {"Value", "Count", "Share %",
                                                                     ""};

}  // namespace pelmora
