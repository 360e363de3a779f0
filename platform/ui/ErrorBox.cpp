/*
 * Words an error's message for display and shows it in a message box.
 */
#include "platform/ui/ErrorBox.h"

#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  // The cast makes bytes from 0x80 up sort after "."; "Failed" becomes "Failed.", while "Done!"
  // stays.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

void ShowException(const std::exception& error) {
  MessageBox(nullptr, ErrorBoxText(error.what()), Application().Title(), MB_OK | MB_ICONERROR);
}
