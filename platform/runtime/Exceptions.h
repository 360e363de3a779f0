#pragma once

#include <stdexcept>
#include <string>

// Base of the program's own errors; the message is the text shown to the user.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  [[nodiscard]] std::string Message() const { return what(); }
};

// An input/output error with the code of the failed operation.
class EInOutError : public Exception {
 public:
  // Text chosen by the code ("File not found", ..., "I/O error %d").
  explicit EInOutError(int code);
  EInOutError(int code, const std::string& message) : Exception(message), code_(code) {}
  [[nodiscard]] int ErrorCode() const { return code_; }

  // The text that belongs to a code.
  [[nodiscard]] static std::string TextOf(int code);
  // "I/O error %d" with the code: the text of a code without one of its own.
  [[nodiscard]] static std::string GenericText(int code);

 private:
  int code_;
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

class EOutOfMemory : public Exception {
 public:
  EOutOfMemory() : Exception("Out of memory") {}
};

// Input/output error codes of the runtime.
namespace IoCode {
inline constexpr int FailedClose = 1;
inline constexpr int FileNotFound = 2;
inline constexpr int InvalidFilename = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int NegativeSeek = 131;
}  // namespace IoCode
