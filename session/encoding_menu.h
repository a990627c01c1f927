#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logmodel/text_encoding.h"

namespace pelmora {

// View > Encoding: "Auto" first, then every encoding the user may choose, each a command whose
// number follows the one before. The front ends build the submenu from this list.
inline constexpr std::string_view kEncodingMenuTitle = "E&ncoding";
// The Auto item's label while no log is open or another encoding is chosen.
inline constexpr std::string_view kAutoEncodingLabel = "&Auto";

namespace command {
inline constexpr int kEncodingAuto =
    32820;  // choice n of EncodingChoices() is kEncodingAuto + 1 + n
}  // namespace command

struct EncodingMenuItem {
  int id = 0;
  std::string label;
};
std::vector<EncodingMenuItem> EncodingMenuItems();

// The encoding name a command of the submenu chooses: empty for Auto, nothing for a number that
// is not one of the submenu's.
std::optional<std::string> EncodingNameOfCommand(int id);
// The command that stands for a chosen name (empty: Auto); Auto for a name not in the list.
int EncodingCommandOf(std::string_view chosenName);

// The Auto item's label once a log is open: what Auto has chosen for it ("Auto (windows-1252)").
std::string AutomaticEncodingLabel(const TextEncoding& chosen);

}  // namespace pelmora
