#include "platform/ui/Shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

#include "platform/runtime/Paths.h"
#include "platform/runtime/Utf8.h"

namespace {

std::function<void(const QUrl&)>& Recorder() {
  static std::function<void(const QUrl&)> recorder;
  return recorder;
}

// xdg-open without a desktop environment asks a helper for the file's type that refuses a
// name which is not valid UTF-8; gio, where it is installed, opens any name with the same
// default application. The address is plain ASCII, so no byte of the name is re-encoded.
bool OpenThroughGio(const QUrl& url) {
  const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
  return !gio.isEmpty() && QProcess::startDetached(
                               gio, {QStringLiteral("open"), QString::fromLatin1(url.toEncoded())});
}

// The recorder while a test has set one, else the desktop.
void Open(const QUrl& url) {
  if (Recorder()) return Recorder()(url);
  QDesktopServices::openUrl(url);
}

}  // namespace

void ShellOpenFile(const std::string& fileName) {
  const std::string path = ExpandFileName(fileName);
  // Encoded from the name's bytes: decoding first would turn bytes that are not UTF-8 into
  // replacement characters, and another file name.
  const QUrl url = QUrl::fromEncoded(
      "file://" + QByteArray::fromStdString(path).toPercentEncoding("/"), QUrl::StrictMode);
  if (!Recorder() && !IsValidUtf8(path) && OpenThroughGio(url)) return;
  Open(url);
}

void ShellOpenUrl(const QString& address) {
  Open(QUrl(address));
}

void SetShellRecorder(std::function<void(const QUrl&)> recorder) {
  Recorder() = std::move(recorder);
}
