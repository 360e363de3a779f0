// The block scanner against a search of the whole file at once, for sizes around the block.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/TextScanner.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/UpperCase.h"
#include "tests/fuzz/FuzzInput.h"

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
  static const TFuzzFolder folder;
  TFuzzInput input(data, size);
  // Bit 0 picks the case rule, bits 1 and 2 the block count, bits 3 to 8 the offset; position
  // takes the bits from 9 up, which include the two that textCopies uses.
  const std::uint32_t shape = input.Number();
  const bool caseSensitive = shape & 1;
  // Files from empty to three blocks, most of them close to a block boundary.
  const std::size_t blocks = (shape >> 1) % 4;
  const std::size_t offset = (shape >> 3) % 64;
  // Offsets up to 32 cancel out and leave a whole number of blocks; larger ones add 1 to 31 bytes,
  // so offset 40 gives 8 bytes past the boundary.
  const std::size_t length = blocks * ScanBlockSize + offset - std::min<std::size_t>(offset, 32);
  // The + 1 allows a position right at the end and avoids a modulo by zero for an empty file.
  const std::size_t position = (shape >> 9) % (length + 1);
  std::string text = input.Text('\0');
  const std::size_t textCopies = (shape >> 28) % 4;
  // Long texts now and then, around the block length.
  if (textCopies == 3 && !text.empty()) {
    while (text.size() < ScanBlockSize - 2) text += text;
  }
  const std::string filler(input.Rest());

  std::string contents(length, 'x');
  for (std::size_t i = 0; i < length && !filler.empty(); ++i)
    contents[i] = filler[i % filler.size()];
  if (!text.empty() && textCopies > 0)
    contents.replace(position, std::min(text.size(), length - position), text);
  // A text placed near the end has made contents longer; cutting it back leaves only the text's
  // beginning there, which must not count as a hit.
  contents.resize(length);
  folder.Write("scan.txt", contents);

  const std::int64_t expected = Reference(contents, text, caseSensitive);
  const bool tooLong =
      static_cast<std::int64_t>(std::min(text.size(), text.find('\0'))) >= ScanBlockSize &&
      static_cast<std::int64_t>(length) > ScanBlockSize;
  try {
    const std::int64_t result = FindTextInFile(folder.File("scan.txt"), text, caseSensitive);
    if (result != expected) std::abort();
  } catch (const EInOutError& error) {
    // NegativeSeek is accepted only for a text of at least one block in a file longer than one
    // block.
    if (!tooLong || error.ErrorCode() != IoCode::NegativeSeek) std::abort();
  }
  return 0;
}
