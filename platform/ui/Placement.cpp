/*
 * Centres windows by their top-left corner, at most once for each TFirstPlacement.
 */
#include "platform/ui/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void TFirstPlacement::Shown(QWidget& window) {
  // A call for a hidden or minimized window leaves placed_ unset, so a later showing still centres
  // it.
  if (placed_ || !window.isVisible() || window.isMinimized()) return;
  placed_ = true;
  CentreOnScreen(window);
}

void CentreOnScreen(QWidget& window) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // With a screen centre of (959, 519), a 200 by 100 window, whose own centre is (99, 49), moves
  // to (860, 470).
  window.move(screen.center() - window.rect().center());
}
