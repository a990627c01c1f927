#pragma once

namespace pelmora {

// Whether the window shows the timeline strip above the list, kept in the settings store (value
// "timeline" of the sub-key "view", "1" or "0"). Shown when nothing is stored or the store cannot
// be read.
bool ReadTimelineShown();
// Remembers the choice; a store that fails keeps the one it had.
void StoreTimelineShown(bool shown);

}  // namespace pelmora
