#pragma once

#include <QObject>
#include <QTimer>
#include <optional>

#include "session/frame_restore.h"
#include "session/left_placement.h"
#include "session/saved_placement.h"

class QWidget;

// Keeps the main window's placement: feeds its outer and inner rectangles, its maximised state
// and the screens to the session's placement rules (session/saved_placement.h) and applies what
// they decide. It watches the window's own events: once the window has come to rest after a
// move, a resize or a change of state its placement is stored, and always when it closes.
class PlacementKeeper : public QObject {
  Q_OBJECT

 public:
  explicit PlacementKeeper(QWidget* window);

  // Before the window is first shown: the stored placement, moved onto the current screens.
  void restore();
  // Stores the window's placement now (the rules decide what of it is kept).
  void save();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void geometryChanged();
  void endRestore();
  void maximiseIfLeftSo();
  pelmora::WindowShow show() const;
  pelmora::WindowRect frame() const;
  pelmora::WindowRect client() const;
  void applyFrame(const QPoint& framePosition, const QSize& clientSize);

  QWidget* window_;
  // Pending until restore() has run and the window has been framed.
  pelmora::FrameRestore restore_;
  // A window manager frames a shown window within moments; without one nothing ever frames it.
  QTimer unframed_;
  QTimer settled_;
  pelmora::LeftPlacement left_;
};
