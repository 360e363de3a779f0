#include "platform/runtime/PathWalk.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string_view>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/UniqueFd.h"

namespace {

// The longest text that one system call takes as a path.
constexpr std::size_t PathLimit = PATH_MAX - 1;

// A folder opened on the way, closed on every way out.
class TWalk {
 public:
  // A walk of a path relative to the open folder start (AT_FDCWD: the current folder).
  explicit TWalk(int start) : start_(start) {}

  // The folder that the rest of the path is relative to: start until a part is opened.
  [[nodiscard]] int Folder() const { return folder_.IsOpen() ? folder_.Get() : start_; }

  // Opens the folders of path until what is left fits the limit; false with errno set when
  // a part cannot be opened or a single name is too long. rest gets what is left.
  bool Start(std::string_view path, std::string& rest) {
    while (path.size() > PathLimit) {
      const std::size_t cut = path.rfind('/', PathLimit - 1);
      if (cut == std::string_view::npos) {
        errno = ENAMETOOLONG;
        return false;
      }
      const std::string part(path.substr(0, cut + 1));
      const int next = openat(Folder(), part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (next < 0) return false;
      folder_.Reset(next);
      path.remove_prefix(cut + 1);
      // The rest is relative to the part just opened, never absolute.
      while (!path.empty() && path.front() == '/') path.remove_prefix(1);
      if (path.empty()) path = ".";
    }
    rest.assign(path);
    return true;
  }

 private:
  int start_;
  TUniqueFd folder_;
};

}  // namespace

int OpenPath(const std::string& path, int flags) {
  return OpenPathAt(AT_FDCWD, path, flags);
}

int OpenPathAt(int folder, const std::string& path, int flags) try {
  if (path.size() <= PathLimit) return openat(folder, path.c_str(), flags);
  TWalk walk(folder);
  std::string rest;
  if (!walk.Start(path, rest)) return -1;
  return openat(walk.Folder(), rest.c_str(), flags);
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

int StatPath(const std::string& path, struct stat& st) try {
  if (path.size() <= PathLimit) return stat(path.c_str(), &st);
  TWalk walk(AT_FDCWD);
  std::string rest;
  if (!walk.Start(path, rest)) return -1;
  return fstatat(walk.Folder(), rest.c_str(), &st, 0);
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}
