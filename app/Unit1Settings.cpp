/*
 * Fills the main window's controls from the settings file at creation and writes them back at
 * destruction. When no file exists, first-start values are written and the controls keep what they
 * already hold. FormCreate then prepares FindFile1 from the controls, without collecting files.
 */
#include "app/Settings.h"
#include "app/Unit1.h"
#include "core/FindFile.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Paths.h"
#include "platform/ui/EditBytes.h"
#include "platform/ui/PathLabel.h"

void TForm1::FormCreate() {
  const std::string path = SettingsPath();
  if (FileExists(path)) {
    const TSearchSettings settings = ReadSearchSettings(TIniFile(path));
    ui.CheckBox1->setChecked(settings.UseSubFolders);
    SetEditBytes(*ui.Edit3, settings.FileMask);
    SetPathText(*ui.txtFolder, settings.InitialFolder);
    SetEditBytes(*ui.Edit1, settings.Search1.TextToFind);
    ui.CSensitive1->setChecked(settings.Search1.CaseSensitive);
    ui.PMatch1->setChecked(settings.Search1.PartialMatching);
    SetEditBytes(*ui.Edit2, settings.Search2.TextToFind);
    ui.CSensitive2->setChecked(settings.Search2.CaseSensitive);
    ui.PMatch2->setChecked(settings.Search2.PartialMatching);
  } else {
    TIniFile ini(path);
    WriteFirstStartSettings(ini);
  }

  const std::string folder = PathText(*ui.txtFolder);
  // No folder ends the set-up here: finder, count label and page stay as they are.
  if (folder.empty()) return;
  FindFile1->SetInSubFolders(ui.CheckBox1->isChecked());
  const std::string filter = EditBytes(*ui.Edit3);
  // "a*" becomes "a*.txt"; an empty filter becomes "*.txt".
  FindFile1->SetFileMask(filter.empty() ? "*.txt" : filter + ".txt");
  FindFile1->SetPath(folder);
  ShowFileCount();
  ShowPage(ui.TabSheet1);
}

void TForm1::FormDestroy() {
  TIniFile ini(SettingsPath());
  // The values are positional and must stay in the field order of TSearchSettings.
  WriteSearchSettings(
      ini, {ui.CheckBox1->isChecked(),
            EditBytes(*ui.Edit3),
            PathText(*ui.txtFolder),
            {EditBytes(*ui.Edit1), ui.CSensitive1->isChecked(), ui.PMatch1->isChecked()},
            {EditBytes(*ui.Edit2), ui.CSensitive2->isChecked(), ui.PMatch2->isChecked()}});
}
