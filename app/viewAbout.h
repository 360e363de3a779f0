#pragma once

#include <QDialog>

#include "platform/ui/OwnedWindows.h"
#include "platform/ui/Placement.h"
#include "ui_viewAbout.h"

// The about window: company, product, version and the maker's web address.
class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  TAboutBox();

  Ui::TAboutBox ui;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TFirstPlacement placement_{*this};
  TOwnedWindow owned_{*this};
};

extern TAboutBox* AboutBox;
