/*
 * The window's first inside comes from the margins last seen, and the framed window is checked
 * once to correct it toward the stored outer rectangle. The margins are kept for later stores, but
 * any that fail Plausible are never kept.
 */
#include "session/frame_restore.h"

namespace pelmora {
namespace {

// Margins read back from settings damaged from outside are not applied.
constexpr int32_t kLargestMargin = 256;

bool Plausible(const FrameMargins& margins) {
  const auto fits = [](int32_t margin) { return margin >= 0 && margin <= kLargestMargin; };
  return !margins.IsNone() && fits(margins.left) && fits(margins.top) && fits(margins.right) &&
         fits(margins.bottom);
}

}  // namespace

FrameRestore::FrameRestore(const std::optional<WindowRect>& wanted,
                           const std::optional<FrameMargins>& lastSeen)
    : wanted_(wanted) {
  if (lastSeen && Plausible(*lastSeen)) {
    margins_ = lastSeen;
  }
}

std::optional<WindowRect> FrameRestore::FirstClient() const {
  if (!wanted_) {
    return std::nullopt;
  }
  // With no kept margins the default FrameMargins is applied, and Observe corrects the guess once
  // the window is framed.
  return ClientForFrame(*wanted_, margins_.value_or(FrameMargins{}));
}

std::optional<WindowRect> FrameRestore::Observe(const WindowRect& frame, const WindowRect& client) {
  if (!pending_) {
    return std::nullopt;
  }
  const FrameMargins margins = MarginsBetween(frame, client);
  if (margins.IsNone()) {
    return std::nullopt;  // not framed yet
  }
  // The first framed report ends the restore even when its margins are not kept, so at most one
  // correction is ever returned.
  pending_ = false;
  if (Plausible(margins)) {
    margins_ = margins;
  }
  // No correction when nothing is stored or the frame is already where it was wanted.
  if (!wanted_ || frame == *wanted_) {
    return std::nullopt;
  }
  // The correction uses the margins just measured, even when they failed Plausible and were not
  // kept.
  return ClientForFrame(*wanted_, margins);
}

WindowRect FrameRestore::NormalFrame(const WindowRect& client, const WindowRect& reported) const {
  // Kept margins win over the toolkit's report, which may still carry a maximised window's
  // margins.
  return margins_ ? FrameForClient(client, *margins_) : reported;
}

}  // namespace pelmora
