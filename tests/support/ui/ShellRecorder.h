#pragma once

#include <QUrl>
#include <vector>

namespace fixtures {

// While this lives, the shell's open requests are recorded instead of passed on.
class ShellRecorder {
 public:
  ShellRecorder();
  ~ShellRecorder();
  ShellRecorder(const ShellRecorder&) = delete;
  ShellRecorder& operator=(const ShellRecorder&) = delete;

  std::vector<QUrl> urls;
};

}  // namespace fixtures
