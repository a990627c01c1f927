#include "viewer/placement_keeper.h"

#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "session/saved_placement.h"
#include "session/window_layout.h"

namespace {

constexpr int kFramingPatienceMs = 1500;

pelmora::WindowRect RectOf(const QRect& rect) {
  return pelmora::WindowRect{rect.left(), rect.top(), rect.left() + rect.width(),
                             rect.top() + rect.height()};
}

// The areas of the screens as they are now, the primary one first.
std::vector<pelmora::WindowRect> CurrentScreens() {
  std::vector<pelmora::WindowRect> areas;
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (primary != nullptr) {
    areas.push_back(RectOf(primary->availableGeometry()));
  }
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary) {
      areas.push_back(RectOf(screen->availableGeometry()));
    }
  }
  return areas;
}

}  // namespace

PlacementKeeper::PlacementKeeper(QWidget* window) : QObject(window), window_(window) {
  settled_.setSingleShot(true);
  settled_.setInterval(static_cast<int>(pelmora::kPlacementSettleDelay.count()));
  connect(&settled_, &QTimer::timeout, this, &PlacementKeeper::save);
  unframed_.setSingleShot(true);
  unframed_.setInterval(kFramingPatienceMs);
  connect(&unframed_, &QTimer::timeout, this, [this] {
    // Still maximised: the frame is learnt when the window is first shown normally.
    if (restore_.Pending() && show() == pelmora::WindowShow::kNormal) {
      geometryChanged();
      if (restore_.Pending()) {
        endRestore();
      }
    }
  });
  window_->installEventFilter(this);
}

void PlacementKeeper::restore() {
  const pelmora::StartPlacement start = pelmora::PlacementForStart(CurrentScreens());
  restore_ = pelmora::FrameRestore(start.frame, start.margins);
  // The position is the frame's (Qt places a moved window's frame there), the size the inside's:
  // with the margins last seen it is right at once, else corrected once the window is framed.
  if (const std::optional<pelmora::WindowRect> inside = restore_.FirstClient()) {
    applyFrame(QPoint(start.frame->left, start.frame->top),
               QSize(inside->right - inside->left, inside->bottom - inside->top));
  } else if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
    // The first start: the design's size, unless the screen is smaller (a large font or DPI);
    // where it goes is the window manager's choice.
    const pelmora::WindowRect fitted = pelmora::CentredIn(RectOf(screen->availableGeometry()),
                                                          window_->width(), window_->height());
    window_->resize(fitted.right - fitted.left, fitted.bottom - fitted.top);
  }
  // Maximised only once framed normally: a window manager keeps the rectangle a window had when
  // it was maximised as the one to return to, and one mapped maximised has never had its own.
  left_.MaximiseWhenFramed(start.show == pelmora::WindowShow::kMaximised);
}

void PlacementKeeper::save() {
  settled_.stop();
  if (window_->isMinimized() || restore_.Pending()) {
    return;
  }
  const std::vector<pelmora::WindowRect> screens = CurrentScreens();
  const pelmora::LeftPlacement::ToStore store = left_.Store(show(), frame(), screens);
  [[maybe_unused]] const pelmora::PlacementSaved saved =
      pelmora::SaveWindowState(store.show, store.normal, screens, restore_.Margins());
}

bool PlacementKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    switch (event->type()) {
      case QEvent::Show:
        if (restore_.Pending()) {
          unframed_.start();
          // Some platforms frame the window as it is shown, with no event to say so.
          QTimer::singleShot(0, this, &PlacementKeeper::geometryChanged);
        }
        break;
      case QEvent::Move:
      case QEvent::Resize:
        if (window_->isVisible()) {
          geometryChanged();
        }
        break;
      case QEvent::WindowStateChange:
        if (window_->isVisible()) {
          // A store still waiting for the window to come to rest was of a normal frame.
          if (show() == pelmora::WindowShow::kMaximised) {
            left_.Maximised(settled_.isActive());
          }
          geometryChanged();
        }
        break;
      case QEvent::Close:
        // A restore still waiting for a frame has none to wait for any more.
        restore_.Abandon();
        save();
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void PlacementKeeper::geometryChanged() {
  if (window_->isMinimized()) {
    return;
  }
  if (restore_.Pending()) {
    if (show() != pelmora::WindowShow::kNormal) {
      return;
    }
    if (const std::optional<pelmora::WindowRect> inside = restore_.Observe(frame(), client())) {
      const pelmora::WindowRect& wanted = *restore_.Wanted();
      applyFrame(QPoint(wanted.left, wanted.top),
                 QSize(inside->right - inside->left, inside->bottom - inside->top));
    }
    if (!restore_.Pending()) {
      maximiseIfLeftSo();
    }
    return;  // what the window reports before it is framed is no placement of the user's
  }
  if (show() == pelmora::WindowShow::kNormal) {
    left_.NormalFrame(frame());
  }
  settled_.start();
}

void PlacementKeeper::endRestore() {
  restore_.Abandon();
  save();
  maximiseIfLeftSo();
}

void PlacementKeeper::maximiseIfLeftSo() {
  if (left_.TakeMaximise()) {
    window_->setWindowState(window_->windowState() | Qt::WindowMaximized);
  }
}

pelmora::WindowShow PlacementKeeper::show() const {
  return window_->isMaximized() ? pelmora::WindowShow::kMaximised : pelmora::WindowShow::kNormal;
}

pelmora::WindowRect PlacementKeeper::frame() const {
  return RectOf(window_->frameGeometry());
}

pelmora::WindowRect PlacementKeeper::client() const {
  return RectOf(window_->geometry());
}

void PlacementKeeper::applyFrame(const QPoint& framePosition, const QSize& clientSize) {
  window_->move(framePosition);
  window_->resize(clientSize);
}
