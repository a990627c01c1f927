#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "session/list_key.h"

namespace pelmora {

// The menus of the main window, in menu-bar order.
enum class MenuName { kFile, kEdit, kView, kHelp };

// A key that runs a command: a letter or digit as itself ('O'), or one of the named keys.
enum class NamedKey : uint16_t { kNone = 0, kF1 = 0x101, kF3, kF4, kF5, kInsert };

struct KeyChord {
  char32_t key = 0;  // an upper-case letter, or a NamedKey's value; 0 for none
  Modifiers modifiers = Modifiers::kNone;
};

// One command of the menus: its number (the same in every front end and in the Windows resource
// script), where it stands, its label with the '&' before its mnemonic, and its keys. A key that
// a text box needs for itself (Ctrl+C, Ctrl+A) goes to the text box while it has the focus; every
// other key runs the command wherever the focus is.
struct CommandSpec {
  int id = 0;
  MenuName menu = MenuName::kFile;
  std::string_view label;
  KeyChord key;
  KeyChord otherKey;  // a second key for the same command (Ctrl+Insert for Copy)
  bool textBoxKey = false;
  bool separatorBefore = false;
};

namespace command {
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileOpenFolder = 32805;
inline constexpr int kFileExport = 32790;
inline constexpr int kFileOpenFlags = 32784;
inline constexpr int kFileSaveFlagsAs = 32785;
inline constexpr int kExit = 57665;
inline constexpr int kEditUndo = 57643;
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditSelectAll = 57642;
inline constexpr int kEditFind = 57636;
inline constexpr int kGoTo = 32791;
inline constexpr int kNextFlaggedAfterFocus = 32792;
inline constexpr int kPreviousFlaggedBeforeFocus = 32793;
inline constexpr int kEditInvertFlags = 32794;
inline constexpr int kEditNote = 32806;
inline constexpr int kViewFollow = 32800;
inline constexpr int kViewReload = 32801;
inline constexpr int kViewTimeline = 32803;
inline constexpr int kViewTopValues = 32804;
inline constexpr int kHelpContents = 57670;
inline constexpr int kHelpAbout = 32802;
inline constexpr int kFirstRecentFile = 32778;  // slot n is kFirstRecentFile + n
// The system menu's About; the system ignores the low four bits of such a number.
inline constexpr int kAbout = 16;
}  // namespace command

inline constexpr Modifiers kCtrl = Modifiers::kControl;
inline constexpr Modifiers kShift = Modifiers::kShift;
inline constexpr Modifiers kNoModifier = Modifiers::kNone;

// Where a command stands apart from the one before it, and whether a text box keeps its key;
// a command may have both.
enum class CommandTrait : uint8_t { kNone = 0, kSeparatorBefore = 1, kTextBoxKey = 2 };

constexpr CommandTrait operator|(CommandTrait a, CommandTrait b) {
  return static_cast<CommandTrait>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasTrait(CommandTrait traits, CommandTrait trait) {
  return (static_cast<uint8_t>(traits) & static_cast<uint8_t>(trait)) != 0;
}

constexpr KeyChord Key(char32_t key, Modifiers modifiers = Modifiers::kNone) {
  return KeyChord{key, modifiers};
}
constexpr KeyChord Key(NamedKey key, Modifiers modifiers = Modifiers::kNone) {
  return KeyChord{static_cast<char32_t>(key), modifiers};
}

constexpr CommandSpec Command(int id, MenuName menu, std::string_view label, KeyChord key = {},
                              CommandTrait trait = CommandTrait::kNone, KeyChord otherKey = {}) {
  CommandSpec entry;
  entry.id = id;
  entry.menu = menu;
  entry.label = label;
  entry.key = key;
  entry.otherKey = otherKey;
  entry.textBoxKey = HasTrait(trait, CommandTrait::kTextBoxKey);
  entry.separatorBefore = HasTrait(trait, CommandTrait::kSeparatorBefore);
  return entry;
}

// Every menu command, in menu order. The recent files stand between Save Flags As and Exit.
inline constexpr std::array<CommandSpec, 21> kCommands = {
    Command(command::kFileOpen, MenuName::kFile, "&Open ...", Key(U'O', kCtrl)),
    // Every log in a folder as one list: a week of rotated logs.
    Command(command::kFileOpenFolder, MenuName::kFile, "Open Fol&der...",
            Key(U'O', kCtrl | kShift)),
    Command(command::kFileExport, MenuName::kFile, "&Export...", Key(U'E', kCtrl)),
    Command(command::kFileOpenFlags, MenuName::kFile, "Open &Flags...", {},
            CommandTrait::kSeparatorBefore),
    Command(command::kFileSaveFlagsAs, MenuName::kFile, "Save Flags &As..."),
    Command(command::kExit, MenuName::kFile, "E&xit", Key(NamedKey::kF4, Modifiers::kAlt),
            CommandTrait::kSeparatorBefore),
    // Ctrl+Z in the Containing box undoes its typing; elsewhere it undoes the last flag command.
    Command(command::kEditUndo, MenuName::kEdit, "&Undo", Key(U'Z', kCtrl),
            CommandTrait::kTextBoxKey),
    Command(command::kEditCopy, MenuName::kEdit, "&Copy", Key(U'C', kCtrl),
            CommandTrait::kSeparatorBefore | CommandTrait::kTextBoxKey,
            Key(NamedKey::kInsert, kCtrl)),
    Command(command::kEditSelectAll, MenuName::kEdit, "Select &All", Key(U'A', kCtrl),
            CommandTrait::kTextBoxKey),
    Command(command::kEditFind, MenuName::kEdit, "&Find", Key(U'F', kCtrl),
            CommandTrait::kSeparatorBefore),
    Command(command::kGoTo, MenuName::kEdit, "&Go To...", Key(U'G', kCtrl)),
    Command(command::kNextFlaggedAfterFocus, MenuName::kEdit, "&Next Flagged", Key(NamedKey::kF3),
            CommandTrait::kSeparatorBefore),
    Command(command::kPreviousFlaggedBeforeFocus, MenuName::kEdit, "&Previous Flagged",
            Key(NamedKey::kF3, kShift)),
    Command(command::kEditInvertFlags, MenuName::kEdit, "&Invert Flags", {},
            CommandTrait::kSeparatorBefore),
    // A few words on the focused record, kept with the flags.
    Command(command::kEditNote, MenuName::kEdit, "N&ote...", Key(U'M', kCtrl)),
    Command(command::kViewFollow, MenuName::kView, "&Follow", Key(U'F', kCtrl | kShift)),
    Command(command::kViewReload, MenuName::kView, "&Reload", Key(NamedKey::kF5)),
    Command(command::kViewTimeline, MenuName::kView, "&Timeline", {},
            CommandTrait::kSeparatorBefore),
    Command(command::kViewTopValues, MenuName::kView, "Top &Values..."),
    Command(command::kHelpContents, MenuName::kHelp, "&Contents", Key(NamedKey::kF1)),
    Command(command::kHelpAbout, MenuName::kHelp, "&About PelmoraLog...", {},
            CommandTrait::kSeparatorBefore),
};

// The menu bar's titles, in order.
inline constexpr std::array<std::string_view, 4> kMenuTitles = {"&File", "&Edit", "&View", "&Help"};

// "Ctrl+Shift+F", "F3", "Alt+F4": how a menu shows a key; empty for none.
std::string KeyChordText(const KeyChord& chord);

// The menu command with this number, or null.
const CommandSpec* FindCommand(int id);

}  // namespace pelmora
