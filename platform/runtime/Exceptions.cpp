#include "platform/runtime/Exceptions.h"

#include <new>

Exception::Exception(std::string_view message) try : std
  ::runtime_error(std::string(message)) {}
catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

std::string Exception::Message() const try { return what(); } catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

void RaiseOutOfMemory() {
  throw EOutOfMemory();
}

EInOutError::EInOutError(int code) : Exception(TextOf(code)), code_(code) {}

std::string EInOutError::TextOf(int code) try {
  switch (code) {
    case IoCode::FileNotFound:
      return "File not found";
    case IoCode::InvalidFilename:
      return "Invalid filename";
    case IoCode::TooManyOpenFiles:
      return "Too many open files";
    case IoCode::AccessDenied:
      return "File access denied";
    default:
      return GenericText(code);
  }
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}

std::string EInOutError::GenericText(int code) try {
  return "I/O error " + std::to_string(code);
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}
