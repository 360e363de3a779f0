#pragma once

// A scanner source in memory that records every read and can change its bytes, or fail, on a
// chosen read: the block loop's behaviour without files.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/BlockReader.h"

namespace fixtures {

class TMemoryReader : public TBlockReader {
 public:
  struct Read {
    std::int64_t Offset = 0;
    std::size_t Requested = 0;
    std::size_t Got = 0;
  };

  explicit TMemoryReader(std::string bytes);

  std::int64_t Length() override;
  // A position before the start raises the error of a negative seek (131).
  std::size_t ReadAt(char* buffer, std::size_t count, std::int64_t position) override;

  // Runs change on the bytes right after the n-th read (1 for the first).
  void AfterRead(std::size_t n, std::function<void(std::string&)> change);
  // The n-th read raises the input/output error with code.
  void FailOnRead(std::size_t n, int code);

  [[nodiscard]] const std::string& Bytes() const { return bytes_; }
  [[nodiscard]] const std::vector<Read>& Reads() const { return reads_; }
  [[nodiscard]] int LengthCalls() const { return lengthCalls_; }
  // The reads that gave bytes, as "offset+got" separated by blanks.
  [[nodiscard]] std::string Blocks() const;

 private:
  std::string bytes_;
  std::vector<Read> reads_;
  int lengthCalls_ = 0;
  std::size_t changeAfter_ = 0;
  std::function<void(std::string&)> change_;
  std::size_t failOn_ = 0;
  int failCode_ = 0;
};

}  // namespace fixtures
