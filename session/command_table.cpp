/*
 * Turns a key chord into the text a menu shows beside a command, and finds a command in the fixed
 * table by its number.
 */
#include "session/command_table.h"

#include <algorithm>

namespace pelmora {

std::string KeyChordText(const KeyChord& chord) {
  if (chord.key == 0) {
    return {};
  }
  std::string text;
  if (Has(chord.modifiers, Modifiers::kControl)) {
    text += "Ctrl+";
  }
  if (Has(chord.modifiers, Modifiers::kShift)) {
    text += "Shift+";
  }
  if (Has(chord.modifiers, Modifiers::kAlt)) {
    text += "Alt+";
  }
  // Modifiers come first, in Ctrl, Shift, Alt order; a named key adds its name, any other key its
  // single character, so {'O', Control|Shift} gives "Ctrl+Shift+O".
  switch (static_cast<NamedKey>(chord.key)) {
    case NamedKey::kF1:
      return text + "F1";
    case NamedKey::kF3:
      return text + "F3";
    case NamedKey::kF4:
      return text + "F4";
    case NamedKey::kF5:
      return text + "F5";
    case NamedKey::kInsert:
      return text + "Ins";
    case NamedKey::kNone:
      break;
  }
  return text + static_cast<char>(chord.key);
}

const CommandSpec* FindCommand(int id) {
  const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                  [id](const CommandSpec& entry) { return entry.id == id; });
  // The first entry with that number, found by a linear search.
  return found == kCommands.end() ? nullptr : &*found;
}

}  // namespace pelmora
