#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// How a block is searched. Every method gives the same result.
enum class TSearchMethod {
  Avx2,    // the vector filter, 64 starts at a time, then 32 (where the processor has AVX2)
  Sse2,    // the vector filter, 32 starts at a time
  Plain,   // the same filter, one start at a time
  Memmem,  // memmem alone, on the upper-cased block without regard to case
};

// The fastest method this processor runs.
[[nodiscard]] TSearchMethod FastestSearchMethod();

// Finds a pattern in blocks. Two probes on the pattern's rarest bytes pick the candidate
// starts and a full comparison decides each candidate. When the comparisons cost too much
// (a pattern and data that look alike), the rest of the block goes to memmem, whose time stays
// linear. Keeps no state between blocks: one object serves any number of blocks and threads.
class TBlockSearch {
 public:
  // pattern: not empty and without NUL bytes, upper-cased (AnsiUpperBuff) when case does not
  // count; it must outlive the object. A vector method that the processor lacks runs as the
  // next one that it has.
  TBlockSearch(std::string_view pattern, bool caseSensitive,
               TSearchMethod method = FastestSearchMethod());

  // The lowest index of the pattern in the first count bytes of block, or -1. Without regard
  // to case the block may be upper-cased in place.
  [[nodiscard]] std::int64_t Find(char* block, std::size_t count) const;

  // One byte test of the filter: (byte | mask) == value holds exactly for the bytes that can
  // stand at offset in a match.
  struct TProbe {
    std::size_t offset = 0;
    std::uint8_t value = 0;
    std::uint8_t mask = 0;
  };

 private:
  // How far the filter came, and whether it handed over to memmem.
  struct TProgress {
    std::size_t start = 0;
    std::size_t spent = 0;
    std::size_t budget = 0;
    bool gaveUp = false;
  };

  [[nodiscard]] bool Matches(const char* at) const;
  // Decides the candidates in bits (bit k: start base + k); -1 when none matches.
  std::int64_t Decide(const char* block, std::size_t base, std::uint64_t bits,
                      TProgress& progress) const;
  // The filter one start at a time, from progress.start to end (the first start that leaves
  // no room for the pattern).
  std::int64_t Plain(const char* block, std::size_t end, TProgress& progress) const;
  // The vector filter; leaves the last few starts in progress.start.
  template <bool Fold>
  std::int64_t Vector(const char* block, std::size_t end, TProgress& progress) const;
  // memmem from start on, on the upper-cased block without regard to case.
  std::int64_t Linear(char* block, std::size_t count, std::size_t start) const;

  std::string_view pattern_;
  bool fold_;
  TSearchMethod method_;
  bool filter_ = false;
  TProbe first_;
  TProbe second_;
  TProbe third_;
};
