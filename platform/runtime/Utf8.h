#pragma once

#include <string_view>

// True when the bytes are valid UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing above U+10FFFF.
[[nodiscard]] bool IsValidUtf8(std::string_view text);

// True for a UTF-8 continuation byte (10xxxxxx).
[[nodiscard]] constexpr bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
