/*
 * Buffers drawing for one window area in an off-screen bitmap and copies it to the target in one
 * BitBlt when the object is destroyed.
 */
#include "winviewer/buffered_paint.h"

#include <algorithm>

namespace pelmora::win {

BufferedPaint::BufferedPaint(HDC target, const RECT& area)
    : target_(target),
      area_(area),
      dc_(CreateCompatibleDC(target)),
      bitmap_(CreateCompatibleBitmap(target, std::max<LONG>(area.right - area.left, 1),
                                     std::max<LONG>(area.bottom - area.top, 1))),
      previous_(SelectObject(dc_, bitmap_)) {
  // Shifts the origin so that callers draw in window coordinates: the area's top-left corner lands
  // on the bitmap's pixel 0,0.
  SetWindowOrgEx(dc_, area.left, area.top, nullptr);
}

BufferedPaint::~BufferedPaint() {
  BitBlt(target_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top, dc_,
         area_.left, area_.top, SRCCOPY);
  SelectObject(dc_, previous_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

}  // namespace pelmora::win
