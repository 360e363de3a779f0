#include "platform/ui/Placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

void CentreOnScreen(QWidget& window) {
  QRect frame(QPoint(), window.frameGeometry().size());
  frame.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
  window.move(frame.topLeft());
}

TFirstPlacement::TFirstPlacement(QWidget& window) : window_(window) {
  window.installEventFilter(this);
}

bool TFirstPlacement::FrameKnown() const {
  return window_.frameGeometry() != window_.geometry();
}

bool TFirstPlacement::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (step_ == TStep::Unplaced && watched == &window_ &&
      (type == QEvent::Show || type == QEvent::WindowStateChange) && window_.isVisible() &&
      !window_.isMinimized()) {
    CentreOnScreen(window_);
    step_ = TStep::Placed;
    if (FrameKnown()) return false;
    // The window manager frames the window when it maps it, before its first exposure.
    step_ = TStep::AwaitingFrame;
    if (QWindow* handle = window_.windowHandle()) handle->installEventFilter(this);
  } else if (step_ == TStep::AwaitingFrame && FrameKnown() &&
             (watched == &window_ ? type == QEvent::Move || type == QEvent::Resize
                                  : type == QEvent::Expose)) {
    CentreOnScreen(window_);
    step_ = TStep::Placed;
    if (QWindow* handle = window_.windowHandle()) handle->removeEventFilter(this);
  }
  return false;
}
