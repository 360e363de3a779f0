#pragma once

// Texts for the scanner's tests: search texts that the filler never holds, and contents with a
// text planted at an offset.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fixtures {

// A text of length capital letters, built from a seed; the filler "." never holds it.
[[nodiscard]] std::string MakeText(std::size_t length, unsigned seed = 1);

// size filler bytes, with text put at offset (nowhere when offset is negative).
[[nodiscard]] std::string MakeContent(std::int64_t size, const std::string& text,
                                      std::int64_t offset);

// The text in lower case: found only without regard to case.
[[nodiscard]] std::string Lower(std::string text);

// The scanner's block structure, as the columns and rows of a test table: a file of size bytes
// holding a textLength-byte text at offset (or nowhere), where the scan finds it, and the reads
// it takes, as "offset+count".
void AddBlockRows();

}  // namespace fixtures
