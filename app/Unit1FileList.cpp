/*
 * Handles step 1: choosing the start folder, switching subfolders and collecting the file list.
 * Button2Click checks its input first, asking or refusing, and only then changes FindFile1, fills
 * TextFileList and moves to the next page. Its early returns leave the old list in place.
 */
#include "app/Unit1.h"
#include "core/FindFile.h"
#include "platform/runtime/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/EditBytes.h"
#include "platform/ui/FolderChooser.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PathLabel.h"
#include "platform/ui/ShowAtOnce.h"

namespace {

constexpr std::string_view FullStopQuestion =
    "We have detected that you have used a \".\" in your file filter.  If you have entered the "
    "file name with the .txt extension, please change your entry to reflect only the file name "
    "without the extension\r\n\r\nDo you wish to continue ?";
constexpr std::string_view NoWildcardQuestion =
    "We have detected that you have not used wildcard keys ( * or ?) in your search.  Unless you "
    "are searching for a specific file, this may be an error. \r\n\r\nDo you wish to continue ?";
constexpr std::string_view InvalidFolderText =
    "You have specified an invalid Search Directory.  Please select a valid directory.";

}  // namespace

std::string ChooseFolder(std::string_view title, int flags) {
  return BrowseForFolder(Application().MainForm(), title, flags);
}

void TForm1::btnOpenFolderClick() {
  const std::string folder = ChooseFolder("Choose a folder with TXT files", BIF_RETURNONLYFSDIRS);
  if (!folder.empty()) SetPathText(*ui.txtFolder, folder);
}

void TForm1::CheckBox1Click() {
  FindFile1->SetInSubFolders(ui.CheckBox1->isChecked());
}

void TForm1::Button2Click() {
  const std::string folder = PathText(*ui.txtFolder);
  if (folder.empty()) return;
  const std::string filter = EditBytes(*ui.Edit3);
  // The two questions are independent and can both come up. With "report.txt" the full stop is
  // asked about first, then the missing wildcard; two yes answers give the mask "report.txt.txt",
  // since the extension is added regardless.
  if (filter.find('.') != std::string::npos && !AskYes(FullStopQuestion)) {
    FocusEdit(*ui.Edit3);
    return;
  }
  // An empty filter has no wildcard either, so it is asked about as well.
  if (filter.find_first_of("*?") == std::string::npos && !AskYes(NoWildcardQuestion)) {
    FocusEdit(*ui.Edit3);
    return;
  }
  if (!DirectoryExists(folder)) {
    MessageBox(this, InvalidFolderText, "Invalid Search Directory", MB_OK | MB_ICONERROR);
    return;
  }
  ShowAtOnce(*ui.Label6);
  FindFile1->SetFileMask(filter + ".txt");
  FindFile1->SetPath(folder);
  ui.TextFileList->Assign(FindFile1->CollectFiles());
  // Reads the list's own count, so it has to follow Assign.
  ShowFileCount();
  ui.Label6->hide();
  ShowPage(ui.TabSheet4);
}
