#include "platform/ui/WindowStyle.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QStyleOption>

int TWindowStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
  if (metric == PM_TabBarTabHSpace) return 12;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

void TWindowStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
  QProxyStyle::drawPrimitive(element, option, painter, widget);
  // Inside the pane's outline and its inner light line.
  if (element == PE_FrameTabWidget) {
    painter->fillRect(option->rect.adjusted(2, 2, -3, -4), option->palette.window());
  }
}

void TWindowStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
  QProxyStyle::drawControl(element, option, painter, widget);
  // The selected tab is of one piece with its page: inside its outline, down to the page.
  if (element == CE_TabBarTabShape && (option->state & State_Selected)) {
    painter->fillRect(option->rect.adjusted(2, 2, -2, 0), option->palette.window());
  }
}

void UseWindowLook() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  QApplication::setFont(font);
  // QApplication takes ownership of the style, so it is not deleted here.
  QApplication::setStyle(new TWindowStyle(QStringLiteral("Fusion")));
}
