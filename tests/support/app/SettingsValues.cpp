/*
 * Copies nine settings between the main window's controls and a TNine, one function for each
 * direction, so what Hold sets can be read back by Held and compared with ==.
 */
#include "tests/support/app/SettingsValues.h"

namespace fixtures {

TNine Held(const TForm1& form) {
  const auto& ui = form.ui;
  // Matched by position, so the order here must stay that of TNine's fields.
  return {ui.CheckBox1->isChecked(),
          ui.Edit3->text(),
          ui.txtFolder->text(),
          ui.Edit1->text(),
          ui.CSensitive1->isChecked(),
          ui.PMatch1->isChecked(),
          ui.Edit2->text(),
          ui.CSensitive2->isChecked(),
          ui.PMatch2->isChecked()};
}

void Hold(TForm1& form, const TNine& values) {
  auto& ui = form.ui;
  ui.CheckBox1->setChecked(values.subfolders);
  ui.Edit3->setText(values.filter);
  ui.txtFolder->setText(values.folder);
  ui.Edit1->setText(values.text1);
  ui.CSensitive1->setChecked(values.case1);
  ui.PMatch1->setChecked(values.partial1);
  ui.Edit2->setText(values.text2);
  ui.CSensitive2->setChecked(values.case2);
  ui.PMatch2->setChecked(values.partial2);
}

}  // namespace fixtures
