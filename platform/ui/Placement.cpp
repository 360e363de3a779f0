/*
 * Centres windows by their outer frame, whose margins may not be known when the window is first
 * shown. TFirstPlacement moves from Unplaced to Placed directly if the margins are there, else
 * through AwaitingFrame, where a timer and window events both lead to CheckFrame.
 */
#include "platform/ui/Placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/ui/WindowFrame.h"

namespace {

constexpr int FrameWatchIntervalMs = 20;
constexpr int FrameWatchMs = 3000;

// A 400x300 window with margins left 2, top 30, right 2, bottom 2 has a 404x332 outer frame; on an
// available area of 1920x1080 at the origin that frame starts at (758, 374), so the window's own
// area goes to (760, 404).
void CentreWithFrame(QWidget& window, const QMargins& frame) {
  QRect outer(QPoint(), window.size().grownBy(frame));
  outer.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
  // The window's own area is placed, not the frame: Qt's idea of the frame may be stale.
  window.setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), window.size()));
}

}  // namespace

void CentreOnScreen(QWidget& window) {
  CentreWithFrame(window, WindowFrameMargins(window).value_or(QMargins()));
}

TFirstPlacement::TFirstPlacement(QWidget& window) : window_(window) {
  window.installEventFilter(this);
  frameWatch_.setInterval(FrameWatchIntervalMs);
  connect(&frameWatch_, &QTimer::timeout, this, &TFirstPlacement::CheckFrame);
}

void TFirstPlacement::CheckFrame() {
  if (step_ != TStep::AwaitingFrame) return;
  const std::optional<QMargins> frame = WindowFrameMargins(window_);
  // Done before the deadline test, so margins found on the last check are still used.
  if (frame) CentreWithFrame(window_, *frame);
  if (!frame && !frameDeadline_.hasExpired()) return;
  step_ = TStep::Placed;
  frameWatch_.stop();
  if (QWindow* handle = window_.windowHandle()) handle->removeEventFilter(this);
}

bool TFirstPlacement::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (step_ == TStep::Unplaced && watched == &window_ &&
      (type == QEvent::Show || type == QEvent::WindowStateChange) && window_.isVisible() &&
      !window_.isMinimized()) {
    const std::optional<QMargins> frame = WindowFrameMargins(window_);
    CentreWithFrame(window_, frame.value_or(QMargins()));
    if (frame) {
      step_ = TStep::Placed;
      return false;
    }
    // The window manager frames the window when it maps it; it may tell only later.
    step_ = TStep::AwaitingFrame;
    frameDeadline_.setRemainingTime(FrameWatchMs);
    frameWatch_.start();
    // Expose events go to the QWindow, not to the widget, so the handle needs this filter too;
    // CheckFrame removes it when the wait ends.
    if (QWindow* handle = window_.windowHandle()) handle->installEventFilter(this);
  } else if (step_ == TStep::AwaitingFrame &&
             (watched == &window_ ? type == QEvent::Move || type == QEvent::Resize
                                  : type == QEvent::Expose)) {
    CheckFrame();
  }
  return false;
}
