/*
 * Makes and destroys the forms through the application object, then clears the global form
 * pointers before letting the instance lock go.
 */
#include "tests/support/app/AppWindows.h"

#include "app/viewAbout.h"
#include "platform/ui/Application.h"
#include "platform/ui/OneInstance.h"

namespace fixtures {

AppWindows::AppWindows(bool withAbout) {
  Application().CreateForm(Form1);
  if (withAbout) Application().CreateForm(AboutBox);
}

AppWindows::~AppWindows() {
  Application().DestroyForms();
  Form1 = nullptr;
  AboutBox = nullptr;
  ReleaseInstanceMutex();
}

}  // namespace fixtures
