#include "platform/ui/Shell.h"

#include <QDesktopServices>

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
  const QByteArray path = QByteArray::fromStdString(ExpandFileName(fileName));
  // Encoded from the name's bytes: decoding first would turn bytes that are not UTF-8 into
  // replacement characters, and another file name.
  Open(QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode));
}

void ShellOpenUrl(const QString& address) {
  Open(QUrl(address));
}

void SetShellRecorder(std::function<void(const QUrl&)> recorder) {
  Recorder() = std::move(recorder);
}
