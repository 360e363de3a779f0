#pragma once

#include <QWidget>

namespace fixtures {

// Shows the window and makes it the active window, so that focus and shortcuts work; false
// when it did not become active in time.
[[nodiscard]] bool ShowActive(QWidget& window);

}  // namespace fixtures
