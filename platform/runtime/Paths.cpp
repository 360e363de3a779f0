#include "platform/runtime/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/PathWalk.h"

bool DirectoryExists(const std::string& path) try {
  struct stat st {};
  return StatPath(path, st) == 0 && S_ISDIR(st.st_mode);
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

std::string GetCurrentDir() try {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

std::string IncludeTrailingPathDelimiter(std::string_view path) try {
  std::string result(path);
  if (result.empty() || result.back() != PathDelim) result += PathDelim;
  return result;
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

std::string ExpandFileName(std::string_view name) try {
  // An empty name names nothing; without a readable current folder a name stays relative.
  if (name.empty() || name.front() == PathDelim) return std::string(name);
  const std::string current = GetCurrentDir();
  if (current.empty()) return std::string(name);
  return IncludeTrailingPathDelimiter(current) + std::string(name);
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

std::string ChangeFileExt(std::string_view name, std::string_view ext) try {
  const auto slash = name.rfind(PathDelim);
  const auto fileStart = slash == std::string_view::npos ? 0 : slash + 1;
  const auto dot = name.rfind('.');
  std::string result(name);
  if (dot != std::string_view::npos && dot >= fileStart) result.resize(dot);
  return result + std::string(ext);
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

bool FileExists(const std::string& path) try {
  struct stat st {};
  return StatPath(path, st) == 0 && !S_ISDIR(st.st_mode);
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

std::string ExecutableFileName() try {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}
