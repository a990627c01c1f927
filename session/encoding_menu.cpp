/*
 * Maps the encoding menu's commands to encoding names and back. The automatic item has
 * kEncodingAuto, and each choice follows with the next number in EncodingChoices order, so all
 * three mappings depend on that list keeping its order.
 */
#include "session/encoding_menu.h"

namespace pelmora {
std::vector<EncodingMenuItem> EncodingMenuItems() {
  std::vector<EncodingMenuItem> items{{command::kEncodingAuto, std::string(kAutoEncodingLabel)}};
  int id = command::kEncodingAuto;
  for (const EncodingChoice& choice : EncodingChoices()) {
    // The pre-increment gives the choice at index i the number kEncodingAuto + 1 + i, the same sum
    // EncodingNameOfCommand and EncodingCommandOf use.
    items.push_back({++id, std::string(choice.label)});
  }
  return items;
}

std::optional<std::string> EncodingNameOfCommand(int id) {
  if (id == command::kEncodingAuto) {
    return std::string();
  }
  const std::vector<EncodingChoice>& choices = EncodingChoices();
  const int index = id - command::kEncodingAuto - 1;
  if (index < 0 || index >= static_cast<int>(choices.size())) {
    // A number before the first choice or past the last has no encoding.
    return std::nullopt;
  }
  return std::string(choices[static_cast<std::size_t>(index)].name);
}

int EncodingCommandOf(std::string_view chosenName) {
  const std::vector<EncodingChoice>& choices = EncodingChoices();
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (choices[i].name == chosenName) {
      return command::kEncodingAuto + 1 + static_cast<int>(i);
    }
  }
  // A name found among no choices maps to the automatic item.
  return command::kEncodingAuto;
}

std::string AutomaticEncodingLabel(const TextEncoding& chosen) {
  // The locale's reading has no name of its own: it is the system's.
  const std::string_view name =
      chosen.GetKind() == TextEncoding::Kind::kLocale ? "system" : chosen.Name();
  return std::string(kAutoEncodingLabel) + " (" + std::string(name) + ")";
}

}  // namespace pelmora
