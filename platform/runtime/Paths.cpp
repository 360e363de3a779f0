/*
 * These helpers treat paths as plain bytes and never resolve "." or "..". The two existence tests
 * ask the system through StatPath, so they also work for paths longer than one system call takes.
 * Failures come back as false, an empty string or, in ExpandFileName, the unchanged name.
 */
#include "platform/runtime/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/runtime/PathWalk.h"

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return StatPath(path, st) == 0 && S_ISDIR(st.st_mode);
}

std::string GetCurrentDir() {
  std::vector<char> buffer(4096);
  // ERANGE means only that the buffer is too small, so it is doubled and the call repeated;
  // another error ends the search.
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
  std::string result(path);
  if (result.empty() || result.back() != PathDelim) result += PathDelim;
  return result;
}

std::string ExpandFileName(std::string_view name) {
  // An empty name names nothing; without a readable current folder a name stays relative.
  if (name.empty() || name.front() == PathDelim) return std::string(name);
  const std::string current = GetCurrentDir();
  if (current.empty()) return std::string(name);
  // The delimiter is added only when missing, so in the root folder "a" gives "/a", not "//a".
  return IncludeTrailingPathDelimiter(current) + std::string(name);
}

std::string ChangeFileExt(std::string_view name, std::string_view ext) {
  const auto slash = name.rfind(PathDelim);
  const auto fileStart = slash == std::string_view::npos ? 0 : slash + 1;
  const auto dot = name.rfind('.');
  std::string result(name);
  // For "a.b/c" the last dot is at 1 but the file name starts at 4, so nothing is cut and ext is
  // appended.
  if (dot != std::string_view::npos && dot >= fileStart) result.resize(dot);
  return result + std::string(ext);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return StatPath(path, st) == 0 && !S_ISDIR(st.st_mode);
}

std::string ExecutableFileName() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    // readlink cuts a long target silently and writes no NUL, so a completely filled buffer may
    // hold only part of the path.
    if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}
