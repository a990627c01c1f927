#pragma once

#include <windows.h>

namespace pelmora::win {

// An off-screen bitmap for one area of a window: everything is drawn into dc() and copied to the
// window at once when the object goes, so that a repaint never flickers.
class BufferedPaint {
 public:
  BufferedPaint(HDC target, const RECT& area);
  ~BufferedPaint();
  BufferedPaint(const BufferedPaint&) = delete;
  BufferedPaint& operator=(const BufferedPaint&) = delete;

  // Drawn in the window's coordinates.
  HDC dc() const { return dc_; }

 private:
  HDC target_;
  RECT area_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

}  // namespace pelmora::win
