#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Takes a fuzzer's bytes apart: fixed-size numbers from the front, texts up to a separator.
class TFuzzInput {
 public:
  TFuzzInput(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  [[nodiscard]] std::uint32_t Number() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4 && !rest_.empty(); ++i) {
      value = value << 8 | static_cast<std::uint8_t>(rest_.front());
      rest_.remove_prefix(1);
    }
    return value;
  }

  // The bytes up to the next separator (or the end), the separator consumed.
  [[nodiscard]] std::string Text(char separator) {
    const auto end = rest_.find(separator);
    std::string text(rest_.substr(0, end));
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return text;
  }

  [[nodiscard]] std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// A private folder in memory for the fuzzers' files, removed with the object.
class TFuzzFolder {
 public:
  TFuzzFolder();
  ~TFuzzFolder();
  TFuzzFolder(const TFuzzFolder&) = delete;
  TFuzzFolder& operator=(const TFuzzFolder&) = delete;

  [[nodiscard]] std::string File(std::string_view name) const;
  // Replaces a file's contents.
  void Write(std::string_view name, std::string_view contents) const;

 private:
  std::string path_;
};
