#pragma once

// Answers a modal window from inside its own event loop.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace fixtures {

// Calls answer with the next modal window once it is up (from inside its own loop), for at
// most five seconds.
inline void AnswerModal(std::function<void(QWidget*)> answer) {
  auto* timer = new QTimer(qApp);
  auto waited = std::make_shared<QElapsedTimer>();
  waited->start();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, waited, answer] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr && waited->elapsed() < 5000) return;
    timer->stop();
    timer->deleteLater();
    if (modal != nullptr) answer(modal);
  });
  timer->start(10);
}

}  // namespace fixtures
