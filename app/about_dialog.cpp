/*
 * Builds a fixed-size About box whose icon, version line, description and OK button sit at
 * rectangles given in dialog units. These are converted to pixels through a DialogUnits built from
 * the dialog's font, so the layout scales with that font. OK accepts the dialog and F1 opens help.
 */
#include "app/about_dialog.h"

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include "viewer/app_icon.h"
#include "viewer/control_ids.h"
#include "viewer/dialog_layout.h"
#include "viewer/help_launcher.h"

namespace {
constexpr QSize kSizeDu(235, 55);
constexpr QRect kIconDu(11, 17, 20, 20);
constexpr QRect kVersionDu(40, 10, 119, 8);
constexpr QRect kDescriptionDu(40, 25, 119, 8);
constexpr QRect kOkDu(178, 7, 50, 16);

// Unpacks a rectangle so that its position and size are converted together by the same
// DialogUnits.
QRect ToPixels(const DialogUnits& units, QRect du) {
  return units.toPixels(du.x(), du.y(), du.width(), du.height());
}
}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(QStringLiteral("About PelmoraLog"));
  const DialogUnits units(font());
  setFixedSize(units.toPixels(kSizeDu));

  const QIcon icon = ApplicationIcon();
  setWindowIcon(icon);
  auto* iconLabel = new QLabel(this);
  const QRect iconRect = ToPixels(units, kIconDu);
  iconLabel->setGeometry(iconRect);
  // The pixmap is taken at the converted rectangle's size, so it fills the label at any font.
  iconLabel->setPixmap(icon.pixmap(iconRect.size()));

  auto* version = new QLabel(QStringLiteral("PelmoraLog Version 4.1"), this);
  version->setTextFormat(Qt::PlainText);
  version->setGeometry(ToPixels(units, kVersionDu));

  auto* description = new QLabel(QStringLiteral("Pelmora activity log viewer"), this);
  description->setTextFormat(Qt::PlainText);
  description->setGeometry(ToPixels(units, kDescriptionDu));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setGeometry(ToPixels(units, kOkDu));
  // As the default button, OK is triggered by Enter.
  ok->setDefault(true);
  ok->setProperty(kControlIdProperty, 1);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, [this] { LaunchHelp(this); });
}
