#pragma once

#include <QImage>
#include <QWidget>

// A picture drawn scaled into the widget's area with its proportions kept; centred in the
// area or drawn from its top-left corner.
class TImage : public QWidget {
  Q_OBJECT

 public:
  explicit TImage(QWidget* parent = nullptr) : QWidget(parent) {}

  void SetPicture(QImage picture);
  void SetCenter(bool center);
  // Where the picture is drawn within the area.
  [[nodiscard]] QRect PictureRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  bool center_ = true;
};
