/*
 * Finds the lowest match of a pattern in a memory block by testing single bytes at fixed offsets
 * before it compares whole patterns. The constructor ranks the pattern's bytes by estimated rarity
 * and keeps up to three as probes. Find runs the vector loops first, then the scalar loop on the
 * starts they leave, and turns to memmem once failed candidates have used up a budget. A TProgress
 * local to each call carries position and cost from stage to stage, so a search changes nothing in
 * the object. The case tables are built on first use and only read afterwards.
 */
#include "core/BlockSearch.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/runtime/UpperCase.h"

namespace {

using Table = std::array<std::uint8_t, 256>;

// The upper-case form of every byte, as the runtime's upper-casing gives it.
const Table& UpperTable() {
  static const Table table = [] {
    Table t{};
    // Starting from the identity, one upper-casing call over all 256 bytes leaves the upper-case
    // form of byte i at index i.
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<std::uint8_t>(i);
    AnsiUpperBuff(reinterpret_cast<char*>(t.data()), t.size());
    return t;
  }();
  return table;
}

// How often a byte turns up in text, roughly (English letter frequencies): the filter
// tests the rarest bytes of the pattern.
constexpr Table Commonness = [] {
  Table t{};
  for (std::size_t c = 0; c < t.size(); ++c) t[c] = c < 0x20 ? 1 : 3;
  t['\0'] = 10;
  t['\t'] = 5;
  t['\n'] = 20;
  t[' '] = 180;
  t['.'] = 10;
  t[','] = 10;
  for (char c = '0'; c <= '9'; ++c) t[static_cast<std::uint8_t>(c)] = 5;
  constexpr std::string_view letters = "etaoinshrdlcumwfgypbvkjxqz";
  constexpr std::uint8_t perMille[] = {127, 91, 82, 75, 70, 67, 63, 61, 60, 43, 40, 28, 28,
                                       24,  24, 22, 20, 20, 19, 15, 10, 8,  2,  2,  1,  1};
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const auto lower = static_cast<std::uint8_t>(letters[i]);
    t[lower] = perMille[i];
    // An ASCII capital lies 0x20 below its small letter and is taken as about a tenth as common:
    // 'e' has 127, 'E' gets 127 / 10 + 1 = 13. The + 1 keeps rare letters above zero.
    t[lower - 0x20] = static_cast<std::uint8_t>(perMille[i] / 10 + 1);
  }
  return t;
}();

// Without regard to case, the filter's test for an upper-cased pattern byte p: the bytes that
// upper-case to p are p alone or p and p ^ 0x20, so (byte | mask) == value holds for them
// and no others. Not usable where the upper-casing folds bytes otherwise.
struct FoldTest {
  bool usable = false;
  std::uint8_t value = 0;
  std::uint8_t mask = 0;
  unsigned commonness = 0;
};

const std::array<FoldTest, 256>& FoldTests() {
  static const std::array<FoldTest, 256> tests = [] {
    const Table& upper = UpperTable();
    std::array<FoldTest, 256> t{};
    for (unsigned p = 0; p < 256; ++p) {
      // Counts the bytes that upper-case to p and adds up their commonness, since the probe will
      // let all of them through. Where only 'E' and 'e' fold to 'E', its commonness is 13 + 127 =
      // 140.
      unsigned members = 0;
      bool pair = true;
      for (unsigned x = 0; x < 256; ++x) {
        if (upper[x] != p) continue;
        ++members;
        t[p].commonness += Commonness[x];
        if (x != p && x != (p ^ 0x20u)) pair = false;
      }
      if (members == 2 && pair) {
        t[p].usable = true;
        // The mask sets bit 0x20 in the tested byte, so the value must carry it too: for 'A', both
        // 0x41 | 0x20 and 0x61 | 0x20 give 0x61.
        t[p].value = static_cast<std::uint8_t>(p | 0x20u);
        t[p].mask = 0x20;
      } else if (members == 1 && upper[p] == p) {
        t[p].usable = true;
        t[p].value = static_cast<std::uint8_t>(p);
      }
    }
    return t;
  }();
  return tests;
}

