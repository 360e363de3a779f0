#pragma once

// Answering a real message box (QMessageBox) while it is up.

#include <QMessageBox>
#include <QString>
#include <functional>

namespace fixtures {

// What a real message box showed.
struct SeenBox {
  bool Shown = false;
  QString Title;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons Buttons;
  QMessageBox::StandardButton Default = QMessageBox::NoButton;
};

// Answers the next real message box by clicking button (closing it when it has no such
// button); seen records what it showed, and also runs while it is up. Another modal window
// is closed instead, and seen stays unshown.
void AnswerNextBox(QMessageBox::StandardButton button, SeenBox& seen,
                   std::function<void()> also = {});

}  // namespace fixtures
