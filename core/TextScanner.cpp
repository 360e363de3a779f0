#include "core/TextScanner.h"

#include <cstring>
#include <memory>
#include <new>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/FileHandle.h"
#include "platform/runtime/UpperCase.h"

namespace {

std::unique_ptr<char[]> Allocate(std::size_t size) {
  try {
    return std::make_unique_for_overwrite<char[]>(size);
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory();
  }
}

// Lowest index of pattern in the first count bytes of block, or -1.
std::int64_t FindInBlock(const char* block, std::size_t count, std::string_view pattern) {
  const void* hit = memmem(block, count, pattern.data(), pattern.size());
  return hit == nullptr ? -1 : static_cast<const char*>(hit) - block;
}

std::int64_t Scan(TFileHandle& file, std::string_view pattern, bool caseSensitive, char* block) {
  const auto textLength = static_cast<std::int64_t>(pattern.size());
  const std::int64_t length = file.Length();
  std::int64_t remaining = length;
  while (remaining > 0) {
    const std::int64_t wanted = std::min(remaining, ScanBlockSize);
    const std::size_t count = file.Read(block, static_cast<std::size_t>(wanted));
    if (!caseSensitive) AnsiUpperBuff(block, count);
    const std::int64_t index = FindInBlock(block, count, pattern);
    if (index >= 0) return (length - remaining) + index;
    // A short read means the file shrank: its new end ends the scan.
    if (static_cast<std::int64_t>(count) < wanted) return -1;
    remaining -= wanted;
    if (remaining > 0) {
      // A text of a block or longer could never move on: the step back fails as negative.
      const std::int64_t position = file.Position();
      if (textLength >= ScanBlockSize) throw EInOutError(IoCode::NegativeSeek);
      file.Seek(position - textLength);
      remaining += textLength;
    }
  }
  return -1;
}

}  // namespace

std::int64_t FindTextInFile(const std::string& fileName, std::string_view text,
                            bool caseSensitive) {
  if (text.empty() || fileName.empty()) return -1;
  TFileHandle file(fileName);
  // The pattern is the text up to its first NUL, upper-cased when case does not count.
  std::string pattern(text.substr(0, text.find('\0')));
  if (!caseSensitive) AnsiUpperBuff(pattern.data(), pattern.size());
  const auto block = Allocate(static_cast<std::size_t>(ScanBlockSize));
  std::int64_t result = -1;
  if (!pattern.empty()) result = Scan(file, pattern, caseSensitive, block.get());
  file.Close();
  return result;
}