using Probe = TBlockSearch::TProbe;

#if defined(__x86_64__)
// The vector filter. From start s on, in steps of one group of starts, finds the first group
// in which a start passes both probes: gives the group's first start, with bit k of bits set
// when start s + k passes. With bits 0 it gives the first start whose group would reach end.
template <bool Fold>
std::size_t NextSse2(const char* at1, const char* at2, std::size_t s, std::size_t end,
                     const Probe& first, const Probe& second, std::uint64_t& bits) {
  const __m128i value1 = _mm_set1_epi8(static_cast<char>(first.value));
  const __m128i value2 = _mm_set1_epi8(static_cast<char>(second.value));
  const __m128i mask1 = _mm_set1_epi8(static_cast<char>(first.mask));
  const __m128i mask2 = _mm_set1_epi8(static_cast<char>(second.mask));
  // The bound covers the loads as well as the starts, because a probe offset is below the pattern
  // length. With 100 bytes and a pattern of 5, end is 96; the last group starts at 64 and a probe
  // at offset 4 reads up to index 64 + 31 + 4 = 99, the last byte.
  for (; s + 32 <= end; s += 32) {
    __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at1 + s));
    __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at2 + s));
    __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at1 + s + 16));
    __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at2 + s + 16));
    if constexpr (Fold) {
      a0 = _mm_or_si128(a0, mask1);
      b0 = _mm_or_si128(b0, mask2);
      a1 = _mm_or_si128(a1, mask1);
      b1 = _mm_or_si128(b1, mask2);
    }
    // at1 and at2 already include their probe offsets, so lane k of both loads belongs to the same
    // start and the two results can be combined directly.
    const __m128i low = _mm_and_si128(_mm_cmpeq_epi8(a0, value1), _mm_cmpeq_epi8(b0, value2));
    const __m128i high = _mm_and_si128(_mm_cmpeq_epi8(a1, value1), _mm_cmpeq_epi8(b1, value2));
    if (_mm_movemask_epi8(_mm_or_si128(low, high)) != 0) {
      bits = static_cast<std::uint32_t>(_mm_movemask_epi8(low)) |
             (static_cast<std::uint32_t>(_mm_movemask_epi8(high)) << 16);
      return s;
    }
  }
  bits = 0;
  return s;
}

// The attribute lets the compiler emit AVX2 instructions here whatever the build's target, so this
// may run only where HasAvx2 is true. The constructor sees to that by lowering the method.
template <bool Fold>
__attribute__((target("avx2"))) std::size_t NextAvx2(const char* at1, const char* at2,
                                                     std::size_t s, std::size_t end,
                                                     const Probe& first, const Probe& second,
                                                     std::uint64_t& bits) {
  const __m256i value1 = _mm256_set1_epi8(static_cast<char>(first.value));
  const __m256i value2 = _mm256_set1_epi8(static_cast<char>(second.value));
  const __m256i mask1 = _mm256_set1_epi8(static_cast<char>(first.mask));
  const __m256i mask2 = _mm256_set1_epi8(static_cast<char>(second.mask));
  for (; s + 64 <= end; s += 64) {
    __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at1 + s));
    __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at2 + s));
    __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at1 + s + 32));
    __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at2 + s + 32));
    if constexpr (Fold) {
      a0 = _mm256_or_si256(a0, mask1);
      b0 = _mm256_or_si256(b0, mask2);
      a1 = _mm256_or_si256(a1, mask1);
      b1 = _mm256_or_si256(b1, mask2);
    }
    const __m256i low =
        _mm256_and_si256(_mm256_cmpeq_epi8(a0, value1), _mm256_cmpeq_epi8(b0, value2));
    const __m256i high =
        _mm256_and_si256(_mm256_cmpeq_epi8(a1, value1), _mm256_cmpeq_epi8(b1, value2));
    const __m256i any = _mm256_or_si256(low, high);
    if (!_mm256_testz_si256(any, any)) {
      // The mask of 32 lanes comes back as an int that is negative when lane 31 is set. Going
      // through uint32_t stops the sign from spreading into the upper half, where it would mark
      // starts 32 to 63 as candidates.
      bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
             (static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high)))
              << 32);
      return s;
    }
  }
  bits = 0;
  return s;
}

