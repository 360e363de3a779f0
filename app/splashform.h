#pragma once

#include <QWidget>

#include "ui_splashform.h"

// The start-up splash window: product, maker and picture; no behaviour of its own.
class TSplash : public QWidget {
  Q_OBJECT

 public:
  TSplash();

  Ui::TSplash ui;

  // Decodes the picture, shows the window centred on the primary screen and paints it
  // completely. A picture that is missing or cannot be decoded raises Exception.
  void ShowAtOnce();
};

extern TSplash* Splash;
