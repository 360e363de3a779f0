/*
 * Chooses the per-user folder by trying the environment's value first and the fallback only when
 * that is refused. Both candidates must pass the same IsPrivateFolder test, but they differ in how
 * links are treated before it.
 */
#include "platform/runtime/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

bool IsPrivateFolder(const struct stat& st, uid_t uid) {
  // Read access for others does not matter here: mode 0755 passes, while 0775 and 1777 fail.
  return S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::optional<std::string> FromEnvironment(const char* value, uid_t uid) {
  if (value == nullptr || value[0] != '/') return std::nullopt;
  std::string folder(value);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  struct stat st {};
  // stat follows a link, so the owner and mode judged are those of its target.
  if (stat(folder.c_str(), &st) != 0 || !IsPrivateFolder(st, uid)) return std::nullopt;
  return folder;
}

std::optional<std::string> Fallback(const std::string& parent, uid_t uid) {
  std::string folder = parent + "/tarnwick-" + std::to_string(uid);
  // An existing entry is judged below, whoever made it.
  mkdir(folder.c_str(), 0700);
  struct stat st {};
  // lstat judges the entry itself, so a link fails S_ISDIR even when it leads to a private folder.
  if (lstat(folder.c_str(), &st) != 0 || !IsPrivateFolder(st, uid)) return std::nullopt;
  return folder;
}

}  // namespace

std::optional<std::string> RuntimeFolderFor(const char* xdgRuntimeDir,
                                            const std::string& fallbackParent, uid_t uid) {
  if (auto folder = FromEnvironment(xdgRuntimeDir, uid)) return folder;
  return Fallback(fallbackParent, uid);
}

std::optional<std::string> UserRuntimeFolder() {
  return RuntimeFolderFor(std::getenv("XDG_RUNTIME_DIR"), "/tmp", getuid());
}
