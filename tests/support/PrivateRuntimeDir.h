#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <optional>

namespace fixtures {

// XDG_RUNTIME_DIR as a private temporary folder (mode 0700), so that the instance lock and its
// channel meet no other run of the tests; Renew() replaces it with a new, empty one. The
// variable's earlier value is put back on destruction.
class PrivateRuntimeDir {
 public:
  PrivateRuntimeDir();
  ~PrivateRuntimeDir();
  PrivateRuntimeDir(const PrivateRuntimeDir&) = delete;
  PrivateRuntimeDir& operator=(const PrivateRuntimeDir&) = delete;

  // False when the folder could not be made (the variable is then left unchanged).
  [[nodiscard]] bool Renew();
  [[nodiscard]] bool IsValid() const { return dir_ && dir_->isValid(); }
  // The folder, and the path of name in it; only while IsValid().
  [[nodiscard]] QString Path() const { return dir_->path(); }
  [[nodiscard]] QString FilePath(const QString& name) const { return dir_->filePath(name); }

 private:
  std::optional<QByteArray> saved_;
  std::optional<QTemporaryDir> dir_;
};

}  // namespace fixtures
