#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/BlockReader.h"

// The 0-based offset of the first occurrence of text in the reader's first Length() bytes,
// or -1 when it does not occur there or text is empty. Only text up to its first NUL byte
// counts; caseSensitive false compares both sides upper-cased. The source is read in blocks of
// blockLength bytes, each after the first beginning text's length before the end of the one
// before, so that an occurrence across a boundary is seen; a short read ends the scan once its
// bytes are searched. A text of blockLength bytes or more on a longer source raises EInOutError
// with code 131 after the first block. Keeps no state: any number of scans may run at once.
[[nodiscard]] std::int64_t ScanBlocks(TBlockReader& reader, std::string_view text,
                                      bool caseSensitive, std::size_t blockLength);
