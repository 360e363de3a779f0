#include "platform/runtime/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/PathWalk.h"
#include "platform/runtime/Paths.h"

namespace {

bool FolderOfPathExists(const std::string& path) {
  const auto slash = path.rfind(PathDelim);
  if (slash == std::string::npos) return true;
  return DirectoryExists(slash == 0 ? std::string("/") : path.substr(0, slash));
}

}  // namespace

EInOutError IoErrorFor(int errorNumber, const std::string& path) try {
  switch (errorNumber) {
    case ENOENT:
      return EInOutError(FolderOfPathExists(path) ? IoCode::FileNotFound : IoCode::InvalidFilename);
    case ENOTDIR:
    case ENAMETOOLONG:
      return EInOutError(IoCode::InvalidFilename);
    case EMFILE:
    case ENFILE:
      return EInOutError(IoCode::TooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EISDIR:
      return EInOutError(IoCode::AccessDenied);
    default:
      // Keeps the generic text also where the errno value equals one of the runtime's codes.
      return EInOutError(errorNumber, EInOutError::GenericText(errorNumber));
  }
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

void RaiseIoError(int errorNumber, const std::string& path) {
  throw IoErrorFor(errorNumber, path);
}

TFileHandle::TFileHandle(const std::string& path) try : path_(path) {
  fd_.Reset(OpenPath(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  // A socket (or a device without its driver) cannot be opened for reading (ENXIO): like
  // every special file it opens all the same, by path only, and gives no bytes.
  if (!fd_.IsOpen() && errno == ENXIO) {
    fd_.Reset(OpenPath(path, O_PATH | O_CLOEXEC));
    if (!fd_.IsOpen()) errno = ENXIO;
  }
  if (!fd_.IsOpen()) RaiseIoError(errno, path);
  struct stat st {};
  if (fstat(fd_.Get(), &st) != 0) RaiseIoError(errno, path);
  if (S_ISDIR(st.st_mode)) RaiseIoError(EISDIR, path);
  regular_ = S_ISREG(st.st_mode);
  length_ = regular_ ? st.st_size : 0;
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

std::size_t TFileHandle::ReadAt(char* buffer, std::size_t count, std::int64_t position) {
  if (position < 0) throw EInOutError(IoCode::NegativeSeek);
  if (!regular_) return 0;
  std::size_t done = 0;
  while (done < count) {
    // pread may give less than asked: if 60 of 100 bytes arrive, the next turn asks for 40 at
    // position + 60.
    const ssize_t n =
        pread(fd_.Get(), buffer + done, count - done, position + static_cast<std::int64_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseIoError(errno, path_);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void TFileHandle::Close() {
  if (fd_.IsOpen() && close(fd_.Release()) != 0) throw EInOutError(IoCode::FailedClose);
}
