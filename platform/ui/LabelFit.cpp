/*
 * The old geometry is read first, because the right edge is lost once adjustSize runs.
 */
#include "platform/ui/LabelFit.h"

#include <QLabel>

void FitLabelToText(QLabel& label) {
  const QRect before = label.geometry();
  label.adjustSize();
  // QRect::right() is left + width - 1, hence the + 1: left 10 and width 50 give 59, and a new
  // width of 30 puts the left edge at 30.
  if (label.alignment() & Qt::AlignRight)
    label.move(before.right() - label.width() + 1, before.top());
}
