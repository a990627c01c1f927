#pragma once

#include <optional>

#include "session/frame_margins.h"

namespace pelmora {

// Brings a window back to a stored outer rectangle where the toolkit sizes only the inside and the
// window manager's margins are unknown until it has framed the shown window (X11). The window is
// first given the inside the margins last seen would leave; once it is framed, one correction
// makes its outer rectangle the stored one. Until then what the window reports is no placement
// of the user's and is not to be stored.
//
// It also keeps the margins of the normally shown window: some toolkits go on reporting a
// maximised window's margins after it is shown normally again, and the outer rectangle to store
// is then the inside with the margins seen before.
class FrameRestore {
 public:
  // Nothing stored to restore: only waits for the frame, before which nothing is to be stored.
  FrameRestore() = default;
  FrameRestore(const std::optional<WindowRect>& wanted,
               const std::optional<FrameMargins>& lastSeen);

  const std::optional<WindowRect>& Wanted() const { return wanted_; }
  bool Pending() const { return pending_; }

  // The inside to give the window before it is shown, when there is a rectangle to restore.
  std::optional<WindowRect> FirstClient() const;

  // Told the outer and inner rectangles of the window, shown normally, whenever they change.
  // Returns the inside to give it when it has been framed otherwise than wanted; once framed the
  // restore is over, whether corrected or not, so a window manager that insists is not fought.
  std::optional<WindowRect> Observe(const WindowRect& frame, const WindowRect& client);

  // Ends a restore that no window manager will frame: the window stays as it is.
  void Abandon() { pending_ = false; }

  // The margins of the normally shown window: seen when it was framed, else the ones last seen.
  const std::optional<FrameMargins>& Margins() const { return margins_; }

  // The outer rectangle of a normally shown window with inside `client`, where the toolkit reports
  // `reported`.
  WindowRect NormalFrame(const WindowRect& client, const WindowRect& reported) const;

 private:
  std::optional<WindowRect> wanted_;
  std::optional<FrameMargins> margins_;
  bool pending_ = true;
};

}  // namespace pelmora
