#include "platform/runtime/FileSnapshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/runtime/UniqueFd.h"

bool TFileStamp::operator==(const TFileStamp& other) const {
  return Device == other.Device && Inode == other.Inode && Size == other.Size &&
         Modified.tv_sec == other.Modified.tv_sec && Modified.tv_nsec == other.Modified.tv_nsec;
}

TFileStamp StampOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

std::optional<TFileSnapshot> ReadFileSnapshot(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? std::optional<TFileSnapshot>(TFileSnapshot{}) : std::nullopt;
  const TUniqueFd file(fd);
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  TFileSnapshot snapshot;
  snapshot.Mode = st.st_mode & 0777;
  // Read in place, at the length the file has; a file that changes meanwhile is read on to
  // its end all the same.
  std::string& bytes = snapshot.Bytes;
  bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  struct stat after {};
  if (fstat(fd, &after) == 0 && StampOf(after) == StampOf(st) &&
      done == static_cast<std::size_t>(st.st_size)) {
    snapshot.Stamp = StampOf(st);
  }
  return snapshot;
}
