/*
 * Stores a picture and paints it at the rectangle PictureRect works out anew for each paint, so a
 * changed widget size needs no extra bookkeeping.
 */
#include "platform/ui/Image.h"

#include <QPainter>

void TImage::SetPicture(QImage picture) {
  picture_ = std::move(picture);
  update();
}

void TImage::SetCenter(bool center) {
  center_ = center;
  update();
}

QRect TImage::PictureRect() const {
  if (picture_.isNull()) return {};
  const double aspect = static_cast<double>(picture_.width()) / picture_.height();
  int w = width();
  // The full width is tried first: a 400x200 picture in a 300x100 area gives 300x150, too tall, so
  // it becomes 200x100, at x 50 when centred.
  int h = static_cast<int>(w / aspect);
  if (h > height()) {
    h = height();
    w = static_cast<int>(h * aspect);
  }
  if (!center_) return {0, 0, w, h};
  return {(width() - w) / 2, (height() - h) / 2, w, h};
}

void TImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(PictureRect(), picture_);
}
