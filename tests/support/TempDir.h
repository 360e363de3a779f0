#pragma once

#include <QTemporaryDir>
#include <string>

namespace fixtures {

// A temporary folder whose path ends without "/"; removed with everything below it, also
// below entries the test made unreadable and past the path-length limit. Paths are bytes, as
// the runtime takes them.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  [[nodiscard]] bool IsValid() const { return dir_.isValid(); }
  [[nodiscard]] const std::string& Path() const { return path_; }
  // The folder followed by "/" and name.
  [[nodiscard]] std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  QTemporaryDir dir_;
  std::string path_;
};

}  // namespace fixtures
