#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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
  ~TFileHandle();
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;

  [[nodiscard]] std::int64_t Length() const;
  // The length at the open, from the open's own fstat: costs no call.
  [[nodiscard]] std::int64_t OpenLength() const { return openLength_; }
  // Reads up to count bytes at the position; gives the number read (0 at the end).
  [[nodiscard]] std::size_t Read(char* buffer, std::size_t count);
  // Reads up to count bytes from position on, without moving the position: one call where a
  // read follows a set position.
  [[nodiscard]] std::size_t ReadAt(char* buffer, std::size_t count, std::int64_t position);
  [[nodiscard]] std::int64_t Position() const;
  // A target before the start fails with code 131 and leaves the position unchanged.
  void Seek(std::int64_t position);
  // Releases the descriptor; a failed close raises code 1.
  void Close();

  [[nodiscard]] int Descriptor() const { return fd_; }

 private:
  // Calls call(at, n) until count bytes have come or the file ends.
  template <class Call>
  std::size_t Transfer(char* buffer, std::size_t count, Call call);

  int fd_ = -1;
  bool regular_ = false;
  std::int64_t openLength_ = 0;
  std::string path_;
};
