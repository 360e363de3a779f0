#pragma once

// A test-only trace of the reads and absolute positionings made on one file, so that a test
// can check the scanner's block structure and make a file change between two of its reads.
// The test executable that links ReadTrace.cpp provides its own read(), pread() and lseek(),
// which pass every call on to the kernel and record those on the traced file.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace readtrace {

struct Read {
  off_t Offset = 0;
  std::size_t Requested = 0;
  ssize_t Got = 0;
};

// Starts tracing the file at path (by device and inode); false when it does not exist.
bool Trace(const std::string& path);
// Stops tracing and forgets what was recorded.
void Stop();
// Runs after the given read (1 for the first) on the traced file has returned.
void AfterRead(int number, std::function<void()> action);

// What was recorded since Trace().
const std::vector<Read>& Reads();
const std::vector<off_t>& Seeks();
// The reads that gave bytes, as "offset+got" separated by blanks.
std::string Blocks();

}  // namespace readtrace
