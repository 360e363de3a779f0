/*
 * Both public calls funnel into Show, which hands the box to the answerer if one is set, or else
 * runs a modal QMessageBox and maps the pressed button to an ID constant. The answerer lives in
 * one function-local static, so it must be set before the box it is to catch.
 */
#include "platform/ui/MessageBox.h"

#include <QMessageBox>
#include <QString>

#include "platform/ui/Application.h"
#include "platform/ui/LocalText.h"

namespace {

std::function<int(const TShownBox&)>& Answerer() {
  static std::function<int(const TShownBox&)> answerer;
  return answerer;
}

QString BoxText(std::string_view text) {
  QString result = FromLocal(text);
  return result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

int Show(QWidget* owner, std::string_view text, std::string_view caption, int style) {
  if (Answerer())
    return Answerer()(TShownBox{std::string(text), std::string(caption), style, owner});
  QMessageBox box(owner);
  box.setWindowTitle(BoxText(caption));
  // Texts hold paths and typed texts: never markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(BoxText(text));
  // MB_NOTICE is -1, which has every bit set, so it is compared before any mask; otherwise it
  // would match MB_YESNO and get two buttons.
  if (style == MB_NOTICE) {
    box.setStandardButtons(QMessageBox::Ok);
  } else if (style & MB_YESNO) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  // Style 0x24 gives Yes and No with the question icon; 0x10 gives OK with the error icon.
  if (style != MB_NOTICE && (style & MB_ICONQUESTION) == MB_ICONQUESTION) {
    box.setIcon(QMessageBox::Question);
  } else if (style != MB_NOTICE && (style & MB_ICONERROR)) {
    box.setIcon(QMessageBox::Critical);
  }
  switch (box.exec()) {
    case QMessageBox::Yes:
      return IDYES;
    case QMessageBox::No:
      return IDNO;
    default:
      return IDOK;
  }
}

}  // namespace

int MessageBox(QWidget* owner, std::string_view text, std::string_view caption, int style) {
  return Show(owner, text, caption, style);
}

void ShowMessage(std::string_view text) {
  Show(Application().MainForm(), text, Application().Title(), MB_NOTICE);
}

void SetMessageBoxAnswerer(std::function<int(const TShownBox&)> answerer) {
  Answerer() = std::move(answerer);
}
