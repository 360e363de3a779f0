/*
 * Turns an input/output error code into the text its exception carries: a code with a case of its
 * own gets a fixed message, any other a generic one with its number, as in "I/O error 131".
 */
#include "platform/runtime/Exceptions.h"

EInOutError::EInOutError(int code) : Exception(TextOf(code)), code_(code) {}

std::string EInOutError::TextOf(int code) {
  switch (code) {
    case IoCode::FileNotFound:
      return "File not found";
    case IoCode::InvalidFilename:
      return "Invalid filename";
    case IoCode::TooManyOpenFiles:
      return "Too many open files";
    case IoCode::AccessDenied:
      return "File access denied";
    case 100:
      return "Read beyond end of file";
    case 101:
      return "Disk full";
    case 106:
      return "Invalid numeric input";
    default:
      return GenericText(code);
  }
}

std::string EInOutError::GenericText(int code) {
  return "I/O error " + std::to_string(code);
}
