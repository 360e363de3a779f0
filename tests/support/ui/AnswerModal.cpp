/*
 * Polls every 10 ms with a timer, which still fires inside a modal window's own event loop.
 */
#include "tests/support/ui/AnswerModal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>

namespace fixtures {

void AnswerModal(std::function<void(QWidget*)> answer) {
  auto* timer = new QTimer(qApp);
  auto waited = std::make_shared<QElapsedTimer>();
  waited->start();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, waited, answer] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr && waited->elapsed() < 5000) return;
    // Stopped before answering, because answer may run an event loop in which the timer would fire
    // again.
    timer->stop();
    timer->deleteLater();
    if (modal != nullptr) answer(modal);
  });
  timer->start(10);
}

}  // namespace fixtures
