#pragma once

#include <QObject>

class QWidget;

// Makes a window owned by the application's main window, as long as this object lives: at
// each showing the window is made transient for the main window, so that the window manager
// keeps it above its owner and minimizes the two together; when it is minimized on its own,
// the application is minimized with it.
class TOwnedWindow : public QObject {
  Q_OBJECT

 public:
  // The window must outlive this object.
  explicit TOwnedWindow(QWidget& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
};

// Minimizes the visible windows that a top-level window owns, once the window itself has gone
// to the notification area: the window manager forgets what a window owned when it is hidden.
void MinimizeOwned(const QWidget& window);

// Raises and activates a top-level window, then brings back the windows it owns: minimized
// ones are shown in their normal state, all are raised above it, and a modal one takes the
// focus.
void BringForward(QWidget& window);
