#include "settings/log_encoding_memory.h"

#include <utility>
#include <vector>

#include "settings/settings_key.h"
#include "settings/settings_transaction.h"

namespace pelmora {
namespace {

constexpr std::string_view kEncodingsKey = "encoding";

struct Choice {
  std::string path;
  std::string name;
};

// Value "n" holds the n-th newest choice as "name<TAB>path": a tab is in no encoding name, and
// the path, which may hold one, comes last.
std::string SlotName(int slot) {
  return std::to_string(slot);
}

std::vector<Choice> ReadChoices(const CSettingsKey& key) {
  std::vector<Choice> choices;
  for (int slot = 0; slot < kRememberedEncodings; ++slot) {
    std::string text;
    if (!key.ReadString(SlotName(slot), text)) {
      continue;
    }
    const std::size_t tab = text.find('\t');
    if (tab == 0 || tab == std::string::npos || tab + 1 == text.size()) {
      continue;  // not one of ours: skipped, and dropped at the next write
    }
    choices.push_back({text.substr(tab + 1), text.substr(0, tab)});
  }
  return choices;
}

}  // namespace

std::string RememberedEncoding(const std::string& path) {
  const CSettingsKey key(kEncodingsKey);
  for (Choice& choice : ReadChoices(key)) {
    if (choice.path == path) {
      return std::move(choice.name);
    }
  }
  return {};
}

bool RememberEncoding(const std::string& path, std::string_view encodingName) {
  SettingsTransaction transaction(SettingsTransaction::Kind::kWrite);
  if (!transaction.IsActive()) {
    return false;
  }
  bool written = true;
  {
    CSettingsKey key(kEncodingsKey, true, SettingsHive::kCurrentUser);
    std::vector<Choice> choices;
    if (!encodingName.empty()) {
      choices.push_back({path, std::string(encodingName)});
    }
    for (Choice& choice : ReadChoices(key)) {
      if (choice.path != path) {
        choices.push_back(std::move(choice));
      }
    }
    for (int slot = 0; slot < kRememberedEncodings; ++slot) {
      if (static_cast<std::size_t>(slot) < choices.size()) {
        const Choice& choice = choices[static_cast<std::size_t>(slot)];
        written = key.WriteString(SlotName(slot), choice.name + '\t' + choice.path) && written;
      } else {
        key.DeleteValue(SlotName(slot));  // absent already is fine
      }
    }
    written = written && key.HoldsKey();
  }
  return transaction.Commit() && written;
}

}  // namespace pelmora
