#pragma once

#include <QProxyStyle>

// The platform's style with tabs as narrow as the window layouts were drawn for, and tab
// pages in the window's own colour, as the layouts' etched frames need: on the lighter page
// colour of the platform's style their light line would not show.
class TWindowStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
};

// Uses the window fonts (Liberation Sans, 11 pixels) and the style for the whole program.
void UseWindowLook();
