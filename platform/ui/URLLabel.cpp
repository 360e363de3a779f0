/*
 * Makes a label act as a link: the pointer's entering and leaving swap the colour, and a left
 * click opens the label's own text as the address. The handlers pass their events on to QLabel.
 */
#include "platform/ui/URLLabel.h"

#include <QMouseEvent>

#include "platform/ui/Guard.h"
#include "platform/ui/Shell.h"

TacURLLabel::TacURLLabel(QWidget* parent) : QLabel(parent) {
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  setCursor(Qt::PointingHandCursor);
  SetColour(Qt::blue);
}

void TacURLLabel::SetColour(const QColor& colour) {
  // Works on a copy of the palette, so the other colours stay as they are.
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, colour);
  setPalette(palette);
}

void TacURLLabel::enterEvent(QEnterEvent* event) {
  SetColour(Qt::red);
  QLabel::enterEvent(event);
}

void TacURLLabel::leaveEvent(QEvent* event) {
  SetColour(Qt::blue);
  QLabel::leaveEvent(event);
}

void TacURLLabel::mouseReleaseEvent(QMouseEvent* event) {
  // The label still gets the release when the pointer was dragged off it after the press; the
  // position check keeps that from opening the address.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    Guarded([this] { ShellOpenUrl(text()); });
  }
  QLabel::mouseReleaseEvent(event);
}
