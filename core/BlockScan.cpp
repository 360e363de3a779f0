#include "core/BlockScan.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "core/BlockSearch.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/UpperCase.h"

namespace {

// The block buffer starts on a cache line: the kernel's copy into a buffer that starts a few
// bytes past a page boundary runs several times slower on some processors.
constexpr std::align_val_t BlockAlignment{64};

struct AlignedDelete {
  void operator()(char* p) const { ::operator delete[](p, BlockAlignment); }
};

using Buffer = std::unique_ptr<char[], AlignedDelete>;

Buffer Allocate(std::size_t size) {
  return Buffer(static_cast<char*>(::operator new[](size, BlockAlignment)));
}

}  // namespace

std::int64_t ScanBlocks(TBlockReader& reader, std::string_view text, bool caseSensitive,
                        std::size_t blockLength) try {
  // The pattern is the text up to its first NUL, upper-cased when case does not count.
  std::string pattern(text.substr(0, text.find('\0')));
  if (pattern.empty()) return -1;
  if (!caseSensitive) AnsiUpperBuff(pattern.data(), pattern.size());
  const auto block = Allocate(blockLength);
  const TBlockSearch search(pattern, caseSensitive);
  const auto textLength = static_cast<std::int64_t>(pattern.size());
  const auto fullBlock = static_cast<std::int64_t>(blockLength);
  const std::int64_t length = reader.Length();
  std::int64_t remaining = length;
  while (remaining > 0) {
    const std::int64_t wanted = std::min(remaining, fullBlock);
    const std::int64_t start = length - remaining;
    // Each block is read at its own offset: the step back over the overlap and the read are
    // one call.
    const std::size_t count = reader.ReadAt(block.get(), static_cast<std::size_t>(wanted), start);
    const std::int64_t index = search.Find(block.get(), count);
    if (index >= 0) return start + index;
    // A short read means the source shrank: its new end ends the scan.
    if (static_cast<std::int64_t>(count) < wanted) return -1;
    remaining -= wanted;
    if (remaining > 0) {
      // A text of a block or longer could never move on: the step back fails as negative.
      if (textLength >= fullBlock) throw EInOutError(IoCode::NegativeSeek);
      remaining += textLength;
    }
  }
  return -1;
} catch (const std::bad_alloc&) {
  RaiseOutOfMemory();
}
