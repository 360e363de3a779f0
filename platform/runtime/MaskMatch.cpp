#include "platform/runtime/MaskMatch.h"

#include <cstddef>

#include "platform/runtime/Utf8.h"

namespace {

char FoldAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Length of the character that starts at name[i]: in a valid UTF-8 name a lead byte and its
// continuation bytes, in any other name one byte.
std::size_t CharLength(std::string_view name, std::size_t i, bool utf8) {
  std::size_t n = 1;
  if (utf8 && static_cast<unsigned char>(name[i]) >= 0xC0) {
    while (i + n < name.size() && n < 4 && IsContinuation(name[i + n])) ++n;
  }
  return n;
}

}  // namespace

bool MatchesMask(std::string_view name, std::string_view mask) {
  if (mask == "*.*") return true;
  std::size_t n = 0, m = 0;
  std::size_t starMask = std::string_view::npos, starName = 0;
  const bool utf8 = IsValidUtf8(name);
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && mask[m] == '?') {
      n += CharLength(name, n, utf8);
      ++m;
    } else if (m < mask.size() && FoldAscii(mask[m]) == FoldAscii(name[n])) {
      ++n;
      ++m;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      starName += CharLength(name, starName, utf8);
      n = starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}
