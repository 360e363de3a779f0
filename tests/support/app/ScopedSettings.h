#pragma once

#include <QByteArray>
#include <string>

#include "tests/support/TempDir.h"

namespace fixtures {

// While this lives the settings file is <temporary folder>/tarnwick.ini. Destroy every form
// before it, as a form writes the file when it goes.
class ScopedSettings {
 public:
  ScopedSettings();
  // Starts with a file of these bytes.
  explicit ScopedSettings(const std::string& contents);
  ~ScopedSettings();
  ScopedSettings(const ScopedSettings&) = delete;
  ScopedSettings& operator=(const ScopedSettings&) = delete;

  [[nodiscard]] std::string Path() const { return dir_ / "tarnwick.ini"; }
  [[nodiscard]] std::string Folder() const { return dir_.Path(); }
  [[nodiscard]] QByteArray Contents() const;

 private:
  TempDir dir_;
};

}  // namespace fixtures
