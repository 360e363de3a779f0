#include "platform/ui/LabelFit.h"

#include <QLabel>

namespace {

// The space the window layouts leave between a caption and the field beside it.
constexpr int CaptionGap = 3;
// The narrowest font, in percent of its normal width, that a caption is given.
constexpr int NarrowestStretch = 75;

}  // namespace

void FitLabelToText(QLabel& label) {
  const QRect before = label.geometry();
  label.adjustSize();
  // QRect::right() is left + width - 1, hence the + 1: left 10 and width 50 give 59, and a new
  // width of 30 puts the left edge at 30.
  if (label.alignment() & Qt::AlignRight)
    label.move(before.right() - label.width() + 1, before.top());
}

void FitLabelBefore(QLabel& label, const QWidget& next) {
  FitLabelToText(label);
  QFont font = label.font();
  for (int stretch = 99;
       label.x() + label.width() + CaptionGap > next.x() && stretch >= NarrowestStretch;
       --stretch) {
    font.setStretch(stretch);
    label.setFont(font);
    label.adjustSize();
  }
}
