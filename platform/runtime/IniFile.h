#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/runtime/Exceptions.h"

struct TFileSnapshot;

// A write to a settings file that could not be made.
class EIniFileException : public Exception {
 public:
  // "Unable to write to %s" with the settings path.
  explicit EIniFileException(std::string_view path);
};

// One value to write: its section, its key and its text.
struct TIniValue {
  std::string_view Section;
  std::string_view Key;
  std::string_view Value;
};

// A settings file in the format of IniText.h.
//
// The object reads the file once and keeps its bytes while the file stays as it was read or
// written (same file, size and modification time), so every read sees the object's own writes
// and any change made by others since; reads raise nothing but EOutOfMemory, and a file that
// is missing or cannot be read reads as empty.
//
// Every write replaces the file atomically (ReplaceFile.h) and keeps every other line byte for
// byte. A write that cannot be made, or a name or value that cannot be stored in a line,
// raises EIniFileException. Memory running out raises EOutOfMemory.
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
  // The value as a truth value (IniTruthValue); a missing key or a value that is not a whole
  // number gives defaultValue.
  [[nodiscard]] bool ReadBool(std::string_view section, std::string_view key,
                              bool defaultValue) const;

  // Writes the values in their order, each as if on its own, in one replacement of the file.
  // A value that cannot be stored is left out and the others are written all the same; then
  // EIniFileException is raised, once. When the file cannot be replaced, or no value can be
  // stored, nothing is written and it is raised too. No values: nothing happens.
  void WriteValues(std::span<const TIniValue> values);

 private:
  // The file's bytes as last read or written, or nullptr when it cannot be read.
  TFileSnapshot* Current() const;

  std::string path_;
  mutable std::unique_ptr<TFileSnapshot> snapshot_;
};

// The text of a truth value as the file holds it: "1" or "0".
[[nodiscard]] constexpr std::string_view IniBool(bool value) {
  return value ? "1" : "0";
}
