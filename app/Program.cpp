/*
 * Carries the program from start-up to its exit code. The settings path is fixed first, the splash
 * comes and goes before any lasting window exists, and the main window is created before the about
 * window. After the message loop the windows are destroyed, their globals cleared and the instance
 * mutex released, in that order.
 */
#include "app/Program.h"

#include <chrono>
#include <memory>
#include <thread>

#include "app/Settings.h"
#include "app/Unit1.h"
#include "app/splashform.h"
#include "app/viewAbout.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LifecycleTrace.h"
#include "platform/ui/OneInstance.h"
#include "platform/ui/WindowStyle.h"

TForm1* Form1 = nullptr;

namespace {

// Shown, painted, left on screen for half a second without handling messages, and freed on
// every way out.
void ShowSplash() {
  auto splash = std::make_unique<TSplash>();
  Splash = splash.get();
  Guarded([&] {
    splash->ShowAtOnce();
    TraceStep("splash shown");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    splash->close();
  });
  Splash = nullptr;
  splash.reset();
  TraceStep("splash freed");
}

}  // namespace

int RunProgram(int argc, char** argv) {
  FixSettingsPath();
  TApplication application(argc, argv);
  UseWindowLook();
  ShowSplash();
  application.SetTitle("Tarnwick");
  TraceStep("title set");
  application.CreateForm(Form1);
  TraceStep("main window created");
  application.CreateForm(AboutBox);
  TraceStep("about window created");
  application.Run();
  TraceStep("message loop ended");
  // Destroying the main window writes the settings file (FormDestroy), so the mutex is held until
  // that is done.
  application.DestroyForms();
  Form1 = nullptr;
  AboutBox = nullptr;
  ReleaseInstanceMutex();
  TraceStep("instance mutex released");
  return 0;
}
