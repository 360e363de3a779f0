/*
 * Requests activation, then waits, since the window system grants it asynchronously.
 */
#include "tests/support/ui/ShowActive.h"

#include <QTest>

namespace fixtures {

bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

}  // namespace fixtures
