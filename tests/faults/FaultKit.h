#pragma once

// Beside the form fixtures: a bound on how long a step may take, running steps as the user
// "nobody", deep folder chains, sparse files, and the list boxes' exact bytes.

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/ListBox.h"

namespace faultkit {

inline constexpr uid_t Nobody = 65534;

// Ends the test process with a message when the scope is not left within seconds: a step
// that hangs fails instead of blocking the run.
class HangGuard {
 public:
  HangGuard(unsigned seconds, const char* step) {
    Step() = step;
    struct sigaction action {};
    action.sa_handler = [](int) {
      const char* text = Step();
      [[maybe_unused]] auto a = write(2, "FAIL: did not end in time: ", 27);
      [[maybe_unused]] auto b = write(2, text, std::strlen(text));
      [[maybe_unused]] auto c = write(2, "\n", 1);
      _exit(3);
    };
    sigaction(SIGALRM, &action, nullptr);
    alarm(seconds);
  }
  ~HangGuard() { alarm(0); }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  static const char*& Step() {
    static const char* step = "";
    return step;
  }
};

// While this lives, file access is checked as the user "nobody" (the effective user and
// group of the whole process); a process that is not root is left as it is, since the modes
// alone refuse it. Ok() is false when the switch could not be made.
class AsNobody {
 public:
  AsNobody() {
    if (geteuid() != 0) return;
    groups_.resize(static_cast<std::size_t>(getgroups(0, nullptr)));
    if (getgroups(static_cast<int>(groups_.size()), groups_.data()) < 0) groups_.clear();
    switched_ = setgroups(0, nullptr) == 0 && setegid(Nobody) == 0 && seteuid(Nobody) == 0;
    ok_ = switched_;
    if (!ok_) Restore();
  }
  ~AsNobody() {
    if (switched_) Restore();
  }
  AsNobody(const AsNobody&) = delete;
  AsNobody& operator=(const AsNobody&) = delete;

  [[nodiscard]] bool Ok() const { return ok_; }

 private:
  void Restore() {
    [[maybe_unused]] const int user = seteuid(0);
    [[maybe_unused]] const int group = setegid(0);
    [[maybe_unused]] const int list = setgroups(groups_.size(), groups_.data());
  }

  std::vector<gid_t> groups_;
  bool switched_ = false;
  bool ok_ = true;
};

// A chain of count folders named name below base, each holding "f.txt" with content, made
// relative to descriptors so that it can go past the path-length limit. The files' paths,
// from the top down, or none when the chain could not be made.
inline std::vector<std::string> MakeChain(const std::string& base, const std::string& name,
                                          int count, const std::string& content) {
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
    const int file = openat(fd, "f.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const bool written = file >= 0 && write(file, content.data(), content.size()) ==
                                          static_cast<ssize_t>(content.size());
    if (file >= 0) close(file);
    if (!written) break;
    folder += name + "/";
    files.push_back(folder + "f.txt");
  }
  if (fd >= 0) close(fd);
  if (files.size() != static_cast<std::size_t>(count)) files.clear();
  return files;
}

// A file of size bytes that holds only the given bytes at offset; false where the file
// system refuses the size.
inline bool MakeSparse(const std::string& path, long long size, long long offset,
                       const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = ftruncate(fd, size) == 0 && pwrite(fd, bytes.data(), bytes.size(), offset) ==
                                                  static_cast<ssize_t>(bytes.size());
  return close(fd) == 0 && ok;
}

// The exact bytes that a list box keeps for its items, in order.
inline QList<QByteArray> Bytes(const TListBox& list) {
  QList<QByteArray> items;
  for (const std::string& path : list.Paths()) items << QByteArray::fromStdString(path);
  return items;
}

inline QList<QByteArray> Bytes(const std::vector<std::string>& paths) {
  QList<QByteArray> items;
  for (const std::string& path : paths) items << QByteArray::fromStdString(path);
  return items;
}

}  // namespace faultkit
