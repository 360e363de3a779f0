#include "platform/runtime/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>

#include "platform/runtime/UniqueFd.h"

namespace {

constexpr auto npos = std::string_view::npos;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  text = TrimLeft(text);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names compare without their surrounding blanks and without regard to ASCII case.
bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// --- Lines -------------------------------------------------------------------------------

// One line of the text: [begin, end) without its "\n" or "\r\n"; next is where the
// following line starts.
struct TLine {
  std::size_t begin;
  std::size_t end;
  std::size_t next;
};

TLine LineAt(std::string_view text, std::size_t pos) {
  const std::size_t newline = text.find('\n', pos);
  TLine line{pos, newline == npos ? text.size() : newline,
             newline == npos ? text.size() : newline + 1};
  if (line.end > line.begin && text[line.end - 1] == '\r') --line.end;
  return line;
}

struct TEntry {
  enum Kind { Other, Section, Key } kind = Other;
  std::string_view name;
  std::size_t valueBegin = 0;  // offset in the whole text
};

// Where a line's content starts: after the UTF-8 byte-order mark that editors put at the
// start of a file.
std::size_t ContentBegin(std::string_view text, const TLine& line) {
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  if (line.begin == 0 && text.substr(0, line.end).starts_with(ByteOrderMark)) {
    return ByteOrderMark.size();
  }
  return line.begin;
}

TEntry Parse(std::string_view text, const TLine& line) {
  const std::size_t begin = ContentBegin(text, line);
  const std::string_view whole = text.substr(begin, line.end - begin);
  const std::string_view content = TrimLeft(whole);
  if (content.empty() || content.front() == ';') return {};
  if (content.front() == '[') {
    const std::size_t close = content.find(']');
    if (close == npos) return {};
    return {TEntry::Section, Trim(content.substr(1, close - 1))};
  }
  const std::size_t equals = whole.find('=');
  if (equals == npos) return {};
  const std::string_view name = Trim(whole.substr(0, equals));
  if (name.empty()) return {};
  return {TEntry::Key, name, begin + equals + 1};
}

// Whether the line's first character after its blanks is "[".
bool IsSectionLine(std::string_view text, const TLine& line) {
  std::size_t at = ContentBegin(text, line);
  while (at < line.end && IsBlank(text[at])) ++at;
  return at < line.end && text[at] == '[';
}

// Where a key stands in the text, or where it would go.
struct TPlace {
  bool found = false;
  std::size_t valueBegin = 0;
  std::size_t valueEnd = 0;
  // After the last key line (or the header) of the first section of that name; npos
  // when there is no such section.
  std::size_t sectionEnd = npos;
};

TPlace Locate(std::string_view text, std::string_view section, std::string_view key) {
  TPlace place;
  bool inSection = false;
  bool inFirstSection = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const TLine line = LineAt(text, pos);
    pos = line.next;
    // Outside the section only section lines matter.
    if (!inSection && !IsSectionLine(text, line)) continue;
    const TEntry entry = Parse(text, line);
    if (entry.kind == TEntry::Section) {
      inSection = SameName(entry.name, section);
      inFirstSection = inSection && place.sectionEnd == npos;
      if (inFirstSection) place.sectionEnd = line.next;
    } else if (entry.kind == TEntry::Key && inSection) {
      if (SameName(entry.name, key)) {
        place.found = true;
        place.valueBegin = entry.valueBegin;
        place.valueEnd = line.end;
        return place;
      }
      if (inFirstSection) place.sectionEnd = line.next;
    }
  }
  return place;
}

// True when the names and the value can be written as one line each and read back as such.
bool CanStore(std::string_view section, std::string_view key, std::string_view value) {
  const std::string_view name = Trim(key);
  return section.find_first_of("\r\n]") == npos && key.find_first_of("\r\n=") == npos &&
         !name.empty() && name.front() != '[' && name.front() != ';' &&
         value.find_first_of("\r\n") == npos;
}

// Writes the value into text, in place.
void PutValue(std::string& text, std::string_view section, std::string_view key,
              std::string_view value) {
  const TPlace place = Locate(text, section, key);
  if (place.found) {
    text.replace(place.valueBegin, place.valueEnd - place.valueBegin, value);
    return;
  }
  std::string lines;
  std::size_t at = place.sectionEnd;
  if (at == npos) {
    at = text.size();
    lines.append("[").append(Trim(section)).append("]\n");
  }
  if (at > 0 && text[at - 1] != '\n') lines.insert(0, "\n");
  lines.append(Trim(key)).append("=").append(value).append("\n");
  text.insert(at, lines);
}

