#pragma once

#include <QMargins>
#include <optional>

class QWidget;

// The frame (title bar and borders) that the window manager has put around a top-level
// window. On X11 it is what the window manager reports for the window (_NET_FRAME_EXTENTS),
// read afresh on every call: Qt's own guess, taken before the window manager has framed the
// window, can be anything and is kept. Elsewhere it is Qt's frame geometry. nullopt while the
// window is not framed yet.
[[nodiscard]] std::optional<QMargins> WindowFrameMargins(QWidget& window);
