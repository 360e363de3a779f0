/*
 * Derives the settings path from the executable's on each call unless a non-empty override is
 * stored; an empty override brings the default back.
 */
#include "app/Settings.h"

#include "platform/runtime/Paths.h"

namespace {

std::string& Override() {
  static std::string path;
  return path;
}

}  // namespace

std::string SettingsPath() {
  if (!Override().empty()) return Override();
  return ChangeFileExt(ExecutableFileName(), ".ini");
}

void SetSettingsPathOverride(std::string path) {
  Override() = std::move(path);
}
