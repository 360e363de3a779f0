/*
 * Builds a named mutex from an flock on a file in the user's runtime folder. The lock, not the
 * file's presence, tells whether the mutex is held, so a file left behind does no harm. Each open
 * has a lock of its own, so two objects in one process exclude each other as two processes do.
 */
#include "platform/runtime/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/runtime/RuntimeFolder.h"

namespace {

// Opens or creates the lock file; never follows a link and never blocks on a FIFO.
TUniqueFd OpenLockFile(std::string_view name) {
  // c_str() would end the path at a NUL, letting different names share one file.
  if (name.find('\0') != std::string_view::npos) return {};
  const auto folder = UserRuntimeFolder();
  if (!folder) return {};
  const std::string path = *folder + "/" + MutexFileName(name);
  TUniqueFd fd(open(path.c_str(),
                    O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600));
  struct stat st {};
  if (!fd.IsOpen() || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return fd;
}

// 0 when locked, else the errno value; EWOULDBLOCK means another holder has it.
int TryLock(int fd) {
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

}  // namespace

// Escaping "%" as well keeps names distinct: "a/b" gives "a%2Fb", while "a%2Fb" gives "a%252Fb".
std::string MutexFileName(std::string_view name) {
  std::string result;
  result.reserve(name.size());
  for (const char c : name) {
    if (c == '%') {
      result += "%25";
    } else if (c == '/') {
      result += "%2F";
    } else {
      result += c;
    }
  }
  return result;
}

std::optional<TNamedMutex> TNamedMutex::CreateOwned(std::string_view name, bool& alreadyExisted) {
  alreadyExisted = false;
  auto mutex = Open(name);
  if (!mutex) return std::nullopt;
  switch (mutex->WaitZero()) {
    case TWait::Acquired:
      return mutex;
    // Held elsewhere: the caller still gets the open mutex, but does not own it.
    case TWait::Timeout:
      alreadyExisted = true;
      return mutex;
    case TWait::Failed:
      break;
  }
  return std::nullopt;
}

std::optional<TNamedMutex> TNamedMutex::Open(std::string_view name) {
  TUniqueFd fd = OpenLockFile(name);
  if (!fd.IsOpen()) return std::nullopt;
  return TNamedMutex(std::move(fd));
}

// Ownership moves with the descriptor; with its flag cleared, the source's Release does nothing.
TNamedMutex::TNamedMutex(TNamedMutex&& other) noexcept
    : fd_(std::move(other.fd_)), owned_(std::exchange(other.owned_, false)) {}

TNamedMutex& TNamedMutex::operator=(TNamedMutex&& other) noexcept {
  fd_ = std::move(other.fd_);
  owned_ = std::exchange(other.owned_, false);
  return *this;
}

TNamedMutex::TWait TNamedMutex::WaitZero() {
  // Waits are not counted: one Release ends ownership however often this succeeded.
  if (owned_) return TWait::Acquired;
  const int error = TryLock(fd_.Get());
  if (error == 0) {
    owned_ = true;
    return TWait::Acquired;
  }
  return error == EWOULDBLOCK ? TWait::Timeout : TWait::Failed;
}

void TNamedMutex::Release() {
  if (!owned_) return;
  flock(fd_.Get(), LOCK_UN);
  owned_ = false;
}
