/*
 * Makes and reads file-system entries with direct POSIX calls; the functions share no state, and
 * each closes the descriptor it opened before it returns.
 */
#include "tests/support/FileFixtures.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace fixtures {

bool WriteFile(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  // write may take fewer bytes than asked, so each round goes on from done.
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      close(fd);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // close can report a late write error, so its result counts too.
  return close(fd) == 0;
}

bool MakeSparse(const std::string& path, long long size, long long offset,
                const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // ftruncate sets the length without writing data; bytes that reach past size would make the file
  // longer again.
  const bool ok = ftruncate(fd, size) == 0 && pwrite(fd, bytes.data(), bytes.size(), offset) ==
                                                  static_cast<ssize_t>(bytes.size());
  // close stands first so that it also runs when ok is false.
  return close(fd) == 0 && ok;
}

std::string ReadWholeFile(const std::string& path) {
  std::string bytes;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[65536];
  // End of file and a read error both end the loop, so an error leaves the bytes read so far.
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  close(fd);
  return bytes;
}

bool MakeDir(const std::string& path) {
  return mkdir(path.c_str(), 0755) == 0;
}

bool MakeLink(const std::string& target, const std::string& link) {
  return symlink(target.c_str(), link.c_str()) == 0;
}

bool MakeFifo(const std::string& path) {
  return mkfifo(path.c_str(), 0644) == 0;
}

bool MakeSocket(const std::string& path) {
  sockaddr_un address{};
  // The terminating null must fit as well, hence >= and not >.
  if (path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}

}  // namespace fixtures
