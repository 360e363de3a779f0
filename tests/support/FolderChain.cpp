/*
 * Walks down the chain with one open folder descriptor at a time; the full path is only put
 * together as text for the result.
 */
#include "tests/support/FolderChain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fixtures {

// fileEvery must not be 0, as it is used as a divisor.
std::vector<std::string> MakeChain(const std::string& base, const std::string& name, int count,
                                   const std::string& content, int fileEvery) {
  std::vector<std::string> files;
  int fd = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::string folder = base + "/";
  for (int level = 0; level < count && fd >= 0; ++level) {
    const int next = mkdirat(fd, name.c_str(), 0755) == 0
                         ? openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                         : -1;
    close(fd);
    fd = next;
    if (fd < 0) break;
    folder += name + "/";
    // With count 5 and fileEvery 2, folders 2, 4 and 5 get a file.
    if ((level + 1) % fileEvery != 0 && level + 1 != count) continue;
    const int file = openat(fd, "f.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const bool written = file >= 0 && write(file, content.data(), content.size()) ==
                                          static_cast<ssize_t>(content.size());
    if (file >= 0) close(file);
    if (!written) break;
    files.push_back(folder + "f.txt");
  }
  if (fd >= 0) close(fd);
  // For that example (5 - 1) / 2 + 1 = 3 files are due; fewer mean that a step failed.
  if (files.size() != static_cast<std::size_t>((count - 1) / fileEvery + 1)) files.clear();
  return files;
}

}  // namespace fixtures
