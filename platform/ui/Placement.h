#pragma once

class QWidget;

// Moves a top-level window to the centre of the primary screen.
void CentreOnScreen(QWidget& window);

// Centres a window the first time it is shown in its normal state; later showings keep the
// place the user gave it. A window that starts minimized is centred when first restored: on
// X11 a move before its first mapping makes it open normal instead.
class TFirstPlacement {
 public:
  // Called whenever the window is shown or changes its state.
  void Shown(QWidget& window);

 private:
  bool placed_ = false;
};
