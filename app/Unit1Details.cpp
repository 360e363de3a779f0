#include "app/Unit1.h"
#include "core/FileInfo.h"
#include "platform/runtime/Paths.h"
#include "platform/ui/DateText.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/LocalText.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Shell.h"

namespace {

// The selected file when it exists; a listed file that is gone gets the notice.
bool ExistingSelection(const TListBox& list, std::string& fileName) {
  const int row = list.ItemIndex();
  if (row < 0) return false;
  fileName = list.Path(row);
  if (FileExists(fileName)) return true;
  ShowMessage("TextFile: \r\n" + fileName + "\r\ndoes not exist!");
  return false;
}

}  // namespace

void TForm1::HitListClick() {
  std::string fileName;
  if (ExistingSelection(*ui.HitList, fileName)) ShowDetails(fileName);
}

void TForm1::ShowDetails(const std::string& fileName) {
  ui.Label25->setText(FromLocal(FileSizeText(fileName) + " Bytes"));
  TDateTime created = 0, accessed = 0, written = 0;
  if (ReadFileDates(fileName, created, accessed, written)) {
    ui.Label23->setText(DateText(created));
    ui.Label4->setText(DateText(written));
  } else {
    // Without readable dates the previous file's dates must not stand beside this size.
    ui.Label23->setText(QStringLiteral(" "));
    ui.Label4->setText(QStringLiteral(" "));
  }
}

void TForm1::HitListDblClick() {
  OpenListed(*ui.HitList);
}

void TForm1::TextFileListDblClick() {
  OpenListed(*ui.TextFileList);
}

void TForm1::OpenListed(const TListBox& list) {
  std::string fileName;
  if (ExistingSelection(list, fileName)) ShellOpenFile(fileName);
}
