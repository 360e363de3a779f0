#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Block length of the scanner's reads.
inline constexpr std::int64_t ScanBlockSize = 32768;

// The 0-based byte offset of the first occurrence of text in the file, or -1 when it does not
// occur, the file is empty, or text or fileName is empty. caseSensitive false compares both
// sides upper-cased. Raises EInOutError when the file cannot be opened, read, positioned or
// closed, and with code 131 for a text of a block or longer on a file longer than a block.
[[nodiscard]] std::int64_t FindTextInFile(const std::string& fileName, std::string_view text,
                                          bool caseSensitive);
