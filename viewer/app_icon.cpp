/*
 * Builds the application icon from the PNG sizes in the compiled-in resources. It falls back to
 * the SVG, and then to a stock icon of the style, when none are found. The resources are
 * registered first so that the lookups can find them.
 */
#include "viewer/app_icon.h"

#include <QApplication>
#include <QFile>
#include <QStyle>
#include <array>

#include "res/pelmora_resources.h"

QIcon ApplicationIcon() {
  InitPelmoraResources();
  // The PNG sizes, so that the icon shows even without the SVG image plugin.
  constexpr std::array<int, 6> kSizes = {16, 32, 48, 64, 128, 256};
  QIcon icon;
  for (const int size : kSizes) {
    const QString file = QStringLiteral(":/icons/pelmoralog_%1.png").arg(size);
    if (QFile::exists(file)) {
      icon.addFile(file, QSize(size, size));
    }
  }
  if (icon.isNull() && QFile::exists(QStringLiteral(":/icons/pelmoralog.svg"))) {
    icon = QIcon(QStringLiteral(":/icons/pelmoralog.svg"));
  }
  if (icon.isNull()) {
    icon = QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView);
  }
  return icon;
}
