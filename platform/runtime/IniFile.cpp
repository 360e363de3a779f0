#include "platform/runtime/IniFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <new>
#include <optional>

#include "platform/runtime/FileSnapshot.h"
#include "platform/runtime/IniText.h"
#include "platform/runtime/ReplaceFile.h"

EIniFileException::EIniFileException(std::string_view path) try
    : Exception("Unable to write to " + std::string(path)) {
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {}
TIniFile::~TIniFile() = default;
TIniFile::TIniFile(TIniFile&&) noexcept = default;
TIniFile& TIniFile::operator=(TIniFile&&) noexcept = default;

TFileSnapshot* TIniFile::Current() const {
  if (snapshot_) {
    // Kept while the file is the one it was read from or written as; the permission bits,
    // whose change leaves the bytes alone, are taken afresh.
    struct stat st {};
    const bool exists = stat(path_.c_str(), &st) == 0;
    TFileSnapshot& file = *snapshot_;
    if (exists && S_ISREG(st.st_mode) && file.Stamp && *file.Stamp == StampOf(st)) {
      file.Mode = st.st_mode & 0777;
      return &file;
    }
    // A file that was missing and still is.
    if (!exists && errno == ENOENT && !file.Stamp && !file.Mode) return &file;
    snapshot_.reset();
  }
  // A file that changed while it was read has no stamp, and is read again next time.
  std::optional<TFileSnapshot> file = ReadFileSnapshot(path_);
  if (!file) return nullptr;
  snapshot_ = std::make_unique<TFileSnapshot>(std::move(*file));
  return snapshot_.get();
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const try {
  const TFileSnapshot* file = Current();
  if (file == nullptr) return std::string(defaultValue);
  return std::string(FindIniValue(file->Bytes, section, key).value_or(defaultValue));
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  // The default never reaches the conversion: a missing key reads as an empty text.
  return IniTruthValue(ReadString(section, key, {})).value_or(defaultValue);
}

void TIniFile::WriteValues(std::span<const TIniValue> values) try {
  if (values.empty()) return;
  bool allStored = true;
  bool anyStorable = false;
  for (const TIniValue& value : values) {
    const bool storable = CanStoreIniValue(value.Section, value.Key, value.Value);
    allStored = allStored && storable;
    anyStorable = anyStorable || storable;
  }
  if (!anyStorable || Current() == nullptr) throw EIniFileException(path_);
  // The bytes change in place and are kept only once the new file stands in place of the old.
  std::unique_ptr<TFileSnapshot> snapshot = std::move(snapshot_);
  TFileSnapshot& file = *snapshot;
  for (const TIniValue& value : values) {
    if (CanStoreIniValue(value.Section, value.Key, value.Value)) {
      PutIniValue(file.Bytes, value.Section, value.Key, value.Value);
    }
  }
  if (!ReplaceFile(path_, file.Bytes, file.Mode, file.Stamp)) throw EIniFileException(path_);
  snapshot_ = std::move(snapshot);
  if (!allStored) throw EIniFileException(path_);
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}