bool HasAvx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}
#endif

bool Passes(const Probe& probe, char c) {
  // A probe that respects case has mask 0, which makes this a plain equality test.
  return (static_cast<std::uint8_t>(c) | probe.mask) == probe.value;
}

}  // namespace

TSearchMethod FastestSearchMethod() {
#if defined(__x86_64__)
  return HasAvx2() ? TSearchMethod::Avx2 : TSearchMethod::Sse2;
#else
  return TSearchMethod::Memmem;
#endif
}

TBlockSearch::TBlockSearch(std::string_view pattern, bool caseSensitive, TSearchMethod method)
    : pattern_(pattern), fold_(!caseSensitive), method_(method) {
#if defined(__x86_64__)
  if (method_ == TSearchMethod::Avx2 && !HasAvx2()) method_ = TSearchMethod::Sse2;
#else
  if (method_ == TSearchMethod::Avx2 || method_ == TSearchMethod::Sse2) {
    method_ = TSearchMethod::Plain;
  }
#endif
  struct Choice {
    bool usable = false;
    Probe probe;
    unsigned commonness = 0;
  };
  // One pass keeps the three least common usable positions, the earlier one on a tie. For "the
  // end" with case counting, they are 'd' (43), 'h' (61) and 'n' (67).
  Choice best, second, third;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const auto p = static_cast<std::uint8_t>(pattern[i]);
    Choice c{true, {i, p, 0}, Commonness[p]};
    if (fold_) {
      const FoldTest& test = FoldTests()[p];
      c = {test.usable, {i, test.value, test.mask}, test.commonness};
    }
    // A byte without an exact fold test must not become a probe: the filter would pass over real
    // matches.
    if (!c.usable) continue;
    if (!best.usable || c.commonness < best.commonness) {
      third = second;
      second = best;
      best = c;
    } else if (!second.usable || c.commonness < second.commonness) {
      third = second;
      second = c;
    } else if (!third.usable || c.commonness < third.commonness) {
      third = c;
    }
  }
  // With no usable position at all, Find goes straight to memmem. With only one or two, a probe is
  // repeated, which costs a redundant test but rejects no match.
  filter_ = best.usable;
  first_ = best.probe;
  second_ = second.usable ? second.probe : best.probe;
  third_ = third.usable ? third.probe : second_;
}

std::int64_t TBlockSearch::Find(char* block, std::size_t count) const {
  const std::size_t length = pattern_.size();
  // Also keeps count - length + 1 below from wrapping around.
  if (count < length) return -1;
  if (!filter_ || method_ == TSearchMethod::Memmem) return Linear(block, count, 0);
  // Starts below end leave room for the whole pattern.
  const std::size_t end = count - length + 1;
  TProgress progress;
  // Counted in pattern bytes charged for rejected candidates: a block of 1,000,000 bytes allows
  // 2,004,096. The constant gives small blocks some room before the filter is abandoned.
  progress.budget = 2 * count + 4096;
  std::int64_t found = -1;
#if defined(__x86_64__)
  if (method_ != TSearchMethod::Plain) {
    found = fold_ ? Vector<true>(block, end, progress) : Vector<false>(block, end, progress);
  }
#endif
  // The starts after the last vector group, or all of them.
  if (found < 0 && !progress.gaveUp) found = Plain(block, end, progress);
  // Every start before progress.start has been ruled out, so the first hit from there on is still
  // the lowest in the block.
  if (found < 0 && progress.gaveUp) found = Linear(block, count, progress.start);
  return found;
}

