// The name matcher against a plain recursive reference.
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/runtime/MaskMatch.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

char Fold(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Whether a name is valid UTF-8, decoded the long way: every sequence of the right length,
// no overlong form, no surrogate, nothing above U+10FFFF.
bool ValidUtf8(std::string_view name) {
  for (std::size_t i = 0; i < name.size();) {
    const auto lead = static_cast<unsigned char>(name[i]);
    const std::size_t length = lead < 0x80       ? 1
                               : lead >> 5 == 6  ? 2
                               : lead >> 4 == 14 ? 3
                               : lead >> 3 == 30 ? 4
                                                 : 0;
    if (length == 0 || i + length > name.size()) return false;
    unsigned long code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(name[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    static constexpr unsigned long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

// Plain recursion over the name and the mask, remembering what each pair of positions gave.
class TReference {
 public:
  TReference(std::string_view name, std::string_view mask)
      : name_(name),
        mask_(mask),
        utf8_(ValidUtf8(name)),
        memo_((name.size() + 1) * (mask.size() + 1), -1) {}

  bool Match(std::size_t n, std::size_t m) {
    signed char& known = memo_[n * (mask_.size() + 1) + m];
    if (known < 0) known = Compute(n, m) ? 1 : 0;
    return known == 1;
  }

 private:
  // One character: a whole UTF-8 sequence in a valid name, else one byte.
  std::size_t CharLength(std::size_t i) const {
    std::size_t n = 1;
    if (utf8_ && static_cast<unsigned char>(name_[i]) >= 0xC0) {
      while (i + n < name_.size() && (static_cast<unsigned char>(name_[i + n]) & 0xC0) == 0x80) ++n;
    }
    return n;
  }

  bool Compute(std::size_t n, std::size_t m) {
    if (m == mask_.size()) return n == name_.size();
    if (mask_[m] == '*') {
      for (std::size_t k = n;; k += CharLength(k)) {
        if (Match(k, m + 1)) return true;
        if (k >= name_.size()) return false;
      }
    }
    if (n == name_.size()) return false;
    if (mask_[m] == '?') return Match(n + CharLength(n), m + 1);
    return Fold(name_[n]) == Fold(mask_[m]) && Match(n + 1, m + 1);
  }

  std::string_view name_;
  std::string_view mask_;
  bool utf8_;
  std::vector<signed char> memo_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFuzzInput input(data, size);
  const std::string mask = input.Text('\0');
  const std::string name(input.Rest());
  const bool expected = mask == "*.*" || TReference(name, mask).Match(0, 0);
  if (MatchesMask(name, mask) != expected) std::abort();
  return 0;
}
