/*
 * Pairs show with repaint, since show alone leaves painting to later events.
 */
#include "platform/ui/ShowAtOnce.h"

#include <QWidget>

void ShowAtOnce(QWidget& control) {
  control.show();
  control.repaint();
}
