/*
 * Points XDG_RUNTIME_DIR at a temporary folder, saving the earlier value before the first Renew
 * overwrites it.
 */
#include "tests/support/PrivateRuntimeDir.h"

#include <QFile>
#include <QtGlobal>

namespace fixtures {

PrivateRuntimeDir::PrivateRuntimeDir() {
  if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) saved_ = qgetenv("XDG_RUNTIME_DIR");
  (void)Renew();
}

PrivateRuntimeDir::~PrivateRuntimeDir() {
  if (saved_) {
    qputenv("XDG_RUNTIME_DIR", *saved_);
  } else {
    qunsetenv("XDG_RUNTIME_DIR");
  }
}

bool PrivateRuntimeDir::Renew() {
  // Replacing the old QTemporaryDir also removes its folder.
  dir_.emplace();
  if (!dir_->isValid()) return false;
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir_->path()));
  return true;
}

}  // namespace fixtures
