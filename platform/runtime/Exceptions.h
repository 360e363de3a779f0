#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Base of the program's own errors; the message is the text shown to the user. An error whose
// text cannot be stored for want of memory is raised as EOutOfMemory instead; the text is
// copied only here, so a constant text needs no guard where the error is raised.
class Exception : public std::runtime_error {
 public:
  explicit Exception(std::string_view message);
  [[nodiscard]] std::string Message() const;

 protected:
  // For an error whose text is a constant of its own (what() overridden): needs no memory.
  Exception() : std::runtime_error("") {}
};

// An input/output error with the code of the failed operation.
class EInOutError : public Exception {
 public:
  // Text chosen by the code ("File not found", ..., "I/O error %d").
  explicit EInOutError(int code);
  EInOutError(int code, std::string_view message) : Exception(message), code_(code) {}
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

// Memory ran out. Making and raising it needs no memory.
class EOutOfMemory : public Exception {
 public:
  EOutOfMemory() = default;
  [[nodiscard]] const char* what() const noexcept override { return "Out of memory"; }
};

// Raises EOutOfMemory: what every allocation failure in the runtime and the search core
// becomes (std::bad_alloc never leaves them).
[[noreturn]] void RaiseOutOfMemory();

// Input/output error codes of the runtime.
namespace IoCode {
inline constexpr int FailedClose = 1;
inline constexpr int FileNotFound = 2;
inline constexpr int InvalidFilename = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int NegativeSeek = 131;
}  // namespace IoCode
