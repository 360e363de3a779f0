/*
 * Loads the settings into the controls when the main window is built and writes them back when it
 * is destroyed. In between the controls themselves hold the values, so both methods need them
 * alive. FormCreate also passes folder, mask and subfolder switch on to FindFile1, which must
 * exist by then.
 */
#include "app/Settings.h"
#include "app/Unit1.h"
#include "core/FindFile.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Paths.h"
#include "platform/ui/Texts.h"

namespace {

// The root folder stands for the design's drive root.
constexpr const char* DefaultFolder = "/";

}  // namespace

void TForm1::FormCreate() {
  const std::string path = SettingsPath();
  if (FileExists(path)) {
    const TIniFile ini(path);
    // The defaults in these reads are the values the other branch writes, so a missing key acts
    // like one in a fresh file.
    ui.CheckBox1->setChecked(ini.ReadBool("General", "UseSubFolders", true));
    ui.Edit3->setText(FromLocal(ini.ReadString("General", "FileMask", "*")));
    SetPathText(*ui.txtFolder, ini.ReadString("General", "InitialFolder", DefaultFolder));
    ui.Edit1->setText(FromLocal(ini.ReadString("TextSearch1", "TextToFind", "")));
    ui.CSensitive1->setChecked(ini.ReadBool("TextSearch1", "CaseSensitive", true));
    ui.PMatch1->setChecked(ini.ReadBool("TextSearch1", "PartialMatching", true));
    ui.Edit2->setText(FromLocal(ini.ReadString("TextSearch2", "TextToFind", "")));
    ui.CSensitive2->setChecked(ini.ReadBool("TextSearch2", "CaseSensitive", true));
    ui.PMatch2->setChecked(ini.ReadBool("TextSearch2", "PartialMatching", true));
  } else {
    // Only the file is filled here; the controls keep the values they have from the form's design.
    TIniFile ini(path);
    ini.WriteBool("General", "UseSubFolders", true);
    ini.WriteString("General", "InitialFolder", DefaultFolder);
    ini.WriteString("General", "FileMask", "*");
    for (const char* section : {"TextSearch1", "TextSearch2"}) {
      ini.WriteString(section, "TextToFind", "");
      ini.WriteBool(section, "CaseSensitive", true);
      ini.WriteBool(section, "PartialMatching", true);
    }
  }

  const std::string folder = PathText(*ui.txtFolder);
  // Without a folder, FindFile1 keeps the values that CreateComponents gave it.
  if (folder.empty()) return;
  // Setting the check box runs CheckBox1Click only when its state changes, so the switch is passed
  // on here in any case.
  FindFile1->SetInSubFolders(ui.CheckBox1->isChecked());
  const std::string filter = ToLocal(ui.Edit3->text());
  // An empty filter stands for all text files: "" gives "*.txt", while "a*" gives "a*.txt".
  FindFile1->SetFileMask(filter.empty() ? "*.txt" : filter + ".txt");
  FindFile1->SetPath(folder);
  ShowFileCount();
  ShowPage(ui.TabSheet1);
}

void TForm1::FormDestroy() {
  // Writes the same nine keys that FormCreate reads; a setting added to one method belongs in the
  // other as well.
  TIniFile ini(SettingsPath());
  ini.WriteBool("General", "UseSubFolders", ui.CheckBox1->isChecked());
  ini.WriteString("General", "FileMask", ToLocal(ui.Edit3->text()));
  ini.WriteString("General", "InitialFolder", PathText(*ui.txtFolder));
  ini.WriteString("TextSearch1", "TextToFind", ToLocal(ui.Edit1->text()));
  ini.WriteBool("TextSearch1", "CaseSensitive", ui.CSensitive1->isChecked());
  ini.WriteBool("TextSearch1", "PartialMatching", ui.PMatch1->isChecked());
  ini.WriteString("TextSearch2", "TextToFind", ToLocal(ui.Edit2->text()));
  ini.WriteBool("TextSearch2", "CaseSensitive", ui.CSensitive2->isChecked());
  ini.WriteBool("TextSearch2", "PartialMatching", ui.PMatch2->isChecked());
}
