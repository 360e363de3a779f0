/*
 * Sets one font and one style for the whole application; the style overrides a single measure and
 * leaves the rest to the style it wraps.
 */
#include "platform/ui/WindowStyle.h"

#include <QApplication>
#include <QFont>

int TWindowStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
  if (metric == PM_TabBarTabHSpace) return 12;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

void UseWindowLook() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  QApplication::setFont(font);
  // QApplication takes ownership of the style, so it is not deleted here.
  QApplication::setStyle(new TWindowStyle(QStringLiteral("Fusion")));
}
