#pragma once

#include <cstddef>
#include <cstdint>

// The source that the scanner reads its blocks from: a file, or in tests anything else.
class TBlockReader {
 public:
  virtual ~TBlockReader() = default;

  // The number of bytes to search, taken once before the first read.
  [[nodiscard]] virtual std::int64_t Length() = 0;
  // Reads up to count bytes from position on into buffer and gives the number read, fewer
  // only where the source ends. Failures raise (EInOutError).
  [[nodiscard]] virtual std::size_t ReadAt(char* buffer, std::size_t count,
                                           std::int64_t position) = 0;
};
