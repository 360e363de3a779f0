#include "platform/runtime/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/runtime/UniqueFd.h"

namespace {

std::function<void(TReplaceStep)>& Observer() {
  static std::function<void(TReplaceStep)> observer;
  return observer;
}

void Reached(TReplaceStep step) {
  if (Observer()) Observer()(step);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A new file beside a target, removed again unless it is renamed over the target.
class TTemporaryFile {
 public:
  explicit TTemporaryFile(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    folder_ = nameStart == 0 ? std::string(".") : target.substr(0, nameStart);
    const std::string prefix = target.substr(0, nameStart) + "." + target.substr(nameStart) +
                               ".tmp-" + std::to_string(getpid()) + "-";
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = prefix + std::to_string(counter++);
      // The kernel applies the umask to a new file's mode.
      file_.Reset(open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
      if (file_.IsOpen()) {
        name_ = std::move(name);
        return;
      }
      if (errno != EEXIST) return;
    }
  }
  ~TTemporaryFile() {
    file_.Reset();
    if (!name_.empty()) unlink(name_.c_str());
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  [[nodiscard]] bool IsOpen() const { return file_.IsOpen(); }
  [[nodiscard]] int Descriptor() const { return file_.Get(); }

  // Syncs the file and renames it over the target; stamp gets the new file's state.
  bool CommitTo(const std::string& target, std::optional<TFileStamp>& stamp) {
    if (fsync(file_.Get()) != 0) return false;
    Reached(TReplaceStep::Synced);
    struct stat st {};
    stamp.reset();
    if (fstat(file_.Get(), &st) == 0) stamp = StampOf(st);
    if (close(file_.Release()) != 0) return false;
    if (rename(name_.c_str(), target.c_str()) != 0) return false;
    name_.clear();
    Reached(TReplaceStep::Renamed);
    SyncFolder();
    return true;
  }

 private:
  // Makes the rename itself durable; the file is already in place, so failures are ignored.
  void SyncFolder() const {
    const int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    const TUniqueFd folder(fd);
    fsync(fd);
  }

  TUniqueFd file_;
  std::string name_;
  std::string folder_;
};

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes, std::optional<mode_t> mode,
                 std::optional<TFileStamp>& stamp) {
  // The rename needs only the folder's permission; a file the user may not write stays too.
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) return false;
  TTemporaryFile file(path);
  if (!file.IsOpen()) return false;
  Reached(TReplaceStep::Created);
  if (mode && fchmod(file.Descriptor(), *mode) != 0) return false;
  if (!WriteAll(file.Descriptor(), bytes)) return false;
  Reached(TReplaceStep::Written);
  return file.CommitTo(path, stamp);
}

void SetReplaceStepObserver(std::function<void(TReplaceStep)> observer) {
  Observer() = std::move(observer);
}
