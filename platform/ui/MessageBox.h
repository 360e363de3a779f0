#pragma once

#include <functional>
#include <string>
#include <string_view>

class QWidget;

inline constexpr int MB_OK = 0x00;
inline constexpr int MB_YESNO = 0x04;
inline constexpr int MB_ICONERROR = 0x10;
inline constexpr int MB_ICONQUESTION = 0x20;
// The style that TShownBox reports for a plain notice.
inline constexpr int MB_NOTICE = -1;
inline constexpr int IDOK = 1;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// A modal message box owned by owner (none: modal to the application): caption, text, the buttons
// and icon of style. Gives IDOK, IDYES or IDNO. The text is shown as plain text, never as
// markup; "\r\n" in it is a line break.
int MessageBox(QWidget* owner, std::string_view text, std::string_view caption, int style);

// The plain notice: the application title as caption, one OK button, modal.
void ShowMessage(std::string_view text);

// What a box showed, for tests.
struct TShownBox {
  std::string Text;
  std::string Caption;
  int Style = 0;
  QWidget* Owner = nullptr;
};

// Test seam: while set, boxes are not shown; each is handed to the answerer, which gives the
// button pressed.
void SetMessageBoxAnswerer(std::function<int(const TShownBox&)> answerer);
