#include "platform/ui/OwnedWindows.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <utility>

#include "platform/ui/Application.h"

namespace {

// Runs an action once, when its window, a child object of which it is, is next exposed.
class TWhenExposed : public QObject {
 public:
  TWhenExposed(QWindow& window, std::function<void()> action)
      : QObject(&window), action_(std::move(action)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      watched->removeEventFilter(this);
      deleteLater();
      action_();
    }
    return false;
  }

 private:
  std::function<void()> action_;
};

// The visible top-level windows transient for window.
QList<QWidget*> OwnedBy(const QWidget& window) {
  QList<QWidget*> owned;
  for (QWidget* other : QApplication::topLevelWidgets()) {
    const QWindow* handle = other->windowHandle();
    if (other != &window && other->isVisible() && handle != nullptr &&
        handle->transientParent() == window.windowHandle()) {
      owned << other;
    }
  }
  return owned;
}

// The second half of BringForward: the owned windows, once the window has come forward.
void BringOwnedForward(const QWidget& window) {
  // A window that is only now being mapped goes on top of everything when it is: the owned
  // windows are raised after that.
  if (QWindow* handle = window.windowHandle(); handle != nullptr && !handle->isExposed()) {
    new TWhenExposed(*handle, [&window] { BringOwnedForward(window); });
    return;
  }
  for (QWidget* owned : OwnedBy(window)) {
    if (owned->isMinimized()) owned->showNormal();
    owned->raise();
    if (owned->isModal()) owned->activateWindow();
  }
}

}  // namespace

TOwnedWindow::TOwnedWindow(QWidget& window) : window_(window) {
  window.installEventFilter(this);
}

bool TOwnedWindow::eventFilter(QObject* watched, QEvent* event) {
  const QWidget* owner = Application().MainForm();
  if (watched != &window_ || owner == nullptr || owner == &window_) return false;
  if (event->type() == QEvent::Show && owner->windowHandle() != nullptr) {
    window_.windowHandle()->setTransientParent(owner->windowHandle());
  } else if (event->type() == QEvent::WindowStateChange && window_.isMinimized() &&
             owner->isVisible() && !owner->isMinimized()) {
    Application().Minimize();
  }
  return false;
}

void MinimizeOwned(const QWidget& window) {
  for (QWidget* owned : OwnedBy(window)) {
    if (!owned->isMinimized()) owned->showMinimized();
  }
}

void BringForward(QWidget& window) {
  window.raise();
  window.activateWindow();
  BringOwnedForward(window);
}
