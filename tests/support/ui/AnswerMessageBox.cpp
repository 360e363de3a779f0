/*
 * Uses AnswerModal to catch a message box, note its contents and then press a button. The call
 * returns before the box is up, so seen must live until the answer has run.
 */
#include "tests/support/ui/AnswerMessageBox.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

#include "tests/support/ui/AnswerModal.h"

namespace fixtures {

void AnswerNextBox(QMessageBox::StandardButton button, SeenBox& seen, std::function<void()> also) {
  AnswerModal([button, &seen, also](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) {
      modal->close();
      return;
    }
    // Null when no default is set, which is recorded as NoButton.
    QAbstractButton* defaultButton = box->defaultButton();
    seen = {true,
            box->windowTitle(),
            box->text(),
            box->icon(),
            box->standardButtons(),
            defaultButton ? box->standardButton(defaultButton) : QMessageBox::NoButton};
    // Runs after seen is filled and before the click that ends the box.
    if (also) also();
    if (QAbstractButton* pressed = box->button(button)) {
      QTest::mouseClick(pressed, Qt::LeftButton);
    } else {
      box->close();
    }
  });
}

}  // namespace fixtures
