#pragma once

#include <QLabel>

// A label that shows a web address, blue and underlined (red while the pointer is over it),
// and opens it in the default browser when clicked.
class TacURLLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TacURLLabel(QWidget* parent = nullptr);

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void SetColour(const QColor& colour);
};
