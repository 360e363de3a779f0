#pragma once

#include <QMainWindow>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/ui/Placement.h"
#include "ui_Unit1.h"

class QMenu;
class QLineEdit;
class TListBox;
class TFindFile;
class TacTrayIcon;
struct TSearchText;
class TabfOneInstance;

// The main window: a four-step wizard that lists text files and searches them.
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  TForm1();
  ~TForm1() override;

  Ui::TForm1 ui;
  QMenu* PopupMenu1 = nullptr;
  TacTrayIcon* acTrayIcon1 = nullptr;
  TabfOneInstance* abfOneInstance1 = nullptr;
  TFindFile* FindFile1 = nullptr;

  // Creation and destruction: the settings file.
  void FormCreate();
  void FormDestroy();
  // Step 1: start folder, subfolder switch and file list.
  void btnOpenFolderClick();
  void CheckBox1Click();
  void Button2Click();
  // Step 3: the search run.
  void Button1Click();
  // Step 4 and the lists: details and opening.
  void HitListClick();
  void HitListDblClick();
  void TextFileListDblClick();
  // Menus.
  void FileExitItemClick();
  void HelpAboutItemClick();
  void VisitBrelmontWebsite1Click();
  void RestoreMainForm1Click();
  void Exit1Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateComponents();
  void ConnectHandlers();
  // Switches the page; a focus on the page that is left moves to the new page's first control.
  void ShowPage(QWidget* page);
  // Label7: the number of files in the file list.
  void ShowFileCount();
  [[nodiscard]] bool AskYes(std::string_view question);
  // Searches every listed file for the texts and lists the hits in list order; a file that
  // cannot be read ends the search with its error, the hits before it listed.
  void SearchListedFiles(const std::vector<TSearchText>& texts);
  void ShowDetails(const std::string& fileName);
  void OpenListed(const TListBox& list);

  TComponent components_{nullptr};
  TFirstPlacement placement_{*this};
};

extern TForm1* Form1;

// Lets the user choose a folder: its path with a trailing "/", or empty when cancelled.
// Flags 1: file-system folders only.
[[nodiscard]] std::string ChooseFolder(std::string_view title, int flags);

// Moves the focus to an edit and selects its whole text.
void FocusEdit(QLineEdit& edit);

// The maker's web addresses.
inline constexpr const char* MakerWebAddress = "https://brelmont.example/";
