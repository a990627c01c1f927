// Reads what an X window of another program shows, for the end-to-end tests:
//
//   pelmora-e2e-grab save WINDOW-ID OUT.png   keeps the picture as a PNG image (a test artefact)
//   pelmora-e2e-grab bands WINDOW-ID          prints "top height" for each horizontal band of the
//                                             window painted mostly in a strong colour, one per
//                                             line, top to bottom
//
// The window id is decimal or 0x-hexadecimal, as xdotool prints it. The record list draws itself
// and has no X window per row, so the tests find the selected rows (a strong highlight colour
// across the list, where everything else is grey, white or black text) through their bands.

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <cstdio>
#include <cstring>

namespace {

// A pixel of the selection highlight rather than of text, grid or background.
bool IsStrongColour(QRgb pixel) {
  const QColor colour(pixel);
  return colour.hsvSaturation() >= 96 && colour.value() >= 64;
}

// Lines of the image more than half of whose pixels are strongly coloured, grouped into bands.
void PrintBands(const QImage& image) {
  int bandTop = -1;
  for (int y = 0; y <= image.height(); ++y) {
    bool coloured = false;
    if (y < image.height()) {
      int count = 0;
      for (int x = 0; x < image.width(); ++x) {
        count += IsStrongColour(image.pixel(x, y)) ? 1 : 0;
      }
      coloured = count * 2 > image.width();
    }
    if (coloured && bandTop < 0) {
      bandTop = y;
    } else if (!coloured && bandTop >= 0) {
      std::printf("%d %d\n", bandTop, y - bandTop);
      bandTop = -1;
    }
  }
}

int Usage() {
  std::fputs(
      "Usage: pelmora-e2e-grab save WINDOW-ID OUT.png\n"
      "       pelmora-e2e-grab bands WINDOW-ID\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const bool save = argc == 4 && std::strcmp(argv[1], "save") == 0;
  const bool bands = argc == 3 && std::strcmp(argv[1], "bands") == 0;
  if (!save && !bands) {
    return Usage();
  }
  // Only the X server is needed; a platform theme would only slow the start down.
  qputenv("QT_QPA_PLATFORMTHEME", "");
  QGuiApplication application(argc, argv);
  bool ok = false;
  const WId window = QString::fromLocal8Bit(argv[2]).toULongLong(&ok, 0);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!ok || window == 0 || screen == nullptr) {
    std::fprintf(stderr, "pelmora-e2e-grab: no window '%s' or no screen\n", argv[2]);
    return 1;
  }
  const QImage picture = screen->grabWindow(window).toImage();
  if (picture.isNull()) {
    std::fprintf(stderr, "pelmora-e2e-grab: window %s could not be read\n", argv[2]);
    return 1;
  }
  if (bands) {
    PrintBands(picture);
    return 0;
  }
  if (!picture.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
    std::fprintf(stderr, "pelmora-e2e-grab: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
