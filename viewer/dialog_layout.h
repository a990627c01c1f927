#pragma once

#include <QRect>
#include <QSize>

class QFont;

// Converts dialog units to pixels for a given dialog font, so that a window designed in dialog
// units keeps its proportions with whatever font the desktop uses. A horizontal unit is a quarter
// of the font's average character width, a vertical unit an eighth of its height.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  DialogUnits(int averageCharWidth, int charHeight);

  int toPixelsX(int du) const;
  int toPixelsY(int du) const;
  // Maps the corners, so adjacent rectangles in dialog units stay adjacent in pixels.
  QRect toPixels(int x, int y, int width, int height) const;
  QSize toPixels(QSize du) const;

 private:
  int baseX_;
  int baseY_;
};
