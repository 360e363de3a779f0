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
int OpenLockFile(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) return -1;
  const auto folder = UserRuntimeFolder();
  if (!folder) return -1;
  const std::string path = *folder + "/" + MutexFileName(name);
  const int fd =
      open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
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
    case TWait::Timeout:
      alreadyExisted = true;
      return mutex;
    case TWait::Failed:
      break;
  }
  return std::nullopt;
}

std::optional<TNamedMutex> TNamedMutex::Open(std::string_view name) {
  const int fd = OpenLockFile(name);
  if (fd < 0) return std::nullopt;
  return TNamedMutex(fd);
}

TNamedMutex::TNamedMutex(TNamedMutex&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), owned_(std::exchange(other.owned_, false)) {}

TNamedMutex& TNamedMutex::operator=(TNamedMutex&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    owned_ = std::exchange(other.owned_, false);
  }
  return *this;
}

TNamedMutex::~TNamedMutex() {
  Close();
}

void TNamedMutex::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  owned_ = false;
}

TNamedMutex::TWait TNamedMutex::WaitZero() {
  if (owned_) return TWait::Acquired;
  const int error = TryLock(fd_);
  if (error == 0) {
    owned_ = true;
    return TWait::Acquired;
  }
  return error == EWOULDBLOCK ? TWait::Timeout : TWait::Failed;
}

void TNamedMutex::Release() {
  if (!owned_) return;
  flock(fd_, LOCK_UN);
  owned_ = false;
}
