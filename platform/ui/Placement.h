#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

class QWidget;

// Moves a top-level window so that its outer frame (title bar and borders included, once the
// window manager has framed the window) stands in the centre of the primary screen; a window
// not yet framed is centred by its own size.
void CentreOnScreen(QWidget& window);

// Centres a window by its outer frame the first time it is shown in its normal state; later
// showings keep the place the user gave it. The frame is known only once the window manager
// has framed the window and said so, which may come after the window's last event: until
// then the window is centred by its own size, and centred again as soon as the frame is
// known, for at most three seconds. A window that starts minimized is centred when first
// restored: on X11 a move before its first mapping makes it open normal instead.
class TFirstPlacement : public QObject {
  Q_OBJECT

 public:
  // Watches the window's showings; the window must outlive this object.
  explicit TFirstPlacement(QWidget& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class TStep { Unplaced, AwaitingFrame, Placed };

  // Centres the window again once its frame is known; gives up at the deadline.
  void CheckFrame();

  QWidget& window_;
  TStep step_ = TStep::Unplaced;
  QTimer frameWatch_;
  QDeadlineTimer frameDeadline_;
};
