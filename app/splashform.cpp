/*
 * Shows the splash and paints it within ShowAtOnce, so that the caller can then sleep without
 * handling events.
 */
#include "app/splashform.h"

#include <QElapsedTimer>
#include <QFile>
#include <QWindow>

#include "platform/runtime/Exceptions.h"
#include "platform/ui/JpegImage.h"
#include "platform/ui/Placement.h"

TSplash* Splash = nullptr;

namespace {

QImage SplashPicture() {
  QFile file(QStringLiteral(":/forms/splash.jpg"));
  if (!file.open(QIODevice::ReadOnly)) throw Exception("The splash picture is missing");
  return DecodeJpeg(file.readAll().toStdString());
}

}  // namespace

TSplash::TSplash() {
  ui.setupUi(this);
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
}

void TSplash::ShowAtOnce() {
  // Decoded before show(), so a missing picture raises before the window appears.
  ui.Image6->SetPicture(SplashPicture());
  CentreOnScreen(*this);
  show();
  // The window system must map the window before anything painted shows; no input is handled.
  QElapsedTimer waited;
  waited.start();
  // The native window, and with it windowHandle(), is there only after show(). The wait gives up
  // after 1000 ms if the window is not reported exposed.
  while (!windowHandle()->isExposed() && waited.elapsed() < 1000) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
  }
  repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
