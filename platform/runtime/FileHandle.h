#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/runtime/UniqueFd.h"

class EInOutError;

// The input/output error for an errno value of a failed operation on path.
[[nodiscard]] EInOutError IoErrorFor(int errorNumber, const std::string& path);

// Raises the input/output error for an errno value of an operation on path.
[[noreturn]] void RaiseIoError(int errorNumber, const std::string& path);

// A file opened read-only by descriptor. Every failure raises EInOutError. What is not a
// regular file (a FIFO, a socket, a device) gives no bytes; a folder is refused.
class TFileHandle {
 public:
  explicit TFileHandle(const std::string& path);

  // The length at the open.
  [[nodiscard]] std::int64_t Length() const { return length_; }
  // Reads up to count bytes from position on; gives the number read, fewer only where the
  // file ends. A position before the start fails with code 131. The read and the setting of
  // the position are one system call.
  [[nodiscard]] std::size_t ReadAt(char* buffer, std::size_t count, std::int64_t position);
  // Releases the descriptor; a failed close raises code 1.
  void Close();

 private:
  TUniqueFd fd_;
  bool regular_ = false;
  std::int64_t length_ = 0;
  std::string path_;
};
