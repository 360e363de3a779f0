/*
 * Defines read, pread, pread64 and lseek with C linkage, so that calls bound to these names arrive
 * here; each goes on through syscall(), since calling the library function by name would come back
 * to itself. Trace() selects one file by device and inode in a single shared State, and the
 * wrappers compare each descriptor with it before recording. AfterRead() has to follow Trace(),
 * because Trace() starts with Stop(), which also clears the action.
 */
#include "tests/core/ReadTrace.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace readtrace {
namespace {

struct State {
  bool active = false;
  dev_t device = 0;
  ino_t inode = 0;
  int number = 0;
  std::function<void()> action;
  // Zero means no action is due, because number is raised before it is compared and so starts at
  // 1.
  int actionAfter = 0;
  std::vector<Read> reads;
  std::vector<off_t> seeks;
};

// A local static is built on first use, so a read made during static initialisation already finds
// it ready.
State& Current() {
  static State state;
  return state;
}

// Compares the open file, not its name, so every descriptor on the same inode matches. errno is
// restored because fstat may change it.
bool IsTraced(int fd) {
  State& state = Current();
  if (!state.active) return false;
  const int saved = errno;
  struct stat st {};
  const bool traced = fstat(fd, &st) == 0 && st.st_dev == state.device && st.st_ino == state.inode;
  errno = saved;
  return traced;
}

// Records a read on the traced file and runs the action due after it; errno is kept.
void Record(off_t offset, std::size_t count, ssize_t got) {
  const int saved = errno;
  State& state = Current();
  state.reads.push_back({offset, count, got});
  if (++state.number == state.actionAfter && state.action) state.action();
  errno = saved;
}

}  // namespace

// The old trace is cleared even when the file does not exist and false is returned.
bool Trace(const std::string& path) {
  Stop();
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  State& state = Current();
  state.device = st.st_dev;
  state.inode = st.st_ino;
  state.active = true;
  return true;
}

void Stop() {
  Current() = State();
}

void AfterRead(int number, std::function<void()> action) {
  Current().actionAfter = number;
  Current().action = std::move(action);
}

const std::vector<Read>& Reads() {
  return Current().reads;
}
const std::vector<off_t>& Seeks() {
  return Current().seeks;
}

std::string Blocks() {
  std::string text;
  for (const Read& read : Current().reads) {
    // Leaves out end of file (0) and errors (-1): reads giving 4096, 10 and 0 bytes from the start
    // become "0+4096 4096+10".
    if (read.Got <= 0) continue;
    if (!text.empty()) text += ' ';
    text += std::to_string(read.Offset) + "+" + std::to_string(read.Got);
  }
  return text;
}

}  // namespace readtrace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  using namespace readtrace;
  const bool traced = IsTraced(fd);
  // The position is asked for before the read moves it.
  const off_t offset = traced ? static_cast<off_t>(syscall(SYS_lseek, fd, 0, SEEK_CUR)) : 0;
  const ssize_t got = syscall(SYS_read, fd, buffer, count);
  if (traced) Record(offset, count, got);
  return got;
}

extern "C" off_t lseek(int fd, off_t offset, int whence) noexcept {
  using namespace readtrace;
  // Noted before the kernel is asked, so a positioning that fails is listed too.
  if (whence == SEEK_SET && IsTraced(fd)) Current().seeks.push_back(offset);
  return static_cast<off_t>(syscall(SYS_lseek, fd, offset, whence));
}

namespace {

// The offset comes from the caller, as pread neither uses nor moves the file position.
ssize_t TracedPread(int fd, void* buffer, size_t count, off_t offset) {
  using namespace readtrace;
  const ssize_t got = syscall(SYS_pread64, fd, buffer, count, offset);
  if (IsTraced(fd)) Record(offset, count, got);
  return got;
}

}  // namespace

extern "C" ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  return TracedPread(fd, buffer, count, offset);
}

extern "C" ssize_t pread64(int fd, void* buffer, size_t count, off_t offset) {
  return TracedPread(fd, buffer, count, offset);
}
