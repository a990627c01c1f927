#include "viewer/dialog_layout.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace {

// The average width of the Latin letters, rounded the way dialog templates have always measured
// it: half of (width of the 52 letters / 26), rounded up.
int MeasureAverageCharWidth(const QFontMetrics& metrics) {
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return std::max(1, (letters / 26 + 1) / 2);
}

// a * b / c rounded to the nearest integer, halves away from zero.
int ScaleRounded(int a, int b, int c) {
  return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font)
    : DialogUnits(MeasureAverageCharWidth(QFontMetrics(font)), QFontMetrics(font).height()) {}

DialogUnits::DialogUnits(int averageCharWidth, int charHeight)
    : baseX_(std::max(1, averageCharWidth)), baseY_(std::max(1, charHeight)) {}

int DialogUnits::toPixelsX(int du) const {
  return ScaleRounded(du, baseX_, 4);
}

int DialogUnits::toPixelsY(int du) const {
  return ScaleRounded(du, baseY_, 8);
}

QRect DialogUnits::toPixels(int x, int y, int width, int height) const {
  const int left = toPixelsX(x);
  const int top = toPixelsY(y);
  const int right = toPixelsX(x + width);
  const int bottom = toPixelsY(y + height);
  return QRect(left, top, right - left, bottom - top);
}

QSize DialogUnits::toPixels(QSize du) const {
  return QSize(toPixelsX(du.width()), toPixelsY(du.height()));
}
