#include "app/viewAbout.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox() {
  ui.setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Modal to its owner, the main window: the tray icon goes on answering while it is up.
  setWindowModality(Qt::WindowModal);
  ui.ProgramIcon->SetCenter(false);
  ui.ProgramIcon->SetPicture(QImage(QStringLiteral(":/forms/cogwheel.png")));
  // OK (also as the default button for Enter) closes the window with the result OK.
  connect(ui.OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::showEvent(QShowEvent* event) {
  ui.OKButton->setFocus();
  QDialog::showEvent(event);
}
