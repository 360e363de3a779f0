#pragma once

// A scanner source in memory that records every read and can change its bytes, or fail, on a
// chosen read: the block loop's behaviour without files.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/BlockReader.h"
#include "platform/runtime/Exceptions.h"

class TMemoryReader : public TBlockReader {
 public:
  struct Read {
    std::int64_t Offset = 0;
    std::size_t Requested = 0;
    std::size_t Got = 0;
  };

  explicit TMemoryReader(std::string bytes) : bytes_(std::move(bytes)) {}

  std::int64_t Length() override {
    ++lengthCalls_;
    return static_cast<std::int64_t>(bytes_.size());
  }

  std::size_t ReadAt(char* buffer, std::size_t count, std::int64_t position) override {
    reads_.push_back({position, count, 0});
    if (reads_.size() == failOn_) throw EInOutError(failCode_);
    if (position < 0) throw EInOutError(IoCode::NegativeSeek);
    const auto at = std::min(static_cast<std::size_t>(position), bytes_.size());
    const std::size_t got = std::min(count, bytes_.size() - at);
    std::memcpy(buffer, bytes_.data() + at, got);
    reads_.back().Got = got;
    if (reads_.size() == changeAfter_) change_(bytes_);
    return got;
  }

  // Runs change on the bytes right after the n-th read (1 for the first).
  void AfterRead(std::size_t n, std::function<void(std::string&)> change) {
    changeAfter_ = n;
    change_ = std::move(change);
  }
  // The n-th read raises the input/output error with code.
  void FailOnRead(std::size_t n, int code) {
    failOn_ = n;
    failCode_ = code;
  }

  [[nodiscard]] const std::string& Bytes() const { return bytes_; }
  [[nodiscard]] const std::vector<Read>& Reads() const { return reads_; }
  [[nodiscard]] int LengthCalls() const { return lengthCalls_; }
  // The reads that gave bytes, as "offset+got" separated by blanks.
  [[nodiscard]] std::string Blocks() const {
    std::string text;
    for (const Read& read : reads_) {
      if (read.Got == 0) continue;
      if (!text.empty()) text += ' ';
      text += std::to_string(read.Offset) + "+" + std::to_string(read.Got);
    }
    return text;
  }

 private:
  std::string bytes_;
  std::vector<Read> reads_;
  int lengthCalls_ = 0;
  std::size_t changeAfter_ = 0;
  std::function<void(std::string&)> change_;
  std::size_t failOn_ = 0;
  int failCode_ = 0;
};
