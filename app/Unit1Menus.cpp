/*
 * Answers the menu commands; both exits terminate the application just as closing the main window
 * does.
 */
#include "app/Unit1.h"
#include "app/viewAbout.h"
#include "platform/ui/Application.h"
#include "platform/ui/Shell.h"

void TForm1::FileExitItemClick() {
  Application().Terminate();
}

void TForm1::Exit1Click() {
  Application().Terminate();
}

void TForm1::RestoreMainForm1Click() {
  Application().Restore();
}

void TForm1::HelpAboutItemClick() {
  // The about window is created after the main window and cleared at shutdown, so the pointer can
  // be null.
  if (AboutBox != nullptr) AboutBox->exec();
}

void TForm1::VisitBrelmontWebsite1Click() {
  ShellOpenUrl(QString::fromLatin1(MakerWebAddress));
}
