#include <QListWidget>

#include "app/Unit1.h"
#include "core/TextScanner.h"
#include "platform/ui/EditBytes.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ShowAtOnce.h"
#include "platform/ui/Texts.h"

namespace {

constexpr std::string_view NoTextNotice =
    "You have not selected a text string to search for in the selected files.";
constexpr std::string_view NoFilesNotice =
    "There are no files to search.  Please select files the files to be searched.";
constexpr std::string_view WildcardQuestion =
    "We have detected that you have used wildcard keys ( * or ?) in your search.  These are not "
    "required, unless you are actually wanting to match these characters.\r\n\r\nDo you wish to "
    "continue ?";
constexpr std::string_view NoMatchNotice = "Search Completed.  No matching records found.";

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

// One search string as the run uses it.
struct SearchText {
  std::string Text;
  bool CaseSensitive = false;
};

SearchText WorkingText(const std::string& typed, bool partialMatch, bool caseSensitive) {
  return {partialMatch ? typed : " " + typed + " ", caseSensitive};
}

bool Found(const std::string& fileName, const SearchText& search) {
  return FindTextInFile(fileName, search.Text, search.CaseSensitive) >= 0;
}

// The scanner cannot move on with a text of a whole block or longer.
bool FitsScanner(const SearchText& search, std::string_view name) {
  if (static_cast<std::int64_t>(search.Text.size()) < ScanBlockSize) return true;
  ShowMessage(std::string(name) +
              " is too long to search for: with the blanks that \"Partial Match\" off adds, a "
              "search string may be at most " +
              std::to_string(ScanBlockSize - 1) + " bytes long.");
  return false;
}

}  // namespace

void TForm1::Button1Click() {
  const std::string text1 = EditBytes(*ui.Edit1);
  const std::string text2 = EditBytes(*ui.Edit2);
  if (text1.empty()) return ShowMessage(NoTextNotice);
  if (ui.TextFileList->count() == 0) return ShowMessage(NoFilesNotice);
  if ((HasWildcard(text1) || HasWildcard(text2)) && !AskYes(WildcardQuestion)) {
    if (HasWildcard(text2)) FocusEdit(*ui.Edit2);
    if (HasWildcard(text1)) FocusEdit(*ui.Edit1);
    return;
  }
  const SearchText first = WorkingText(text1, ui.PMatch1->isChecked(), ui.CSensitive1->isChecked());
  const SearchText second =
      WorkingText(text2, ui.PMatch2->isChecked(), ui.CSensitive2->isChecked());
  const bool secondInUse = !text2.empty();
  if (!FitsScanner(first, "Search String 1") ||
      (secondInUse && !FitsScanner(second, "Search String 2"))) {
    return;
  }

  ui.HitList->clear();
  ShowAtOnce(*ui.Label26);
  for (int row = 0; row < ui.TextFileList->count(); ++row) {
    const std::string fileName = PathItem(*ui.TextFileList, row);
    const bool firstFound = Found(fileName, first);
    const bool secondFound = !secondInUse || Found(fileName, second);
    if (firstFound && secondFound) AddPathItem(*ui.HitList, fileName);
  }
  ui.Label26->hide();

  if (ui.HitList->count() == 0) return ShowMessage(NoMatchNotice);
  ShowPage(ui.TabSheet3);
  ui.HitList->setFocus();
  ShowMessage("Search Completed.  " + std::to_string(ui.HitList->count()) +
              " matching records found.");
}
