#pragma once

#include <QProxyStyle>

// The platform's style with tabs as narrow as the window layouts were drawn for.
class TWindowStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
};

// Uses the window fonts (Liberation Sans, 11 pixels) and the style for the whole program.
void UseWindowLook();
