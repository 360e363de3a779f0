/*
 * Installs a recorder that appends to urls, and removes it before urls is destroyed.
 */
#include "tests/support/ui/ShellRecorder.h"

#include "platform/ui/Shell.h"

namespace fixtures {

ShellRecorder::ShellRecorder() {
  SetShellRecorder([this](const QUrl& url) { urls.push_back(url); });
}

ShellRecorder::~ShellRecorder() {
  SetShellRecorder(nullptr);
}

}  // namespace fixtures
