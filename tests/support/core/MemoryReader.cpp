/*
 * Serves reads from a string and logs each one in reads_, whose size numbers the current read for
 * the failure and change triggers.
 */
#include "tests/support/core/MemoryReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/runtime/Exceptions.h"

namespace fixtures {

TMemoryReader::TMemoryReader(std::string bytes) : bytes_(std::move(bytes)) {}

std::int64_t TMemoryReader::Length() {
  ++lengthCalls_;
  return static_cast<std::int64_t>(bytes_.size());
}

std::size_t TMemoryReader::ReadAt(char* buffer, std::size_t count, std::int64_t position) {
  // Logged before anything can throw, so a failed read still counts, with Got 0. The size is now
  // at least 1, so a trigger left at 0 never fires.
  reads_.push_back({position, count, 0});
  if (reads_.size() == failOn_) throw EInOutError(failCode_);
  if (position < 0) throw EInOutError(IoCode::NegativeSeek);
  // With 10 bytes, position 8 and count 5 give 2 bytes, and position 12 gives 0.
  const auto at = std::min(static_cast<std::size_t>(position), bytes_.size());
  const std::size_t got = std::min(count, bytes_.size() - at);
  std::memcpy(buffer, bytes_.data() + at, got);
  reads_.back().Got = got;
  // The copy is already made, so this read still returns the old bytes.
  if (reads_.size() == changeAfter_) change_(bytes_);
  return got;
}

void TMemoryReader::AfterRead(std::size_t n, std::function<void(std::string&)> change) {
  changeAfter_ = n;
  change_ = std::move(change);
}

void TMemoryReader::FailOnRead(std::size_t n, int code) {
  failOn_ = n;
  failCode_ = code;
}

std::string TMemoryReader::Blocks() const {
  std::string text;
  for (const Read& read : reads_) {
    if (read.Got == 0) continue;
    if (!text.empty()) text += ' ';
    text += std::to_string(read.Offset) + "+" + std::to_string(read.Got);
  }
  return text;
}

}  // namespace fixtures