// Whether a value is a whole number other than 0; nullopt when it is not a whole number.
std::optional<bool> NonZero(std::string_view text) {
  text = TrimLeft(text);
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  bool hex = false;
  if (!text.empty() && text.front() == '$') {
    hex = true;
    text.remove_prefix(1);
  } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    hex = true;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  bool nonZero = false;
  for (const char c : text) {
    const bool digit =
        (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    if (!digit) return std::nullopt;
    nonZero = nonZero || c != '0';
  }
  return nonZero;
}

// --- Files -------------------------------------------------------------------------------

// What tells one state of a file's bytes from another: every change of the bytes gives the
// file a new modification time, and every write of a settings file a new file.
struct TStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  bool operator==(const TStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};

TStamp StampOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

struct TContents {
  std::string bytes;
  std::optional<mode_t> mode;  // permission bits of the existing file
  // The state the bytes were read in; nullopt for a missing file, and where the file changed
  // while it was read.
  std::optional<TStamp> stamp;
};

// The file's bytes; a missing file is empty. nullopt when it exists but cannot be read or
// is not a regular file.
std::optional<TContents> Load(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? std::optional<TContents>(TContents{}) : std::nullopt;
  const TUniqueFd file(fd);
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  TContents contents;
  contents.mode = st.st_mode & 0777;
  // Read in place, at the length the file has; a file that changes meanwhile is read on to
  // its end all the same.
  std::string& bytes = contents.bytes;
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
    contents.stamp = StampOf(st);
  }
  return contents;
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
  bool CommitTo(const std::string& target, std::optional<TStamp>& stamp) {
    if (fsync(file_.Get()) != 0) return false;
    struct stat st {};
    stamp.reset();
    if (fstat(file_.Get(), &st) == 0) stamp = StampOf(st);
    if (close(file_.Release()) != 0) return false;
    if (rename(name_.c_str(), target.c_str()) != 0) return false;
    name_.clear();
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

bool ReplaceFile(const std::string& path, std::string_view bytes, std::optional<mode_t> mode,
                 std::optional<TStamp>& stamp) {
  TTemporaryFile file(path);
  if (!file.IsOpen()) return false;
  if (mode && fchmod(file.Descriptor(), *mode) != 0) return false;
  return WriteAll(file.Descriptor(), bytes) && file.CommitTo(path, stamp);
}

}  // namespace

struct TIniFile::TSnapshot {
  TContents contents;
};

EIniFileException::EIniFileException(std::string_view path)
    : Exception("Unable to write to " + std::string(path)) {}

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {}
TIniFile::~TIniFile() = default;
TIniFile::TIniFile(TIniFile&&) noexcept = default;
TIniFile& TIniFile::operator=(TIniFile&&) noexcept = default;

TIniFile::TSnapshot* TIniFile::Current() const {
  if (snapshot_) {
    // Kept while the file is the one it was read from or written as; the permission bits,
    // which a change of them leaves the bytes alone, are taken afresh.
    struct stat st {};
    const bool exists = stat(path_.c_str(), &st) == 0;
    const std::optional<TStamp>& stamp = snapshot_->contents.stamp;
    if (exists && S_ISREG(st.st_mode) && stamp && *stamp == StampOf(st)) {
      snapshot_->contents.mode = st.st_mode & 0777;
      return snapshot_.get();
    }
    // A file that was missing and still is.
    if (!exists && errno == ENOENT && !stamp && !snapshot_->contents.mode) return snapshot_.get();
    snapshot_.reset();
  }
  // A file that changed while it was read has no stamp, and is read again next time.
  std::optional<TContents> contents = Load(path_);
  if (!contents) return nullptr;
  snapshot_ = std::make_unique<TSnapshot>(TSnapshot{std::move(*contents)});
  return snapshot_.get();
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
  const TSnapshot* snapshot = Current();
  if (snapshot == nullptr) return std::string(defaultValue);
  const std::string_view text = snapshot->contents.bytes;
  const TPlace place = Locate(text, section, key);
  if (!place.found) return std::string(defaultValue);
  return std::string(text.substr(place.valueBegin, place.valueEnd - place.valueBegin));
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  // The default never reaches the conversion: a missing key reads as an empty text.
  return NonZero(ReadString(section, key, {})).value_or(defaultValue);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (!CanStore(section, key, value)) throw EIniFileException(path_);
  if (Current() == nullptr) throw EIniFileException(path_);
  // The bytes change in place and are kept only once the new file stands in place of the old.
  std::unique_ptr<TSnapshot> snapshot = std::move(snapshot_);
  TContents& contents = snapshot->contents;
  PutValue(contents.bytes, section, key, value);
  if (!ReplaceFile(path_, contents.bytes, contents.mode, contents.stamp)) {
    throw EIniFileException(path_);
  }
  snapshot_ = std::move(snapshot);
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}