bool TBlockSearch::Matches(const char* at) const {
  if (!fold_) return std::memcmp(at, pattern_.data(), pattern_.size()) == 0;
  // Only the block's byte is folded; the pattern has to arrive upper-cased, or its small letters
  // would never match.
  const Table& upper = UpperTable();
  for (std::size_t k = 0; k < pattern_.size(); ++k) {
    if (upper[static_cast<std::uint8_t>(at[k])] != static_cast<std::uint8_t>(pattern_[k])) {
      return false;
    }
  }
  return true;
}

// Inlined into the filter loops: it runs for every candidate.
[[gnu::always_inline]] inline std::int64_t TBlockSearch::Decide(const char* block, std::size_t base,
                                                                std::uint64_t bits,
                                                                TProgress& progress) const {
  while (bits != 0) {
    // Taking the lowest set bit first makes the first match the lowest index. With base 64 and
    // bits 10100 in binary, starts 66 and 68 are tried in that order.
    const std::size_t at = base + static_cast<std::size_t>(__builtin_ctzll(bits));
    // A third byte turns most candidates away before the full comparison.
    if (Passes(third_, block[at + third_.offset]) && Matches(block + at)) {
      return static_cast<std::int64_t>(at);
    }
    // The full length is charged even if the third probe or an early byte rejected the candidate,
    // so spent is an upper limit on the bytes compared.
    progress.spent += pattern_.size();
    if (progress.spent > progress.budget) {
      // Candidates still left in bits lie after at, so the memmem search that resumes here covers
      // them.
      progress.start = at + 1;
      progress.gaveUp = true;
      return -1;
    }
    bits &= bits - 1;
  }
  return -1;
}

std::int64_t TBlockSearch::Plain(const char* block, std::size_t end, TProgress& progress) const {
  for (std::size_t s = progress.start; s < end; ++s) {
    if (Passes(first_, block[s + first_.offset]) && Passes(second_, block[s + second_.offset])) {
      const std::int64_t found = Decide(block, s, 1, progress);
      if (found >= 0 || progress.gaveUp) return found;
    }
  }
  progress.start = end;
  return -1;
}

#if defined(__x86_64__)
template <bool Fold>
std::int64_t TBlockSearch::Vector(const char* block, std::size_t end, TProgress& progress) const {
  const char* at1 = block + first_.offset;
  const char* at2 = block + second_.offset;
  std::size_t s = progress.start;
  std::int64_t found = -1;
  // Gives true when no full group is left, and false when Vector must return found at once, either
  // a hit or -1 after giving up. Zero bits can mean only the end, since the filters stop early
  // just for a group with a candidate.
  auto run = [&](auto next, std::size_t group) {
    for (;;) {
      std::uint64_t bits = 0;
      s = next(at1, at2, s, end, first_, second_, bits);
      if (bits == 0) return true;
      found = Decide(block, s, bits, progress);
      if (found >= 0 || progress.gaveUp) return false;
      s += group;
    }
  };
  // Each stage resumes at the s the last one left. With end 100, AVX2 takes starts 0 to 63, SSE2
  // 64 to 95, and Plain gets 96 to 99.
  if (method_ == TSearchMethod::Avx2 && !run(NextAvx2<Fold>, 64)) return found;
  if (!run(NextSse2<Fold>, 32)) return found;
  // Skipped after giving up, when Decide has already set the resume point.
  progress.start = s;
  return -1;
}
#endif

std::int64_t TBlockSearch::Linear(char* block, std::size_t count, std::size_t start) const {
  // Upper-casing the rest in place lets memmem compare exactly; the bytes before start keep their
  // case.
  if (fold_) AnsiUpperBuff(block + start, count - start);
  const void* hit = memmem(block + start, count - start, pattern_.data(), pattern_.size());
  // Measured from block, not from start, so the index needs no correction.
  return hit == nullptr ? -1 : static_cast<const char*>(hit) - block;
}
