// The scanner in memory, through its reader: the block loop at block lengths from 1 to 64
// bytes and at its own 32768, and the in-block search by each method, against a search of
// the whole contents at once.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/BlockScan.h"
#include "core/BlockSearch.h"
#include "core/TextScanner.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/UpperCase.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/core/MemoryReader.h"

using fixtures::TMemoryReader;

namespace {

std::int64_t Reference(std::string contents, std::string text, bool caseSensitive) {
  // Without a NUL, find gives npos, the largest size, and min keeps the whole text.
  text.resize(std::min(text.size(), text.find('\0')));
  if (text.empty()) return -1;
  if (!caseSensitive) {
    AnsiUpperBuff(contents.data(), contents.size());
    AnsiUpperBuff(text.data(), text.size());
  }
  const auto hit = contents.find(text);
  return hit == std::string::npos ? -1 : static_cast<std::int64_t>(hit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFuzzInput input(data, size);
  const std::uint32_t shape = input.Number();
  const bool caseSensitive = shape & 1;
  // Small blocks mostly, so that every input crosses many boundaries, with contents of up to
  // 511 bytes; now and then the scanner's own block, with contents from empty to three
  // blocks, most of them close to a block boundary.
  const bool ownBlock = (shape >> 1) % 8 == 0;
  const std::size_t block =
      ownBlock ? static_cast<std::size_t>(ScanBlockSize) : 1 + (shape >> 4) % 64;
  const std::size_t blocks = (shape >> 10) % 4;
  const std::size_t offset = (shape >> 12) % 64;
  std::string text = input.Text('\0');
  const std::size_t textCopies = (shape >> 28) % 4;
  // Long texts now and then, around the block length.
  if (textCopies == 3 && !text.empty()) {
    while (text.size() < block - std::min<std::size_t>(block, 2)) text += text;
  }
  const std::string filler(input.Rest());
  const std::size_t length =
      ownBlock ? blocks * block + offset - std::min<std::size_t>(offset, 32) : (shape >> 10) % 512;
  const std::size_t position = (shape >> 18) % (length + 1);

  std::string contents(length, 'x');
  for (std::size_t i = 0; i < length && !filler.empty(); ++i)
    contents[i] = filler[i % filler.size()];
  if (!text.empty() && textCopies > 0)
    contents.replace(position, std::min(text.size(), length - position), text);
  contents.resize(length);

  const std::int64_t expected = Reference(contents, text, caseSensitive);
  const std::size_t textLength = std::min(text.size(), text.find('\0'));
  const bool tooLong = textLength >= block && length > block;
  try {
    TMemoryReader reader(contents);
    if (ScanBlocks(reader, text, caseSensitive, block) != expected) std::abort();
  } catch (const EInOutError& error) {
    if (!tooLong || error.ErrorCode() != IoCode::NegativeSeek) std::abort();
  }

  // The whole contents as one block, by each method.
  std::string pattern = text.substr(0, textLength);
  if (pattern.empty()) return 0;
  if (!caseSensitive) AnsiUpperBuff(pattern.data(), pattern.size());
  for (const TSearchMethod method :
       {TSearchMethod::Avx2, TSearchMethod::Sse2, TSearchMethod::Plain, TSearchMethod::Memmem}) {
    std::string copy = contents;
    if (TBlockSearch(pattern, caseSensitive, method).Find(copy.data(), copy.size()) != expected)
      std::abort();
  }
  return 0;
}
