#include "platform/ui/Shell.h"

#include <QDesktopServices>
#include <QFile>

#include "platform/runtime/Paths.h"

namespace {

std::function<void(const QUrl&)>& Recorder() {
  static std::function<void(const QUrl&)> recorder;
  return recorder;
}

void Open(const QUrl& url) {
  if (Recorder()) {
    Recorder()(url);
    return;
  }
  QDesktopServices::openUrl(url);
}

}  // namespace

void ShellOpenFile(const std::string& fileName) {
  const std::string path = ExpandFileName(fileName);
  Open(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))));
}

void ShellOpenUrl(const QString& address) {
  Open(QUrl(address));
}

void SetShellRecorder(std::function<void(const QUrl&)> recorder) {
  Recorder() = std::move(recorder);
}
