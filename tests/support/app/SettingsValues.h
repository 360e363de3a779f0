#pragma once

// The nine values that the settings file keeps, as the main window's controls hold them.

#include <QMetaType>
#include <QString>

#include "app/Unit1.h"

namespace fixtures {

struct TNine {
  bool subfolders = true;
  QString filter, folder, text1;
  bool case1 = true, partial1 = true;
  QString text2;
  bool case2 = true, partial2 = true;
  bool operator==(const TNine&) const = default;
};

// What the controls hold.
[[nodiscard]] TNine Held(const TForm1& form);

// Sets the controls to the values.
void Hold(TForm1& form, const TNine& values);

}  // namespace fixtures

Q_DECLARE_METATYPE(fixtures::TNine)
