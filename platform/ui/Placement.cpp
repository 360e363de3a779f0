#include "platform/ui/Placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/ui/WindowFrame.h"

namespace {

constexpr int FrameWatchIntervalMs = 20;
constexpr int FrameWatchTicks = 3000 / FrameWatchIntervalMs;

bool FrameKnown(QWidget& window) {
  return WindowFrameMargins(window).has_value();
}

}  // namespace

void CentreOnScreen(QWidget& window) {
  const QMargins frame = WindowFrameMargins(window).value_or(QMargins());
  QRect outer(QPoint(), window.size().grownBy(frame));
  outer.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
  // The window's own area is placed, not the frame: Qt's idea of the frame may be stale.
  window.setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), window.size()));
}

TFirstPlacement::TFirstPlacement(QWidget& window) : window_(window) {
  window.installEventFilter(this);
  frameWatch_.setInterval(FrameWatchIntervalMs);
  connect(&frameWatch_, &QTimer::timeout, this, &TFirstPlacement::CheckFrame);
}

void TFirstPlacement::CheckFrame() {
  if (step_ != TStep::AwaitingFrame) return;
  const bool known = FrameKnown(window_);
  if (known) CentreOnScreen(window_);
  if (!known && ++watchedTicks_ < FrameWatchTicks) return;
  step_ = TStep::Placed;
  frameWatch_.stop();
  if (QWindow* handle = window_.windowHandle()) handle->removeEventFilter(this);
}

bool TFirstPlacement::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (step_ == TStep::Unplaced && watched == &window_ &&
      (type == QEvent::Show || type == QEvent::WindowStateChange) && window_.isVisible() &&
      !window_.isMinimized()) {
    CentreOnScreen(window_);
    step_ = TStep::Placed;
    if (FrameKnown(window_)) return false;
    // The window manager frames the window when it maps it; it may tell only later.
    step_ = TStep::AwaitingFrame;
    watchedTicks_ = 0;
    frameWatch_.start();
    if (QWindow* handle = window_.windowHandle()) handle->installEventFilter(this);
  } else if (step_ == TStep::AwaitingFrame &&
             (watched == &window_ ? type == QEvent::Move || type == QEvent::Resize
                                  : type == QEvent::Expose)) {
    CheckFrame();
  }
  return false;
}
