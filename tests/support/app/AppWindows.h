#pragma once

#include "app/Unit1.h"

namespace fixtures {

// The main window (and, when asked, the about window) created by the application object as
// the program makes them, the first as its main window; both are destroyed at the end of the
// scope, and the instance lock is let go.
class AppWindows {
 public:
  explicit AppWindows(bool withAbout = false);
  ~AppWindows();
  AppWindows(const AppWindows&) = delete;
  AppWindows& operator=(const AppWindows&) = delete;

  TForm1* operator->() const { return Form1; }
  TForm1& operator*() const { return *Form1; }
};

}  // namespace fixtures
