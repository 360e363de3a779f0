/*
 * Runs step 3: checks the typed texts, searches the listed files and shows the hits. Button1Click
 * stops at the first failed check, and the previous hits are cleared only once the checks have
 * passed. SearchListedFiles hands the paths to SearchFiles and turns the row numbers it gets back
 * into paths for HitList, whose count then decides between the no-match notice and the hit page.
 */
#include "app/Unit1.h"
#include "core/SearchFiles.h"
#include "core/TextScanner.h"
#include "platform/ui/EditBytes.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ShowAtOnce.h"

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

// With partial matching off the typed text gets a blank on each side, so "cat" is searched for as
// " cat ", two bytes longer.
TSearchText WorkingText(const std::string& typed, bool partialMatch, bool caseSensitive) {
  return {partialMatch ? typed : " " + typed + " ", caseSensitive};
}

// The scanner cannot move on with a text of a whole block or longer.
bool FitsScanner(const TSearchText& search, std::string_view name) {
  // The limit applies to the text with its blanks: with partial matching off, ScanBlockSize - 3
  // typed bytes pass and ScanBlockSize - 2 are refused.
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
  if (ui.TextFileList->Count() == 0) return ShowMessage(NoFilesNotice);
  if ((HasWildcard(text1) || HasWildcard(text2)) && !AskYes(WildcardQuestion)) {
    // Text 1 is handled last so that its edit ends up with the focus when both texts have
    // wildcards.
    if (HasWildcard(text2)) FocusEdit(*ui.Edit2);
    if (HasWildcard(text1)) FocusEdit(*ui.Edit1);
    return;
  }
  const TSearchText first =
      WorkingText(text1, ui.PMatch1->isChecked(), ui.CSensitive1->isChecked());
  const TSearchText second =
      WorkingText(text2, ui.PMatch2->isChecked(), ui.CSensitive2->isChecked());
  // Judged by the typed text, because with partial matching off an empty text 2 has become two
  // blanks in second.
  const bool secondInUse = !text2.empty();
  if (!FitsScanner(first, "Search String 1") ||
      (secondInUse && !FitsScanner(second, "Search String 2"))) {
    return;
  }

  ui.HitList->Clear();
  ShowAtOnce(*ui.Label26);
  SearchListedFiles(secondInUse ? std::vector{first, second} : std::vector{first});
  ui.Label26->hide();

  if (ui.HitList->Count() == 0) return ShowMessage(NoMatchNotice);
  ShowPage(ui.TabSheet3);
  ui.HitList->setFocus();
  ShowMessage("Search Completed.  " + std::to_string(ui.HitList->Count()) +
              " matching records found.");
}

void TForm1::SearchListedFiles(const std::vector<TSearchText>& texts) {
  const std::vector<std::string>& files = ui.TextFileList->Paths();
  TSearchResult result = SearchFiles(files, texts);
  std::vector<std::string> hits;
  hits.reserve(result.Hits.size());
  // Each hit is an index into files: hits 0 and 2 give the first and the third path.
  for (std::size_t row : result.Hits) hits.push_back(files[row]);
  // The hits before a file that could not be read stay listed; its error ends the run.
  ui.HitList->Assign(std::move(hits));
  if (result.Error) std::rethrow_exception(result.Error);
}
