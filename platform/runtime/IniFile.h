#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/runtime/Exceptions.h"

// A write to a settings file that could not be made.
class EIniFileException : public Exception {
 public:
  // "Unable to write to %s" with the settings path.
  explicit EIniFileException(std::string_view path);
};

// A settings file of sections "[Name]" and lines "Key=Value".
//
// Reading: section and key names compare without regard to ASCII case, blanks around them
// are ignored; the value is the rest of the line after the first "=", kept exactly; CRLF
// and LF lines both read; a name that occurs twice counts where it occurs first. Lines
// before the first section, lines starting with ";" and lines without "=" hold no key.
// The object reads the file once and keeps its bytes while the file stays as it was read
// or written (same file, size and modification time), so every read sees the object's own
// writes and any change made by others since; reads never raise, and a file that is
// missing or cannot be read reads as empty.
//
// Writing: every write replaces the file atomically (a new file in the same folder, synced,
// then renamed over the old one) and keeps every other line byte for byte. A replaced key
// changes only its value's bytes; a new key goes after the last key of the first section
// of that name, a new section at the end of the file; added lines end in LF. A write that
// cannot be made, or a name or value that cannot be stored in a line, raises
// EIniFileException and leaves the file as it was.
class TIniFile {
 public:
  // Touches no file.
  explicit TIniFile(std::string path);
  ~TIniFile();
  TIniFile(TIniFile&&) noexcept;
  TIniFile& operator=(TIniFile&&) noexcept;

  [[nodiscard]] const std::string& Path() const { return path_; }

  // The value, or defaultValue when the key is missing; an empty value reads as empty.
  [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key,
                                       std::string_view defaultValue) const;
  // The value as a whole number (decimal with an optional sign, or hexadecimal after "0x",
  // "0X" or "$", leading blanks skipped, nothing after the digits): 0 is false, any other
  // number true; a missing key or a value that is not such a number gives defaultValue.
  [[nodiscard]] bool ReadBool(std::string_view section, std::string_view key,
                              bool defaultValue) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Writes "1" or "0".
  void WriteBool(std::string_view section, std::string_view key, bool value);

 private:
  struct TSnapshot;
  // The file's bytes as last read or written, or nullptr when it cannot be read.
  TSnapshot* Current() const;

  std::string path_;
  mutable std::unique_ptr<TSnapshot> snapshot_;
};
