/*
 * Measures how far a window's decoration reaches beyond its contents. With an X11 connection it
 * turns a property name into an atom, kept for later calls, and reads that property from the
 * window, waiting for the server's reply; otherwise it subtracts Qt's inner geometry from the
 * outer one. A missing or misshapen answer gives nullopt.
 */
#include "platform/ui/WindowFrame.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// xcb allocates replies with malloc, so they go back through free, not delete.
struct FreeDeleter {
  void operator()(void* reply) const { std::free(reply); }
};

template <class Reply>
using TReply = std::unique_ptr<Reply, FreeDeleter>;

// The atom of _NET_FRAME_EXTENTS, asked for once per process; XCB_ATOM_NONE when the server
// cannot give it.
xcb_atom_t FrameExtentsAtom(xcb_connection_t* connection) {
  static const xcb_atom_t atom = [connection] {
    static constexpr char Name[] = "_NET_FRAME_EXTENTS";
    const TReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof Name - 1, Name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }();
  return atom;
}

std::optional<QMargins> ReportedFrame(xcb_connection_t* connection, xcb_window_t window) {
  const xcb_atom_t atom = FrameExtentsAtom(connection);
  if (atom == XCB_ATOM_NONE) return std::nullopt;
  const TReply<xcb_get_property_reply_t> property(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
  // A window without the property still gets a reply, with format 0 and no data, and ends here
  // too.
  if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) != 16) {
    return std::nullopt;
  }
  // Left, right, top, bottom.
  const auto* extents = static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
  // QMargins takes left, top, right, bottom, so a reported 1, 2, 30, 4 becomes QMargins(1, 30, 2,
  // 4).
  return QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]),
                  static_cast<int>(extents[1]), static_cast<int>(extents[3]));
}

}  // namespace

std::optional<QMargins> WindowFrameMargins(QWidget& window) {
  // The offscreen platform offers the interface without a connection.
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 != nullptr && x11->connection() != nullptr) {
    return ReportedFrame(x11->connection(), static_cast<xcb_window_t>(window.winId()));
  }
  const QRect outer = window.frameGeometry();
  const QRect inner = window.geometry();
  if (outer == inner) return std::nullopt;
  // right() and bottom() are one less than the true edge in both rectangles, so the difference is
  // exact.
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                  outer.right() - inner.right(), outer.bottom() - inner.bottom());
}
