#pragma once

// Environment variables that a test sets for the process and puts back afterwards: the time
// zone (TZ) and the runtime folder (XDG_RUNTIME_DIR).

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace fixtures {

// Sets TZ for the process and restores the previous value on destruction.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    if (const char* old = std::getenv("TZ")) {
      had_ = true;
      old_ = old;
    }
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ZoneScope(const ZoneScope&) = delete;
  ZoneScope& operator=(const ZoneScope&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

// XDG_RUNTIME_DIR as a private temporary folder (mode 0700) that Renew() replaces with a new,
// empty one; the variable's earlier value is put back on destruction.
class ScopedRuntimeDir {
 public:
  ScopedRuntimeDir() {
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR")) saved_ = QByteArray(xdg);
  }
  ~ScopedRuntimeDir() {
    if (saved_)
      qputenv("XDG_RUNTIME_DIR", *saved_);
    else
      qunsetenv("XDG_RUNTIME_DIR");
  }
  ScopedRuntimeDir(const ScopedRuntimeDir&) = delete;
  ScopedRuntimeDir& operator=(const ScopedRuntimeDir&) = delete;

  // False when the folder could not be made.
  [[nodiscard]] bool Renew() {
    dir_.emplace();
    if (!dir_->isValid()) return false;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir_->path()));
    return true;
  }
  // The current folder; only after a Renew() that succeeded.
  const QTemporaryDir* operator->() const { return &*dir_; }

 private:
  std::optional<QByteArray> saved_;
  std::optional<QTemporaryDir> dir_;
};

}  // namespace fixtures
