#include "platform/runtime/UpperCase.h"

#include <cstdint>

void AnsiUpperBuff(char* buffer, std::size_t length) {
  auto* bytes = reinterpret_cast<std::uint8_t*>(buffer);
  // Branch-free so that the compiler vectorises the loop.
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t c = bytes[i];
    // The subtraction wraps within eight bits, so one comparison checks both ends of the range:
    // "A" gives 224, which is not below 26.
    const bool ascii = static_cast<std::uint8_t>(c - 'a') < 26;
    const bool latin = static_cast<std::uint8_t>(c - 0xE0) < 31 && c != 0xF7;
    bytes[i] = static_cast<std::uint8_t>(c - ((ascii | latin) << 5));
  }
}
