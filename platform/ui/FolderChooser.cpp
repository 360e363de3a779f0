#include "platform/ui/FolderChooser.h"

#include <QFile>
#include <QFileDialog>

#include "platform/runtime/Paths.h"
#include "platform/ui/LocalText.h"

namespace {

std::function<std::string(std::string_view)>& Answerer() {
  static std::function<std::string(std::string_view)> answerer;
  return answerer;
}

}  // namespace

std::string BrowseForFolder(QWidget* owner, std::string_view title, int flags) {
  if (Answerer()) return Answerer()(title);
  const auto options =
      (flags & BIF_RETURNONLYFSDIRS) ? QFileDialog::ShowDirsOnly : QFileDialog::Options();
  const QString folder =
      QFileDialog::getExistingDirectory(owner, FromLocal(title), QString(), options);
  if (folder.isEmpty()) return {};
  return IncludeTrailingPathDelimiter(QFile::encodeName(folder).toStdString());
}

void SetFolderChooserAnswerer(std::function<std::string(std::string_view)> answerer) {
  Answerer() = std::move(answerer);
}
